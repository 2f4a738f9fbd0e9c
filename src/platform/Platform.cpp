#include "platform/Platform.h"

#include "platform/QtPlatform.h"

#include <QEvent>
#include <QList>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSet>
#include <QWidget>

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

// A pop-up menu counted as running for as long as the code that runs it
// (and the command chosen from it) has not returned.
class RunningMenu {
public:
    RunningMenu() { ++popupMenus().running; }
    ~RunningMenu()
    {
        --popupMenus().running;
        releaseWaitingOnceClosed();
    }
    RunningMenu(const RunningMenu&) = delete;
    RunningMenu& operator=(const RunningMenu&) = delete;
};

// Handles the presses that may pop up a menu on the widget it watches
// inside a RunningMenu. Qt's tool button hides its drop-down before it runs
// the command chosen from it, so the menu's own hiding comes too early: a
// request held meanwhile would be taken up inside that command (in the
// modal loop of the editor it opens, say) and dropped there.
class PressesThatPopUp : public QObject {
public:
    explicit PressesThatPopUp(QWidget& opener)
        : QObject(&opener)
    {
        opener.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (handling_ || !popsUp(event->type()))
            return QObject::eventFilter(watched, event);
        const QScopedValueRollback<bool> handling(handling_, true);
        const RunningMenu running;
        // The widget's own handling, as the event would have had it next.
        return watched->event(event);
    }

private:
    static bool popsUp(QEvent::Type type)
    {
        return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
            || type == QEvent::KeyPress || type == QEvent::Shortcut;
    }

    bool handling_ = false;
};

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
    const RunningMenu running;
    return popUpMenu(menu, globalPos);
}

void Platform::countAsPopupMenu(QMenu& menu, QWidget& opener)
{
    new PressesThatPopUp(opener);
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
