#include "window/WindowClosing.h"

#include <QList>
#include <QScopedValueRollback>
#include <QWidget>

namespace orlev {

namespace {

QList<const WindowClosing*>& allWindows()
{
    static QList<const WindowClosing*> windows;
    return windows;
}

} // namespace

WindowClosing::WindowClosing(QWidget& window, std::function<bool(bool quitting)> keepOpen)
    : window_(window), keepOpen_(std::move(keepOpen))
{
    allWindows().append(this);
}

WindowClosing::~WindowClosing()
{
    allWindows().removeAll(this);
}

bool WindowClosing::closeAfterAsking(bool quitting)
{
    // A question already open is the one to answer.
    if (asking_ || keepOpen(quitting))
        return false;
    const QScopedValueRollback<bool> answered(answered_, true);
    return window_.close();
}

bool WindowClosing::mayClose()
{
    if (asking_)
        return false;
    return answered_ || !keepOpen(false);
}

bool WindowClosing::keepOpen(bool quitting)
{
    const QScopedValueRollback<bool> asking(asking_, true);
    return keepOpen_(quitting);
}

QWidget* WindowClosing::windowInItsClose()
{
    const QList<const WindowClosing*>& windows = allWindows();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        if ((*it)->asking_)
            return &(*it)->window_;
    }
    return nullptr;
}

} // namespace orlev
