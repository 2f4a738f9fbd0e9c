#include "window/HandelseToolbar.h"

#include "resources/ToolbarIcons.h"
#include "strings/DynStrings.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QToolButton>

namespace orlev {

HandelseToolbar::HandelseToolbar(QWidget* parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("HandelseToolbar1"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(24, 24));

    NewItem = addButton(QStringLiteral("NewItem"), DynStrings::strMenuFileNew(),
                        QStringLiteral("page_white_add.png"));
    OpenItem = addButton(QStringLiteral("OpenItem"), DynStrings::strMenuFileOpen(),
                         QStringLiteral("folder.png"));
    SaveItem = addButton(QStringLiteral("SaveItem"), DynStrings::strMenuFileSave(),
                         QStringLiteral("diskette.png"));
    PrintItem = addButton(QStringLiteral("PrintItem"), DynStrings::strMenuFilePrint(),
                          QStringLiteral("printer.png"));
    ToolItem1 = addDivider(QStringLiteral("ToolItem1"));
    AddItem = addButton(QStringLiteral("AddItem"), DynStrings::strMenuAnalysdelAdd(),
                        QStringLiteral("add.png"));
    ToolItem4 = addDivider(QStringLiteral("ToolItem4"));
    CutItem = addButton(QStringLiteral("CutItem"), DynStrings::strMenuEditCut(),
                        QStringLiteral("cut.png"));
    CopyItem = addButton(QStringLiteral("CopyItem"), DynStrings::strMenuEditCopy(),
                         QStringLiteral("page_white_copy.png"));
    PasteItem = addButton(QStringLiteral("PasteItem"), DynStrings::strMenuEditPaste(),
                          QStringLiteral("page_white_paste.png"));
    ToolItem10 = addDivider(QStringLiteral("ToolItem10"));
    UndoItem = addButton(QStringLiteral("UndoItem"), DynStrings::strMenuEditUndo(),
                         QStringLiteral("arrow_undo.png"));
    RedoItem = addButton(QStringLiteral("RedoItem"), DynStrings::strMenuEditRedo(),
                         QStringLiteral("arrow_redo.png"));
    ToolItem5 = addDivider(QStringLiteral("ToolItem5"));
    ZInItem = addButton(QStringLiteral("ZInItem"), DynStrings::strMenuViewZoomIn(),
                        QStringLiteral("magnifier_zoom_in.png"));
    ZOutItem = addButton(QStringLiteral("ZOutItem"), DynStrings::strMenuViewZoomOut(),
                         QStringLiteral("magnifier_zoom_out.png"));
    buildAddMenu();
}

QAction* HandelseToolbar::addButton(const QString& name, const QString& caption,
                                    const QString& iconFile)
{
    QAction* action = addAction(toolbarIcon(iconFile), caption);
    action->setObjectName(name);
    action->setToolTip(QString());
    connect(action, &QAction::triggered, this, [this, name] { emit itemPressed(name); });
    // The items carry no help tag. An action without a tool tip would show its
    // caption as one, so the button's tool-tip requests are taken here.
    if (QWidget* button = widgetForAction(action))
        button->installEventFilter(this);
    return action;
}

bool HandelseToolbar::eventFilter(QObject* watched, QEvent* event)
{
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

void HandelseToolbar::buildAddMenu()
{
    addMenu_ = new QMenu(DynStrings::strMenuAnalysdelAdd(), this);
    addMenu_->setObjectName(QStringLiteral("AddMenu"));
    for (const QString& text :
         {DynStrings::strMenuAnalysdelNyH(), DynStrings::strMenuAnalysdelNyA(),
          DynStrings::strMenuAnalysdelNyB(), DynStrings::strMenuAnalysdelNyO(),
          DynStrings::strMenuAnalysdelNyT()}) {
        QAction* entry = addMenu_->addAction(text);
        connect(entry, &QAction::triggered, this, [this, text] { emit dropDownChosen(text); });
    }
    AddItem->setMenu(addMenu_);
    if (auto* button = qobject_cast<QToolButton*>(widgetForAction(AddItem)))
        button->setPopupMode(QToolButton::InstantPopup);
}

QAction* HandelseToolbar::item(const QString& name) const
{
    for (QAction* action : actions()) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

} // namespace orlev
