/*
 * Builds a menu bar from the menu definitions, gives each menu's items and the menu titles access
 * keys from their shown texts, and sends each triggered item by its name to a handler. A handler
 * is looked for first among bindings for the focused control inside the owner window, then among
 * the window's commands, then among the application's. refresh enables items by whether a handler
 * exists and then runs the window's state updater. It runs on focus changes, when a menu opens,
 * when the owner is shown or activated, and after each dispatch.
 */
#include "app/HMenuBar.h"

#include "app/CommandTable.h"
#include "platform/Platform.h"
#include "strings/AccessKeys.h"
#include "strings/DynStrings.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QShortcut>

#include <exception>

namespace orlev {

namespace {

// The text an item shows, kept beside the caption that carries its access key.
const char kShownText[] = "orlevShownText";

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
    // Plain, and any value the switch does not name, gets no special role.
    return QAction::NoRole;
}

} // namespace

HMenuBar::HMenuBar(QWidget* owner)
    : QMenuBar(owner)
    , owner_(owner)
{
    setObjectName(QStringLiteral("HMenuBar"));
    buildMenus();
    // A focus change can change which control binding applies, so enabled states are worked out
    // again.
    connect(qApp, &QApplication::focusChanged, this, &HMenuBar::refresh);
    if (owner) {
        // Lets eventFilter see the owner being shown and activated.
        owner->installEventFilter(this);
        auto* openMenus = new QShortcut(menuBarKey(), owner);
        openMenus->setObjectName(QStringLiteral("MenuBarKey"));
        // With no menus the key does nothing.
        connect(openMenus, &QShortcut::activated, this, [this] {
            if (!actions().isEmpty())
                setActiveAction(actions().first());
        });
    }
    refresh();
}

void HMenuBar::buildMenus()
{
    for (const MenuDefinition& definition : menuDefinitions()) {
        // The title starts empty; assignAccessKeys sets the caption from the stored shown text.
        QMenu* menu = addMenu(QString());
        menu->setObjectName(definition.name);
        menu->menuAction()->setObjectName(definition.name);
        // The shown text is kept apart from the caption so keys can be reassigned from plain text
        // later.
        menu->menuAction()->setProperty(kShownText, DynStrings::text(definition.textKey));
        connect(menu, &QMenu::aboutToShow, this, &HMenuBar::refresh);
        for (const MenuEntry& entry : definition.entries) {
            QAction* action = nullptr;
            if (entry.isSeparator()) {
                action = menu->addSeparator();
            } else {
                action = menu->addAction(QString());
                action->setProperty(kShownText, DynStrings::text(entry.textKey));
                action->setShortcuts(keySequencesFor(entry));
                action->setCheckable(entry.checkable);
                action->setMenuRole(actionRole(entry.role));
                const QString name = entry.name;
                // The handler is looked up when the item is triggered, so the focus at that moment
                // decides which binding runs.
                connect(action, &QAction::triggered, this, [this, name] { dispatch(name); });
            }
            // Separators carry their entry's name too; refresh finds their entry and skips them.
            action->setObjectName(entry.name);
        }
        assignAccessKeys(menu->actions());
    }
    // Keys are assigned per level, so they only need to differ within one menu or among the
    // titles.
    assignAccessKeys(actions());
}

void HMenuBar::assignAccessKeys(const QList<QAction*>& items)
{
    QList<QAction*> named;
    QStringList texts;
    for (QAction* action : items) {
        if (action->isSeparator())
            continue;
        named << action;
        texts << action->property(kShownText).toString();
    }
    // Captions are taken by index alongside named, whose separators were left out.
    const QStringList captions = AccessKeys::assign(texts);
    for (int i = 0; i < named.size(); ++i)
        named.at(i)->setText(captions.at(i));
}

