#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QPaintEvent;

namespace orlev {

class CommandActions;
class DocumentSession;
class EventTableDelegate;
class chpListbox;

// The parts of a document window the event table's handlers work with.
struct EventTableParts {
    DocumentSession& session;
    chpListbox& table;
    CommandActions& commands;
};

// The event table's handlers: in-place cell editing (a click on an editable
// cell opens an editor; a committed text is written into the element of the
// row it was typed in, which is re-sized, laid out, shown and recorded as one
// undo step; Tab and Shift+Tab commit and go on to the row's next or
// previous editable cell), the barrier-type pop-up, the striped painting, the
// keys, the double-click and the context menu. The keys, the double-click and
// the context menu run the window's shared command actions, as its menus do.
//
// Every command of the window first ends a cell edit in progress, as Return
// does, so the typed text is in the document (as a step of its own) before
// the command reads it; Paste, which fills the open cell, is the exception.
// A command's key pressed in the open cell reaches the command, except the
// keys of editing text (CellEditorKeys).
//
// One instance per document window, made by install(); it installs its
// delegate and event filters on the window's table.
class EventTableHandlers : public QObject {
    Q_OBJECT
public:
    // Makes the handlers of the window's table (owned by `owner`, the window)
    // and sets up the table.
    static EventTableHandlers* install(const EventTableParts& parts, QObject* owner);

    // ---- Cell editing ------------------------------------------------------
    // A click on a cell after its row was selected: opens the editor on an
    // editable cell (not column 0, not a column headed " ") and returns true;
    // returns false for the table's ordinary handling.
    bool huvudtabellen_CellClick(int row, int column);
    // Makes the cell editable and opens the in-place editor on it; on a
    // barrier's type column also pops up the barrier types.
    void RedigeraDennaCell(int row, int column);
    // After Tab (step 1) or Shift+Tab (step -1) committed the cell in
    // `column` of the selected row: opens the next (previous) editable cell
    // of that row, brought into sight, or nothing when there is none.
    void editNeighbourCell(int column, int step);
    // A committed edit: writes the text, fits the element's size, lays out,
    // refills the table, sets the scroll values and records one undo state.
    void huvudtabellen_CellAction(int row, int column, const QString& text);
    // Writes `text` into the field column `column` stands for in the element
    // of row `row`, which becomes the selected element. Returns false when
    // nothing was written (no such row, its element gone from the document,
    // or a column without a field).
    bool SetElementData(int row, int column, const QString& text);

    // The clipboard's text (when it holds text) replaces the text of the
    // open cell editor; the edit is committed when the editor closes.
    // Nothing happens without an open editor.
    void PasteITabellen();
    // Ends a cell edit in progress, committing its text as Return does;
    // true when there was one.
    bool commitOpenCellEdit();

    // ---- Table events ------------------------------------------------------
    // Sets the table's row height.
    void huvudtabellen_Open();
    // Backspace and Delete run Clear, Return and Enter run Edit Part; true
    // when the key was handled. Keys are handled only while a row is
    // selected; a key whose command is disabled does nothing.
    bool huvudtabellen_KeyDown(int key);
    // Fills the context menu with the window's command actions: Copy, Paste
    // (only with text on the clipboard), a separator, Clear.
    bool huvudtabellen_ConstructContextualMenu(QMenu& menu);
    // Runs Edit Part: the editor of the selected element; a beep with none.
    void huvudtabellen_DoubleClick();

    EventTableDelegate* delegate() const { return delegate_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EventTableHandlers(const EventTableParts& parts, QObject* owner);
    chpListbox& table() const { return table_; }
    // A cell of `column` can be edited: not the identifier, and not under a
    // blank heading.
    bool isEditableColumn(int column) const;
    // Triggers the window's shared action of the command `name`, as its menu
    // item does; nothing while it is disabled.
    void runCommand(const QString& name);
    void showContextMenu(const QPoint& position);
    // Pops up the three barrier types at the cell (row, column); the chosen
    // name, or empty when dismissed.
    QString chooseBarrierType(int row, int column);
    // Paints the stripes and rules of the empty row places below the last row.
    void paintEmptyRowPlaces();

    DocumentSession& session_;
    chpListbox& table_;
    CommandActions& commands_;
    EventTableDelegate* delegate_ = nullptr;
};

} // namespace orlev
