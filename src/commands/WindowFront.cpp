/*
 * Clearing only the minimised bit keeps any maximised or full-screen state while restoring.
 */
#include "commands/WindowFront.h"

#include <QWidget>

namespace orlev {

void bringToFront(QWidget& window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace orlev
