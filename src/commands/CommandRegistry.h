#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace orlev {

// One command: its name (the identity menus, toolbars and context menus refer
// to), what it does, and when its entries show enabled and checked.
struct Command {
    using Handler = std::function<bool()>;
    using Test = std::function<bool()>;

    QString name;
    // Returns true when it handled the command. Empty: the command's work is
    // not built, and its entries stay disabled everywhere.
    Handler handler;
    // Empty: enabled whenever the handler is reachable.
    Test enabled;
    // Empty: the entry's check mark is left as it is.
    Test checked;
    // Empty: the entry keeps the text of the command table.
    std::function<QString()> text;
    // False: an edit in progress (an open in-place editor of the window) is
    // ended before the handler runs, its text committed as a change of its
    // own. True for a command that works on that editor's text instead.
    bool worksOnOpenEdit = false;
};

// Commands by name, in the order they were first defined.
class CommandRegistry {
public:
    using Handler = Command::Handler;

    // Defines `command`, replacing an earlier command of that name.
    void define(Command command);
    // Defines a command that is enabled whenever it is reachable.
    void bind(const QString& name, Handler handler);
    void unbind(const QString& name);
    void clear();
    bool has(const QString& name) const;
    // The command of that name with a handler, or nullptr.
    const Command* find(const QString& name) const;
    // The defined names in the order they were first defined.
    QStringList names() const;

private:
    QList<Command> commands_;
};

// The commands the application object serves: they work with no window open.
CommandRegistry& applicationCommands();

} // namespace orlev
