#include "window/WindowClosing.h"

#include <QList>
#include <QWidget>

namespace orlev {

namespace {

QList<const WindowClosing*>& allWindows()
{
    static QList<const WindowClosing*> windows;
    return windows;
}

} // namespace

WindowClosing::WindowClosing(QWidget& window) : window_(window)
{
    allWindows().append(this);
}

WindowClosing::~WindowClosing()
{
    allWindows().removeAll(this);
}

bool WindowClosing::closeForQuit()
{
    const QScopedValueRollback<bool> asQuit(quitting_, true);
    // QWidget::close() answers true for a window that is already closing,
    // although that window may still be kept when its question is answered.
    return window_.close() && !window_.isVisible();
}

QWidget* WindowClosing::windowInItsClose()
{
    const QList<const WindowClosing*>& windows = allWindows();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        if ((*it)->running_)
            return &(*it)->window_;
    }
    return nullptr;
}

} // namespace orlev
