#include "app/LaunchRequests.h"

#include "commands/WindowFront.h"
#include "window/HandelseFonster.h"

#include <QPointer>

#include <utility>

namespace orlev {

LaunchRequests::LaunchRequests(std::function<HandelseFonster*()> newDocument,
                               std::function<HandelseFonster*(const QString& file)> openFile)
    : newDocument_(std::move(newDocument)), openFile_(std::move(openFile))
{
}

void LaunchRequests::open(const QStringList& files)
{
    // A later file's message waits for the user in an event loop of its
    // own, where a window opened before may close.
    QPointer<HandelseFonster> last = files.isEmpty() ? newDocument_() : nullptr;
    if (last)
        stopQuitAt(*last);
    for (const QString& file : files) {
        HandelseFonster* window = openFile_(file);
        if (!window)
            continue;
        // The window that shows the file may wait for the answer to its save
        // question: should the answer close it, the file opens again once the
        // window has gone (a Quit opens it at once).
        window->whenTheAnswerClosesIt([this, file] {
            closedBeforeOpening_ << file;
            QMetaObject::invokeMethod(this, [this] { reopenClosed(); }, Qt::QueuedConnection);
        });
        stopQuitAt(*window);
        last = window;
    }
    // One that closed meanwhile stays closed.
    if (last && last->isVisible())
        bringToFront(*last);
}

void LaunchRequests::reopenClosed()
{
    for (const QString& file : std::exchange(closedBeforeOpening_, {})) {
        if (HandelseFonster* window = openFile_(file)) {
            stopQuitAt(*window);
            bringToFront(*window);
        }
    }
}

void LaunchRequests::stopQuitAt(HandelseFonster& window)
{
    if (quit_)
        quit_->asked_.append(&window);
}

LaunchRequests::DuringQuit::DuringQuit(LaunchRequests& launches)
    : launches_(launches), outer_(std::exchange(launches.quit_, this))
{
}

LaunchRequests::DuringQuit::~DuringQuit()
{
    launches_.quit_ = outer_;
}

bool LaunchRequests::DuringQuit::stopsAt(const HandelseFonster* window) const
{
    return asked_.contains(window);
}

} // namespace orlev
