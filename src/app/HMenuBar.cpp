#include "app/HMenuBar.h"

#include "app/CommandTable.h"
#include "strings/DynStrings.h"

#include <QAction>
#include <QMenu>

namespace orlev {

HMenuBar::HMenuBar(QWidget* owner, CommandActions* commands)
    : QMenuBar(owner)
    , commands_(commands ? commands : new CommandActions(owner, this))
{
    setObjectName(QStringLiteral("HMenuBar"));
    buildMenus();
}

void HMenuBar::buildMenus()
{
    for (const MenuDefinition& definition : menuDefinitions()) {
        QMenu* menu = addMenu(DynStrings::text(definition.textKey));
        menu->setObjectName(definition.name);
        menu->menuAction()->setObjectName(definition.name);
        connect(menu, &QMenu::aboutToShow, this, &HMenuBar::refresh);
        for (const MenuEntry& entry : definition.entries) {
            if (entry.isSeparator())
                menu->addSeparator()->setObjectName(entry.name);
            else
                menu->addAction(commands_->action(entry.name));
        }
    }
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
    if (commands_)
        commands_->refresh();
}

} // namespace orlev