void HMenuBar::setItemText(const QString& name, const QString& text)
{
    QAction* action = item(name);
    // An unknown name or unchanged text leaves every caption as it is.
    if (!action || action->property(kShownText).toString() == text)
        return;
    action->setProperty(kShownText, text);
    // Only the level holding the item is given new keys: the titles when it is one, otherwise the
    // items of its menu.
    for (QAction* title : actions()) {
        if (title == action) {
            assignAccessKeys(actions());
            return;
        }
        if (QMenu* menu = title->menu(); menu && menu->actions().contains(action)) {
            assignAccessKeys(menu->actions());
            return;
        }
    }
}

QKeySequence HMenuBar::menuBarKey()
{
    return QKeySequence(Qt::Key_F10);
}

QAction* HMenuBar::item(const QString& name) const
{
    // Titles come before their menus' items, and the first object-name match wins.
    for (QAction* action : allItems()) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

QList<QAction*> HMenuBar::allItems() const
{
    QList<QAction*> result;
    for (QAction* title : actions()) {
        result << title;
        if (QMenu* menu = title->menu())
            result << menu->actions();
    }
    return result;
}

void HMenuBar::bindForControl(QWidget* control, const QString& name, Handler handler)
{
    // Bindings are searched in the order added, so an earlier one for the same control and name
    // wins.
    controlBindings_.append({control, name, std::move(handler)});
    refresh();
}

void HMenuBar::setStateUpdater(std::function<void()> updater)
{
    stateUpdater_ = std::move(updater);
    refresh();
}

const HMenuBar::Handler* HMenuBar::findHandler(const QString& name) const
{
    QWidget* focus = QApplication::focusWidget();
    // Control bindings count only while focus is inside the owner window, on the bound control or
    // a widget within it.
    if (focus && owner_ && (owner_ == focus || owner_->isAncestorOf(focus))) {
        for (const ControlBinding& binding : controlBindings_) {
            if (binding.name == name && binding.control
                && (binding.control == focus || binding.control->isAncestorOf(focus)))
                return &binding.handler;
        }
    }
    if (owner_) {
        // A menu bar with no owner has no window commands.
        if (const Handler* handler = windowCommands_.find(name))
            return handler;
    }
    // May still be nullptr, which leaves the command unavailable.
    return applicationCommands().find(name);
}

bool HMenuBar::isCommandAvailable(const QString& name) const
{
    return findHandler(name) != nullptr;
}

bool HMenuBar::dispatch(const QString& name)
{
    const Handler* found = findHandler(name);
    if (!found)
        return false;
    // Copy the handler: it may close the window and with it this menu bar.
    const Handler handler = *found;
    // Becomes null if the handler destroyed this bar, so refresh is then skipped.
    const QPointer<HMenuBar> guard(this);
    bool handled = false;
    try {
        handled = handler();
    } catch (const std::exception& failure) {
        // A failing handler is reported in a message box and the command counts as not handled.
        Platform::instance().showMessage(owner_, QString::fromUtf8(failure.what()));
    } catch (...) {
        Platform::instance().showMessage(owner_, QStringLiteral("Unexpected failure."));
    }
    if (guard)
        refresh();
    return handled;
}

void HMenuBar::refresh()
{
    for (QAction* action : allItems()) {
        const MenuEntry* entry = findMenuEntry(action->objectName());
        // Titles, and names the command table does not know, are left as they are.
        if (!entry || entry->isSeparator())
            continue;
        // Auto-enabled entries follow handler availability; other entries are left for the state
        // updater in a window, and are disabled in a bar with no owner.
        if (entry->autoEnable)
            action->setEnabled(isCommandAvailable(entry->name));
        else if (!owner_)
            action->setEnabled(false);
    }
    // A hidden window (closed, or being destroyed) has no menu state to show
    // and may no longer hold what its updater reads; it is brought up to date
    // when it is shown and activated.
    if (stateUpdater_ && owner_ && owner_->isVisible())
        stateUpdater_();
}

bool HMenuBar::eventFilter(QObject* watched, QEvent* event)
{
    // The event is passed on afterwards, never consumed here.
    if (watched == owner_
        && (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show))
        refresh();
    return QMenuBar::eventFilter(watched, event);
}

} // namespace orlev
