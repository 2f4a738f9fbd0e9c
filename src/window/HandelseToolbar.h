#pragma once

#include <QToolBar>

class QAction;
class QMenu;

namespace orlev {

// The document window's toolbar: eleven push buttons, the "Add…" drop-down
// button and four dividers. It only reports what was pressed (by item name)
// or chosen from the drop-down (by entry text); the window runs the command.
class HandelseToolbar : public QToolBar {
    Q_OBJECT
public:
    explicit HandelseToolbar(QWidget* parent = nullptr);

    // The sixteen items in order; each action's objectName is its item name.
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

    // The drop-down menu of AddItem: the five New… entries.
    QMenu* addMenu() const { return addMenu_; }
    // The item of that name, or nullptr.
    QAction* item(const QString& name) const;

signals:
    // A push button was pressed; `name` is its item name.
    void itemPressed(const QString& name);
    // An entry of the Add… menu was chosen; `text` is the entry's text.
    void dropDownChosen(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addButton(const QString& name, const QString& caption, const QString& iconFile);
    QAction* addDivider(const QString& name);
    void buildAddMenu();

    QMenu* addMenu_ = nullptr;
};

} // namespace orlev
