#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QPaintEvent;

namespace orlev {

class EventTableDelegate;
class HandelseFonster;
class chpListbox;

// The event table's handlers: in-place cell editing (a click on an editable
// cell opens an editor; a committed text is written into the selected
// element, which is re-sized, laid out, shown and recorded as one undo step),
// the barrier-type pop-up, the striped painting, the keys Backspace and
// Return, the double-click, the context menu and Copy.
//
// One instance per document window, made by install(); it installs its
// delegate and event filters on the window's table.
class EventTableHandlers : public QObject {
    Q_OBJECT
public:
    // Makes the handlers of `window` (owned by the window) and sets up its table.
    static EventTableHandlers* install(HandelseFonster& window);

    // ---- Cell editing ------------------------------------------------------
    // A click on a cell after its row was selected: opens the editor on an
    // editable cell (not column 0, not a column headed " ") and returns true;
    // returns false for the table's ordinary handling.
    bool huvudtabellen_CellClick(int row, int column);
    // Makes the cell editable and opens the in-place editor on it; on a
    // barrier's type column also pops up the barrier types.
    void RedigeraDennaCell(int row, int column);
    // A committed edit: writes the text, fits the element's size, lays out,
    // refills the table, sets the scroll values and records one undo state.
    void huvudtabellen_CellAction(int row, int column, const QString& text);
    // Writes `text` into the field column `column` stands for in the selected
    // element. Returns false when nothing was written (no selection, or a
    // column without a field).
    bool SetElementData(int row, int column, const QString& text);

    // The clipboard's text (when it holds text) replaces the text of the
    // open cell editor; the edit is committed when the editor closes.
    // Nothing happens without an open editor.
    void PasteITabellen();

    // ---- Table events ------------------------------------------------------
    // Sets the table's row height.
    void huvudtabellen_Open();
    // Backspace deletes and Return edits the selected element; true when the
    // key was handled. Keys are handled only while a row is selected.
    bool huvudtabellen_KeyDown(int key);
    // Fills the context menu with the window's command actions: Copy, Paste
    // (only with text on the clipboard), a separator, Clear.
    bool huvudtabellen_ConstructContextualMenu(QMenu& menu);
    // Opens the editor of the selected element; beeps with none.
    void huvudtabellen_DoubleClick();
    // The Copy command while the table has the focus (bound to its action).
    bool EditCopy_Action();

    EventTableDelegate* delegate() const { return delegate_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit EventTableHandlers(HandelseFonster& window);
    chpListbox& table() const;
    void showContextMenu(const QPoint& position);
    // Pops up the three barrier types; the chosen name, or empty when dismissed.
    QString chooseBarrierType();
    // Paints the stripes and rules of the empty row places below the last row.
    void paintEmptyRowPlaces();

    HandelseFonster& window_;
    EventTableDelegate* delegate_ = nullptr;
};

} // namespace orlev
