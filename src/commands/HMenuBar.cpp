/*
 * Builds a QMenuBar from the shared menu table, reusing the window's command actions as its
 * entries, and keeps each group's access keys in step with the texts shown. The text an item
 * should show lives in the kShownText property. Its visible text is the caption AccessKeys::assign
 * derives for the whole group, so changing one text means reassigning its menu or the titles. Each
 * menu asks the commands to refresh just before it opens.
 */
#include "commands/HMenuBar.h"

#include "commands/CommandTable.h"
#include "strings/AccessKeys.h"
#include "strings/DynStrings.h"

#include <QAction>
#include <QMenu>
#include <QShortcut>

namespace orlev {

namespace {

// The text an item shows, kept beside the caption that carries its access key.
const char kShownText[] = "orlevShownText";

} // namespace

HMenuBar::HMenuBar(QWidget* owner, CommandActions* commands)
    : QMenuBar(owner)
    , commands_(commands ? commands : new CommandActions(owner, this))
{
    setObjectName(QStringLiteral("HMenuBar"));
    buildMenus();
    // A command's own text (Show / Hide Table) keeps the menu's access keys.
    commands_->setTextShower([this](QAction* action, const QString& text) {
        setItemText(action->objectName(), text);
    });
    if (owner) {
        auto* openMenus = new QShortcut(menuBarKey(), owner);
        openMenus->setObjectName(QStringLiteral("MenuBarKey"));
        // The shortcut belongs to the owner window, so F10 there makes the first title active. A
        // menu bar without an owner gets no such key.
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
        // Titles start empty: their visible text comes only from assignAccessKeys once all menus
        // exist.
        QMenu* menu = addMenu(QString());
        menu->setObjectName(definition.name);
        menu->menuAction()->setObjectName(definition.name);
        menu->menuAction()->setProperty(kShownText, DynStrings::text(definition.textKey));
        connect(menu, &QMenu::aboutToShow, this, &HMenuBar::refresh);
        for (const MenuEntry& entry : definition.entries) {
            if (entry.isSeparator()) {
                menu->addSeparator()->setObjectName(entry.name);
                continue;
            }
            // This is the same action object the window's command actions hold, so its enabled and
            // checked state shows here directly.
            QAction* action = commands_->action(entry.name);
            action->setProperty(kShownText, DynStrings::text(entry.textKey));
            menu->addAction(action);
        }
        assignAccessKeys(menu->actions());
    }
    // Titles get their keys in a group of their own, so a title and one of its entries may share a
    // letter.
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
    // The loop relies on one caption per text in the same order. Skipping separators above keeps
    // the indexes of named and captions aligned.
    const QStringList captions = AccessKeys::assign(texts);
    for (int i = 0; i < named.size(); ++i)
        named.at(i)->setText(captions.at(i));
}

void HMenuBar::setItemText(const QString& name, const QString& text)
{
    QAction* action = item(name);
    // An unknown name or an unchanged text leaves every caption as it is.
    if (!action || action->property(kShownText).toString() == text)
        return;
    action->setProperty(kShownText, text);
    // Only the group holding the item is reassigned: the titles when it is a title, otherwise the
    // first menu that contains it.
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

void HMenuBar::refresh()
{
    // commands_ is a QPointer and reads null once the actions it pointed to are destroyed.
    if (commands_)
        commands_->refresh();
}

} // namespace orlev
