#include "platform/Platform.h"

#include "platform/QtPlatform.h"

#include <QCoreApplication>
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

// The windows whose deletion came while a dialog or pop-up menu ran. Qt
// deletes a window closed inside a dialog's event loop there, under the code
// that runs the dialog; and one closed before the program's event loop first
// ran (as the start opens its files) in the first event loop that runs,
// which may be a dialog's. Here the deletion waits until no dialog or menu
// runs any more, and is then done by the program itself: newer Qt releases
// post no second deferred-delete event for a window whose first one was
// held, so asking the window again would leave it (its lock and autosave
// file with it) to the end of the run.
class HeldDeletions : public QObject {
public:
    explicit HeldDeletions(QCoreApplication& application)
        : QObject(&application)
    {
        application.installEventFilter(this);
    }

    // The one of the running application, made on first use.
    static HeldDeletions* instance()
    {
        static QPointer<HeldDeletions> held;
        if (!held && QCoreApplication::instance())
            held = new HeldDeletions(*QCoreApplication::instance());
        return held;
    }

    void hold() { ++runs_; }

    void release();

    // Deletes `windows` now, unless a dialog or menu runs again: then they
    // wait for it as the windows closed under it do.
    void deleteUnlessHeld(const QList<QPointer<QWidget>>& windows)
    {
        for (const QPointer<QWidget>& window : windows) {
            if (!window)
                continue;
            if (runs_ > 0)
                keep(window);
            else
                delete window.data();
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (runs_ == 0 || event->type() != QEvent::DeferredDelete || !isProgramWindow(*watched))
            return QObject::eventFilter(watched, event);
        keep(static_cast<QWidget*>(watched));
        return true;
    }

private:
    // A window of the program's own, not one Qt keeps for itself (a pop-up
    // list, a tool tip), which it may delete as it likes.
    static bool isProgramWindow(const QObject& object)
    {
        if (!object.isWidgetType())
            return false;
        const auto& widget = static_cast<const QWidget&>(object);
        const Qt::WindowType type = widget.windowType();
        return widget.isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop;
    }

    void keep(QWidget* window)
    {
        if (!windows_.contains(window))
            windows_ << window;
    }

    int runs_ = 0;
    QList<QPointer<QWidget>> windows_;
};

// Deletes the windows held while dialogs ran once the code that ran the last
// of them has returned to its event loop: Qt's deferred deletion of this
// object, asked for as that code ends, waits for just that.
class HeldWindowsDeletion : public QObject {
public:
    HeldWindowsDeletion(HeldDeletions& held, QList<QPointer<QWidget>> windows)
        : held_(&held)
        , windows_(std::move(windows))
    {
    }
    ~HeldWindowsDeletion() override
    {
        if (held_)
            held_->deleteUnlessHeld(windows_);
    }
    HeldWindowsDeletion(const HeldWindowsDeletion&) = delete;
    HeldWindowsDeletion& operator=(const HeldWindowsDeletion&) = delete;

private:
    QPointer<HeldDeletions> held_;
    const QList<QPointer<QWidget>> windows_;
};

void HeldDeletions::release()
{
    if (--runs_ > 0 || windows_.isEmpty())
        return;
    (new HeldWindowsDeletion(*this, std::exchange(windows_, {})))->deleteLater();
}

// A dialog or pop-up menu counted as running for as long as the code that
// runs it has not returned: no window is deleted meanwhile.
class RunningDialog {
public:
    RunningDialog()
        : held_(HeldDeletions::instance())
    {
        if (held_)
            held_->hold();
    }
    ~RunningDialog()
    {
        if (held_)
            held_->release();
    }
    RunningDialog(const RunningDialog&) = delete;
    RunningDialog& operator=(const RunningDialog&) = delete;

private:
    QPointer<HeldDeletions> held_;
};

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

private:
    const RunningDialog running_;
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

void Platform::showMessage(QWidget* parent, const QString& text)
{
    const RunningDialog running;
    execMessageBox(parent, text);
}

int Platform::runDialog(QDialog& dialog)
{
    const RunningDialog running;
    return execDialog(dialog);
}

QString Platform::chooseOpenFile(QWidget* parent, const QString& caption, const QString& directory,
                                 const QString& filter)
{
    const RunningDialog running;
    return execOpenFileDialog(parent, caption, directory, filter);
}

QString Platform::chooseSaveFile(QWidget* parent, const QString& caption, const QString& proposedPath,
                                 const QString& filter)
{
    const RunningDialog running;
    return execSaveFileDialog(parent, caption, proposedPath, filter);
}

bool Platform::pickColour(QWidget* parent, const QColor& initial, QColor& chosen, const QString& prompt)
{
    const RunningDialog running;
    return execColourDialog(parent, initial, chosen, prompt);
}

bool Platform::runPageSetupDialog(QWidget* parent, QPrinter& printer)
{
    const RunningDialog running;
    return execPageSetupDialog(parent, printer);
}

bool Platform::runPrintDialog(QWidget* parent, QPrinter& printer)
{
    const RunningDialog running;
    return execPrintDialog(parent, printer);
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

namespace {
bool runIsEnding = false;
} // namespace

bool Platform::runEnding()
{
    return runIsEnding;
}

void Platform::setRunEnding(bool ending)
{
    runIsEnding = ending;
}

void Platform::whenPopupMenusClosed(QObject* context, std::function<void()> then)
{
    popupMenus().waiting.append({context, std::move(then)});
    if (!popupMenuOpen())
        releaseWaiting();
}

} // namespace orlev
