/*
 * Builds the document window's toolbar out of the shared command actions, so each button runs and
 * enables exactly like its menu entry. The kButtons table ties each push-button item name to its
 * command and icon; addButton, item and commandOf all resolve names through it. The Add drop-down
 * holds the five New… actions, and its button follows their enabled state through enabledChanged.
 * An event filter on every button widget swallows tool-tip requests.
 */
#include "window/HandelseToolbar.h"

#include "commands/CommandActions.h"
#include "platform/Platform.h"
#include "resources/ToolbarIcons.h"
#include "strings/DynStrings.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QToolButton>


namespace orlev {

namespace {

// Each push button: its item name, the command it shows and its icon.
struct Button {
    const char* item;
    const char* command;
    const char* icon;
};

// The order here is not the toolbar's; the constructor sets that order.
const Button kButtons[] = {
    {"NewItem", "FileNew", "page_white_add.png"},
    {"OpenItem", "FileOpen", "folder.png"},
    {"SaveItem", "FileSave", "diskette.png"},
    {"PrintItem", "FilePrint", "printer.png"},
    {"CutItem", "EditCut", "cut.png"},
    {"CopyItem", "EditCopy", "page_white_copy.png"},
    {"PasteItem", "EditPaste", "page_white_paste.png"},
    {"UndoItem", "EditUndo", "arrow_undo.png"},
    {"RedoItem", "EditRedo", "arrow_redo.png"},
    {"ZInItem", "ViewZoomain", "magnifier_zoom_in.png"},
    {"ZOutItem", "ViewZoomut", "magnifier_zoom_out.png"},
};

// The Add… entries in order.
const char* const kAddCommands[] = {"ElementNyHandelse", "ElementNyAvvikelse",
                                    "ElementNyBarriar", "ElementNyOrsak", "ElementNyText"};

// A linear search; nullptr for the dividers, AddItem and any name not in the table.
const Button* findButton(const QString& item)
{
    for (const Button& button : kButtons) {
        if (item == QLatin1String(button.item))
            return &button;
    }
    return nullptr;
}

} // namespace

HandelseToolbar::HandelseToolbar(CommandActions& commands, QWidget* parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("HandelseToolbar1"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(24, 24));

    // The calls run in toolbar order, giving its sixteen items.
    NewItem = addButton(commands, "NewItem");
    OpenItem = addButton(commands, "OpenItem");
    SaveItem = addButton(commands, "SaveItem");
    PrintItem = addButton(commands, "PrintItem");
    ToolItem1 = addDivider(QStringLiteral("ToolItem1"));
    // AddItem is the only item that is not a command action: it exists just to open its menu.
    AddItem = addAction(toolbarIcon(QStringLiteral("add.png")), DynStrings::strMenuAnalysdelAdd());
    AddItem->setObjectName(QStringLiteral("AddItem"));
    ToolItem4 = addDivider(QStringLiteral("ToolItem4"));
    CutItem = addButton(commands, "CutItem");
    CopyItem = addButton(commands, "CopyItem");
    PasteItem = addButton(commands, "PasteItem");
    ToolItem10 = addDivider(QStringLiteral("ToolItem10"));
    UndoItem = addButton(commands, "UndoItem");
    RedoItem = addButton(commands, "RedoItem");
    ToolItem5 = addDivider(QStringLiteral("ToolItem5"));
    ZInItem = addButton(commands, "ZInItem");
    ZOutItem = addButton(commands, "ZOutItem");
    // Must follow the creation of AddItem, since the menu is attached to it.
    buildAddMenu(commands);
    // The items carry no help tag. A button without a tool tip would show
    // its caption as one, so the buttons' tool-tip requests are taken here.
    for (QAction* action : actions()) {
        // Runs after every item is added, so each one that has a widget gets the filter.
        if (QWidget* button = widgetForAction(action))
            button->installEventFilter(this);
    }
}

QString HandelseToolbar::commandOf(const QString& itemName)
{
    const Button* button = findButton(itemName);
    return button ? QString::fromLatin1(button->command) : QString();
}

QAction* HandelseToolbar::addButton(CommandActions& commands, const char* name)
{
    // The name must be in kButtons, since the found entry is dereferenced without a check.
    const Button* button = findButton(QString::fromLatin1(name));
    QAction* action = commands.action(QString::fromLatin1(button->command));
    action->setIcon(toolbarIcon(QString::fromLatin1(button->icon)));
    addAction(action);
    // The widget carries the item name, while the action keeps its own objectName, which item()
    // compares with the command name.
    if (QWidget* widget = widgetForAction(action))
        widget->setObjectName(QString::fromLatin1(name));
    return action;
}

bool HandelseToolbar::eventFilter(QObject* watched, QEvent* event)
{
    // Tool-tip requests from the button widgets stop here; the toolbar's own events go on to
    // QToolBar.
    if (event->type() == QEvent::ToolTip && watched != this)
        return true;
    return QToolBar::eventFilter(watched, event);
}

QAction* HandelseToolbar::addDivider(const QString& name)
{
    QAction* divider = addSeparator();
    divider->setObjectName(name);
    return divider;
}

void HandelseToolbar::buildAddMenu(CommandActions& commands)
{
    addMenu_ = new QMenu(DynStrings::strMenuAnalysdelAdd(), this);
    addMenu_->setObjectName(QStringLiteral("AddMenu"));
    for (const char* name : kAddCommands) {
        QAction* entry = commands.action(QString::fromLatin1(name));
        addMenu_->addAction(entry);
        // Any entry's enabled change recomputes whether AddItem is enabled.
        connect(entry, &QAction::enabledChanged, this, &HandelseToolbar::enableAddItem);
    }
    AddItem->setMenu(addMenu_);
    if (auto* button = qobject_cast<QToolButton*>(widgetForAction(AddItem))) {
        // A press opens the menu at once rather than running an action.
        button->setPopupMode(QToolButton::InstantPopup);
        button->setObjectName(QStringLiteral("AddItem"));
        // Qt's tool button waits for the menu in a loop of its own, inside
        // the press that opened it.
        Platform::countAsPopupMenu(*addMenu_, *button);
    }
    // Sets the starting state, since enabledChanged only fires on later changes.
    enableAddItem();
}

// The drop-down opens while any of its commands can run.
void HandelseToolbar::enableAddItem()
{
    bool any = false;
    for (QAction* entry : addMenu_->actions())
        any = any || entry->isEnabled();
    AddItem->setEnabled(any);
}

QAction* HandelseToolbar::item(const QString& name) const
{
    // Push-button names are matched by their command; "SaveItem" looks for the action named
    // "FileSave". Dividers and AddItem are found by the objectName the constructor gave them.
    if (const Button* button = findButton(name)) {
        for (QAction* action : actions()) {
            if (action->objectName() == QLatin1String(button->command))
                return action;
        }
        return nullptr;
    }
    for (QAction* action : actions()) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

} // namespace orlev
