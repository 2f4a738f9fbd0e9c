#pragma once

#include <QToolBar>

class QAction;
class QMenu;

namespace orlev {

class CommandActions;

// The document window's toolbar: eleven push buttons, the "Add…" drop-down
// button and four dividers. Each push button and each drop-down entry shows
// the window's one action of its command, so it runs that command and is
// enabled exactly when the menu entry is. Each button widget carries its item
// name as objectName.
class HandelseToolbar : public QToolBar {
    Q_OBJECT
public:
    HandelseToolbar(CommandActions& commands, QWidget* parent = nullptr);

    // The sixteen items in order.
    QAction* NewItem = nullptr;
    QAction* OpenItem = nullptr;
    QAction* SaveItem = nullptr;
    QAction* PrintItem = nullptr;
    QAction* ToolItem1 = nullptr;
    QAction* AddItem = nullptr;
    QAction* ToolItem4 = nullptr;
    QAction* CutItem = nullptr;
    QAction* CopyItem = nullptr;
    QAction* PasteItem = nullptr;
    QAction* ToolItem10 = nullptr;
    QAction* UndoItem = nullptr;
    QAction* RedoItem = nullptr;
    QAction* ToolItem5 = nullptr;
    QAction* ZInItem = nullptr;
    QAction* ZOutItem = nullptr;

    // The drop-down menu of AddItem: the five New… commands.
    QMenu* addMenu() const { return addMenu_; }
    // The item of that name, or nullptr.
    QAction* item(const QString& name) const;
    // The command an item runs ("SaveItem" -> "FileSave"); empty for the
    // dividers and the drop-down button.
    static QString commandOf(const QString& itemName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addButton(CommandActions& commands, const char* name);
    QAction* addDivider(const QString& name);
    void buildAddMenu(CommandActions& commands);
    void enableAddItem();

    QMenu* addMenu_ = nullptr;
};

} // namespace orlev
