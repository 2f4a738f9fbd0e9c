#pragma once

#include "app/CommandRegistry.h"

#include <QList>
#include <QMenuBar>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;

namespace orlev {

// The menu bar of one window, built from the shared command table. Every
// action carries its command name as objectName; choosing it (or pressing its
// shortcut) runs the first handler bound to that name: the focused control's,
// then the window's, then the application object's. An automatically enabled
// item is enabled exactly while such a handler is reachable; Undo and Redo are
// enabled by the window's state updater. The state is recomputed whenever a
// menu opens, the focus moves, the window is activated, and when the owner
// calls refresh() after a change of selection or history, so that shortcuts
// (which a disabled action never fires) always see current state.
class HMenuBar : public QMenuBar {
    Q_OBJECT
public:
    using Handler = CommandRegistry::Handler;

    // Builds the menus for `owner`, a document window, or for no window at all
    // (nullptr: only the application's commands act).
    explicit HMenuBar(QWidget* owner = nullptr);

    // The item of that name anywhere in the menu bar (menu titles and
    // separators included), or nullptr.
    QAction* item(const QString& name) const;
    // Every item in menu order: each title followed by its entries.
    QList<QAction*> allItems() const;
    // Shows `text` on the item `name`. Item texts are given as shown: the
    // menu's access keys are chosen again around the new text.
    void setItemText(const QString& name, const QString& text);
    // The key that opens the first menu from anywhere in the owner window.
    static QKeySequence menuBarKey();

    // The window's own handlers.
    CommandRegistry& windowCommands() { return windowCommands_; }
    // A handler that takes the command while `control` (or a child of it) has
    // the keyboard focus.
    void bindForControl(QWidget* control, const QString& name, Handler handler);

    // Called after the automatic enabling on every refresh while the owner is
    // visible: sets the items the window manages itself (check marks, Undo
    // and Redo).
    void setStateUpdater(std::function<void()> updater);

    // True when a handler for `name` is reachable in the current context.
    bool isCommandAvailable(const QString& name) const;
    // Runs the command `name`; returns the handler's result, false when no
    // handler is reachable. A handler that throws is reported to the user.
    bool dispatch(const QString& name);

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

    const Handler* findHandler(const QString& name) const;
    void buildMenus();
    // Gives the items of `items` (one menu, or the titles) access keys unique among them.
    static void assignAccessKeys(const QList<QAction*>& items);

    QPointer<QWidget> owner_;
    CommandRegistry windowCommands_;
    QList<ControlBinding> controlBindings_;
    std::function<void()> stateUpdater_;
};

} // namespace orlev
