#include "platform/Platform.h"

#include "platform/QtPlatform.h"

#include <QList>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>
#include <QSet>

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
    int running = 0;          // menus run through the platform, now waiting
    QSet<const QMenu*> shown; // menus Qt pops up itself, now showing
    QList<std::pair<QPointer<QObject>, std::function<void()>>> waiting;

    bool open() const { return running > 0 || !shown.isEmpty(); }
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

void releaseWaitingOnceClosed()
{
    if (!popupMenus().open())
        releaseWaiting();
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
    struct RunningMenu {
        RunningMenu() { ++popupMenus().running; }
        ~RunningMenu()
        {
            --popupMenus().running;
            releaseWaitingOnceClosed();
        }
    } running;
    return popUpMenu(menu, globalPos);
}

void Platform::countAsPopupMenu(QMenu& menu)
{
    const QMenu* counted = &menu;
    const auto closed = [counted] {
        if (popupMenus().shown.remove(counted))
            releaseWaitingOnceClosed();
    };
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [counted] { popupMenus().shown.insert(counted); });
    QObject::connect(&menu, &QMenu::aboutToHide, &menu, closed);
    // A menu may go while it shows, without a word of hiding.
    QObject::connect(&menu, &QObject::destroyed, closed);
}

bool Platform::popupMenuOpen()
{
    return popupMenus().open();
}

void Platform::whenPopupMenusClosed(QObject* context, std::function<void()> then)
{
    popupMenus().waiting.append({context, std::move(then)});
    if (!popupMenuOpen())
        releaseWaiting();
}

} // namespace orlev
