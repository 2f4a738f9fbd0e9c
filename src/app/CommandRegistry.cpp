/*
 * Keeps name and handler pairs in one list searched from the front, so each name is bound at most
 * once and names keep the order of their first binding. One function-local registry holds the
 * application's commands.
 */
#include "app/CommandRegistry.h"

namespace orlev {

void CommandRegistry::bind(const QString& name, Handler handler)
{
    for (auto& binding : bindings_) {
        if (binding.first == name) {
            // Rebinding replaces only the handler, so the name keeps its place in names().
            binding.second = std::move(handler);
            return;
        }
    }
    bindings_.append({name, std::move(handler)});
}

void CommandRegistry::unbind(const QString& name)
{
    for (int i = 0; i < bindings_.size(); ++i) {
        if (bindings_[i].first == name) {
            // bind keeps names unique, so the first match is the only one.
            bindings_.removeAt(i);
            return;
        }
    }
}

void CommandRegistry::clear()
{
    bindings_.clear();
}

bool CommandRegistry::has(const QString& name) const
{
    return find(name) != nullptr;
}

const CommandRegistry::Handler* CommandRegistry::find(const QString& name) const
{
    for (const auto& binding : bindings_) {
        if (binding.first == name)
            return &binding.second;
    }
    return nullptr;
}

QStringList CommandRegistry::names() const
{
    QStringList result;
    for (const auto& binding : bindings_)
        result << binding.first;
    return result;
}

CommandRegistry& applicationCommands()
{
    static CommandRegistry registry;
    return registry;
}

} // namespace orlev
