#include "window/WindowClosing.h"

#include <QList>
#include <QScopedValueRollback>
#include <QWidget>

#include <utility>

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
    if (!answered_ && keepOpen(false))
        return false;
    for (const std::function<void()>& then : std::exchange(afterClosing_, {}))
        then();
    return true;
}

bool WindowClosing::keepOpen(bool quitting)
{
    bool kept = true;
    {
        const QScopedValueRollback<bool> asking(asking_, true);
        kept = keepOpen_(quitting);
    }
    if (kept)
        afterClosing_.clear();
    return kept;
}

bool WindowClosing::whenTheAnswerClosesIt(std::function<void()> then)
{
    if (!asking_)
        return false;
    afterClosing_.append(std::move(then));
    return true;
}

QWidget* WindowClosing::windowWhoseQuestionIsOpen()
{
    const QList<const WindowClosing*>& windows = allWindows();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        if ((*it)->asking_)
            return &(*it)->window_;
    }
    return nullptr;
}

} // namespace orlev
