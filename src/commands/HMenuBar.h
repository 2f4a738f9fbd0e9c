#pragma once

#include "commands/CommandActions.h"

#include <QKeySequence>
#include <QList>
#include <QMenuBar>
#include <QPointer>

class QAction;

namespace orlev {

// The menu bar of one window, built from the shared command table out of the
// window's command actions (see CommandActions): each entry is the one
// action of its command, carrying the command name as objectName. Each menu
// gives its items access keys unique within it, and the titles theirs.
class HMenuBar : public QMenuBar {
    Q_OBJECT
public:
    using Handler = CommandRegistry::Handler;

    // Builds the menus for `owner`, a window, or for no window at all
    // (nullptr: only the application's commands act). Without `commands`
    // the menu bar makes and owns the actions itself.
    explicit HMenuBar(QWidget* owner = nullptr, CommandActions* commands = nullptr);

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

    CommandActions& commands() const { return *commands_; }
    // The window's own commands.
    CommandRegistry& windowCommands() { return commands_->windowCommands(); }
    void bindForControl(QWidget* control, const QString& name, Handler handler)
    {
        commands_->bindForControl(control, name, std::move(handler));
    }
    bool isCommandAvailable(const QString& name) const
    {
        return commands_->isCommandAvailable(name);
    }
    bool dispatch(const QString& name) { return commands_->dispatch(name); }

public slots:
    void refresh();

private:
    void buildMenus();
    // Gives the items of `items` (one menu, or the titles) access keys unique among them.
    static void assignAccessKeys(const QList<QAction*>& items);

    QPointer<CommandActions> commands_;
};

} // namespace orlev
