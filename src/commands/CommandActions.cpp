/*
 * Builds one QAction per command-table entry for one window and resolves, at each use, which
 * handler a name reaches. A triggered action calls dispatch with its name. Dispatch first ends any
 * open edit, then takes a control binding covering the context or focused widget, else the
 * window's registry, else the application's, and runs it guarded. refresh recomputes every
 * action's enabled, checked and text states, and detach strips the window-specific state.
 */
#include "commands/CommandActions.h"

#include "commands/CommandTable.h"
#include "core/FailureGuard.h"
#include "platform/Platform.h"
#include "strings/DynStrings.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QWidget>

namespace orlev {

namespace {

QAction::MenuRole actionRole(MenuRole role)
{
    switch (role) {
    case MenuRole::Quit:
        return QAction::QuitRole;
    case MenuRole::Preferences:
        return QAction::PreferencesRole;
    case MenuRole::About:
        return QAction::AboutRole;
    case MenuRole::Plain:
        break;
    }
    return QAction::NoRole;
}

// A null on either side gives false, so with no owner no focused widget counts.
bool within(const QWidget* widget, const QWidget* area)
{
    return widget && area && (widget == area || area->isAncestorOf(widget));
}

} // namespace

// Without an explicit parent the actions belong to the owner window and go with it.
CommandActions::CommandActions(QWidget* owner, QObject* parent)
    : QObject(parent ? parent : owner)
    , owner_(owner)
{
    setObjectName(QStringLiteral("CommandActions"));
    buildActions();
    // The handler reached depends on the focused control, so every focus change recomputes the
    // states.
    connect(qApp, &QApplication::focusChanged, this, &CommandActions::refresh);
    if (owner)
        owner->installEventFilter(this);
    refresh();
}

void CommandActions::buildActions()
{
    for (const MenuDefinition& definition : menuDefinitions()) {
        for (const MenuEntry& entry : definition.entries) {
            if (!entry.isSeparator())
                addAction(entry);
        }
    }
    for (const MenuEntry& entry : contextOnlyEntries())
        addAction(entry);
}

void CommandActions::addAction(const MenuEntry& entry)
{
    auto* action = new QAction(DynStrings::text(entry.textKey), this);
    action->setObjectName(entry.name);
    action->setShortcuts(keySequencesFor(entry));
    action->setCheckable(entry.checkable);
    action->setMenuRole(actionRole(entry.role));
    // Toolbar icons are for the toolbar; menus show texts only.
    action->setIconVisibleInMenu(false);
    const QString name = entry.name;
    // Captures the name, not a handler, so each trigger resolves the handler afresh against the
    // current bindings and focus.
    connect(action, &QAction::triggered, this, [this, name] { dispatch(name); });
    actions_ << action;
}

QAction* CommandActions::action(const QString& name) const
{
    for (QAction* candidate : actions_) {
        if (candidate->objectName() == name)
            return candidate;
    }
    return nullptr;
}

QAction* CommandActions::enabledActionForKey(QKeyCombination key) const
{
    for (QAction* candidate : actions_) {
        if (!candidate->isEnabled())
            continue;
        for (const QKeySequence& shortcut : candidate->shortcuts()) {
            // Only single-chord shortcuts match; multi-key sequences are never returned.
            if (shortcut.count() == 1 && shortcut[0] == key)
                return candidate;
        }
    }
    return nullptr;
}

void CommandActions::bindForControl(QWidget* control, const QString& name, Handler handler)
{
    controlBindings_.append({control, name, std::move(handler)});
    refresh();
}

QWidget* CommandActions::contextWidget() const
{
    if (context_)
        return context_;
    QWidget* focus = QApplication::focusWidget();
    // Focus outside this window, or no owner, gives no context, so no control binding applies.
    return within(focus, owner_) ? focus : nullptr;
}

const CommandActions::Handler* CommandActions::findHandler(const QString& name) const
{
    if (QWidget* context = contextWidget()) {
        // The first binding in the order added whose control contains the context wins, so a
        // parent bound before a child shadows it.
        for (const ControlBinding& binding : controlBindings_) {
            if (binding.name == name && within(context, binding.control))
                return &binding.handler;
        }
    }
    if (const Command* command = findCommand(name))
        return &command->handler;
    return nullptr;
}

const Command* CommandActions::findCommand(const QString& name) const
{
    if (owner_) {
        // Window commands shadow application commands of the same name, but only while an owner
        // exists.
        if (const Command* command = windowCommands_.find(name))
            return command;
    }
    return applicationCommands().find(name);
}

bool CommandActions::isCommandAvailable(const QString& name) const
{
    if (!findHandler(name))
        return false;
    const Command* command = findCommand(name);
    // With no registry command of that name, a reachable binding alone suffices; an existing
    // command's enabled test applies even when a binding supplies the handler.
    return !command || !command->enabled || command->enabled();
}

bool CommandActions::dispatch(const QString& name)
{
    if (!findHandler(name))
        return false;
    // The handler may close the window and with it these actions.
    const QPointer<CommandActions> alive(this);
    bool ended = false;
    // The edit ends before the handler is chosen, because committing moves the focus and the later
    // lookup may reach another binding.
    const bool editEnded = endEditBefore(name, ended);
    if (!alive)
        return false;
    // The commit moves the focus out of the editor, and its change may leave
    // the command with nothing to do.
    const Handler* found = editEnded ? findHandler(name) : nullptr;
    // A failed commit, or one that left the command unavailable, stops here; refresh shows the new
    // state.
    if (!found || (ended && !isCommandAvailable(name))) {
        refresh();
        return false;
    }
    // Copy the handler: it may close the window and with it these actions.
    const Handler handler = *found;
    bool handled = false;
    runGuarded([&] { handled = handler(); });
    // Skipped when the handler destroyed this object along with its window.
    if (alive)
        refresh();
    return handled;
}

bool CommandActions::runGuarded(const std::function<void()>& work)
{
    if (guard_) {
        // Copied: the work may close the window and with it this.
        const Guard run = guard_;
        return run(work);
    }
    return runCatching(work, [owner = owner_](const QString& text) {
        Platform::instance().showMessage(owner, text);
    });
}

bool CommandActions::endEditBefore(const QString& name, bool& ended)
{
    const Command* command = findCommand(name);
    // No ender, or a command working on the open edit, counts as success with `ended` left false.
    if (!editEnder_ || (command && command->worksOnOpenEdit))
        return true;
    const EditEnder ender = editEnder_;
    return runGuarded([&] { ended = ender(); });
}

void CommandActions::runInContext(QWidget* control, const std::function<void()>& work)
{
    // Restoring the previous context lets context menus nest, and each refresh shows the states
    // for that context.
    const QPointer<QWidget> previous = context_;
    context_ = control;
    refresh();
    work();
    context_ = previous;
    refresh();
}

void CommandActions::detach()
{
    // Afterwards findCommand skips the window registry and contextWidget yields nothing, so only
    // application commands stay reachable.
    guard_ = nullptr;
    editEnder_ = nullptr;
    windowCommands_.clear();
    controlBindings_.clear();
    context_ = nullptr;
    owner_ = nullptr;
}

void CommandActions::refresh()
{
    for (QAction* action : actions_) {
        const QString name = action->objectName();
        action->setEnabled(isCommandAvailable(name));
        const Command* command = findCommand(name);
        if (!command)
            continue;
        if (command->checked)
            action->setChecked(command->checked());
        if (command->text) {
            if (textShower_)
                textShower_(action, command->text());
            else
                action->setText(command->text());
        }
    }
}

bool CommandActions::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == owner_
        && (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show))
        refresh();
    return QObject::eventFilter(watched, event);
}

} // namespace orlev
