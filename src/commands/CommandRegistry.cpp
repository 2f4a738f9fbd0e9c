/*
 * Keeps commands in a list with at most one entry per name, searched linearly; an entry whose
 * handler is empty counts as absent for find, has and names.
 */
#include "commands/CommandRegistry.h"

namespace orlev {

void CommandRegistry::define(Command command)
{
    for (Command& existing : commands_) {
        if (existing.name == command.name) {
            // Replacing keeps the old entry's position in the list.
            existing = std::move(command);
            return;
        }
    }
    commands_.append(std::move(command));
}

void CommandRegistry::bind(const QString& name, Handler handler)
{
    Command command;
    command.name = name;
    command.handler = std::move(handler);
    // This replaces any same-named command entirely, dropping its enabled, checked and text
    // callbacks.
    define(std::move(command));
}

void CommandRegistry::unbind(const QString& name)
{
    // Define keeps names unique, so removing the first match removes the command; an unknown name
    // is ignored.
    for (int i = 0; i < commands_.size(); ++i) {
        if (commands_[i].name == name) {
            commands_.removeAt(i);
            return;
        }
    }
}

void CommandRegistry::clear()
{
    commands_.clear();
}

bool CommandRegistry::has(const QString& name) const
{
    return find(name) != nullptr;
}

const Command* CommandRegistry::find(const QString& name) const
{
    for (const Command& command : commands_) {
        if (command.name == name)
            return command.handler ? &command : nullptr;
    }
    return nullptr;
}

QStringList CommandRegistry::names() const
{
    QStringList result;
    for (const Command& command : commands_) {
        if (command.handler)
            result << command.name;
    }
    return result;
}

CommandRegistry& applicationCommands()
{
    // Created on first call and shared by every caller for the rest of the run.
    static CommandRegistry registry;
    return registry;
}

} // namespace orlev
