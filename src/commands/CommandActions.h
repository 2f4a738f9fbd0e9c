#pragma once

#include "commands/CommandRegistry.h"

#include <QKeyCombination>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QWidget;

namespace orlev {

struct MenuEntry;

// The one action of each command of the command table, for one window. The
// menu bar, the toolbar and every context menu of the window show these same
// actions, so an entry can never disagree with its twins.
//
// Choosing an action (or pressing its shortcut) runs the first handler bound
// to its name: the focused control's, then the window's, then the
// application object's. An action is enabled exactly while such a handler is
// reachable and the command's enabled test passes. States are recomputed when
// the focus moves, the window is shown or activated, after every command, and
// when the owner calls refresh() after a change, so shortcuts (which a
// disabled action never fires) always see current state.
class CommandActions : public QObject {
    Q_OBJECT
public:
    using Handler = CommandRegistry::Handler;

    // `owner` is the window whose commands these are; nullptr for the actions
    // of no window, where only the application's commands act.
    explicit CommandActions(QWidget* owner, QObject* parent = nullptr);

    // The action of that command, or nullptr for a name the table lacks.
    QAction* action(const QString& name) const;
    // Every action, in command-table order.
    const QList<QAction*>& actions() const { return actions_; }
    // The enabled action whose shortcut is `key`, the one pressing it runs;
    // nullptr when no enabled action has it.
    QAction* enabledActionForKey(QKeyCombination key) const;

    // The window's own commands.
    CommandRegistry& windowCommands() { return windowCommands_; }
    // A handler that takes the command while `control` (or a child of it) has
    // the keyboard focus, or while its context menu is open.
    void bindForControl(QWidget* control, const QString& name, Handler handler);

    // True when the command can run now: a handler is reachable and its
    // enabled test passes.
    bool isCommandAvailable(const QString& name) const;
    // Runs the command `name`; returns the handler's result, false when no
    // handler is reachable. A handler that throws is reported to the user
    // (through the guard, when one is set).
    bool dispatch(const QString& name);

    // Runs each command's handler; the window's document session sets one
    // that also takes back what a failed command left half-made. Returns
    // false when the work failed.
    using Guard = std::function<bool(const std::function<void()>& work)>;
    void setGuard(Guard guard) { guard_ = std::move(guard); }

    // Ends an edit in progress in one of the window's controls (an open
    // in-place editor), committing its text as a change of its own; true when
    // there was one. It runs, guarded, before every command that does not work
    // on that editor's text (Command::worksOnOpenEdit), so the command sees
    // what was typed. When the commit fails the command does not run; when
    // the commit leaves the command unavailable it does not run either, as
    // its disabled entry would not.
    using EditEnder = std::function<bool()>;
    void setEditEnder(EditEnder ender) { editEnder_ = std::move(ender); }

    // Runs `work` (showing a context menu of `control`) with the commands
    // resolved as if `control` had the focus.
    void runInContext(QWidget* control, const std::function<void()>& work);

    // How a command's own text (Command::text) is shown; by default it
    // becomes the action's text.
    void setTextShower(std::function<void(QAction*, const QString&)> shower)
    {
        textShower_ = std::move(shower);
        refresh();
    }

    // Forgets the window's commands and control bindings; a window calls this
    // first on its way out, so nothing asks its parts any more.
    void detach();

public slots:
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ControlBinding {
        QPointer<QWidget> control;
        QString name;
        Handler handler;
    };

    const Command* findCommand(const QString& name) const;
    // Runs `work` through the guard (or, without one, telling the user of a
    // failure); false when it failed.
    bool runGuarded(const std::function<void()>& work);
    // Ends an open edit before the command `name`; false when that failed.
    // `ended` tells whether there was one.
    bool endEditBefore(const QString& name, bool& ended);
    const Handler* findHandler(const QString& name) const;
    QWidget* contextWidget() const;
    void buildActions();
    void addAction(const MenuEntry& entry);

    QPointer<QWidget> owner_;
    QPointer<QWidget> context_;
    CommandRegistry windowCommands_;
    QList<ControlBinding> controlBindings_;
    QList<QAction*> actions_;
    std::function<void(QAction*, const QString&)> textShower_;
    Guard guard_;
    EditEnder editEnder_;
};

} // namespace orlev
