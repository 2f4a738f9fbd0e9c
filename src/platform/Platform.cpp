#include "platform/Platform.h"

#include "platform/QtPlatform.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>

#include <memory>
#include <utility>

namespace orlev {

namespace {
Platform* installedPlatform = nullptr;

Platform& defaultPlatform()
{
    static QtPlatform platform;
    return platform;
}
// The pop-up menus open now, and what waits for the last one to close.
struct PopupMenus {
    int open = 0;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> waiting;
};

PopupMenus& popupMenus()
{
    static PopupMenus menus;
    return menus;
}

// Hands what waited for the menus to the event loop: it runs once the code
// that opened the menu has returned, never inside that code.
void releaseWaiting()
{
    for (auto& [context, then] : std::exchange(popupMenus().waiting, {})) {
        if (context)
            QMetaObject::invokeMethod(context, std::move(then), Qt::QueuedConnection);
    }
}

} // namespace

Platform::~Platform() = default;

Platform& Platform::instance()
{
    return installedPlatform ? *installedPlatform : defaultPlatform();
}

void Platform::install(Platform* platform)
{
    installedPlatform = platform;
}

QAction* Platform::runPopupMenu(QMenu& menu, const QPoint& globalPos)
{
    struct OpenMenu {
        OpenMenu() { ++popupMenus().open; }
        ~OpenMenu()
        {
            if (--popupMenus().open == 0)
                releaseWaiting();
        }
    } open;
    return popUpMenu(menu, globalPos);
}

bool Platform::popupMenuOpen()
{
    return popupMenus().open > 0;
}

void Platform::whenPopupMenusClosed(QObject* context, std::function<void()> then)
{
    popupMenus().waiting.append({context, std::move(then)});
    if (!popupMenuOpen())
        releaseWaiting();
}

} // namespace orlev
