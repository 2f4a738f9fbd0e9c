#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace orlev {

// Handlers bound to command names. A handler takes no argument and returns
// true when it handled the command.
class CommandRegistry {
public:
    using Handler = std::function<bool()>;

    // Binds `handler` to `name`, replacing an earlier binding of that name.
    void bind(const QString& name, Handler handler);
    void unbind(const QString& name);
    void clear();
    bool has(const QString& name) const;
    // The handler bound to `name`, or nullptr.
    const Handler* find(const QString& name) const;
    // The bound names in the order they were first bound.
    QStringList names() const;

private:
    QList<QPair<QString, Handler>> bindings_;
};

// The commands the application object serves: they work with no window open.
CommandRegistry& applicationCommands();

} // namespace orlev
