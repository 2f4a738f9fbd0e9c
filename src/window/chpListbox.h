#pragma once

#include <QStringList>
#include <QTableView>

namespace orlev {

class EventTableModel;

// The document window's event table: a view of its rows (EventTableModel),
// one row per element, plain text cells, one selected row or none, a heading
// row whose presses never sort, and user-resizable columns. Cells are never
// edited on their own: in-place editing is started explicitly through an
// item delegate installed by the window (setItemDelegate), which then
// commits through the window.
class chpListbox : public QTableView {
    Q_OBJECT
public:
    explicit chpListbox(QWidget* parent = nullptr);

    // The rows and headings the table shows.
    EventTableModel& rows() const { return *rows_; }
    int rowCount() const;
    int columnCount() const;
    // Columns are added or removed at the end.
    void setColumnCount(int count);

    // The selected row, or -1 for none.
    int selectedRow() const;
    // Selects `row`, or no row for -1 (or any row outside the table).
    void setSelectedRow(int row);

    // The text of a cell; empty outside the table.
    QString cellText(int row, int column) const;

    // Headings of the columns from the first; a heading for a column at or
    // beyond the column count is not shown.
    void setHeadings(const QStringList& headings);
    QString heading(int column) const;

    // Column widths as a text of pixel widths separated by commas ("80, 180").
    QString columnWidthsText() const;
    // Applies such a text to the columns in order. Blanks are allowed around
    // the numbers; entries that are not a positive whole number, and entries
    // beyond the last column, leave the width as it is.
    void setColumnWidthsText(const QString& widths);
    // The widths such a text gives, one per entry in order: 0 for an entry
    // that is not a positive whole number.
    static QList<int> widthsIn(const QString& widths);
    // Applies widths to the columns in order, within the size range; a width
    // of 0 and widths beyond the last column leave the column as it is.
    void setColumnWidths(const QList<int>& widths);

    // Opens the in-place editor on a cell of the table; nothing happens
    // outside it. The cell is editable only while its editor is open.
    void editCell(int row, int column);
    // True while a cell's in-place editor is open.
    bool isEditingCell() const { return state() == QAbstractItemView::EditingState; }
    // Ends an in-place edit in progress, committing its text; nothing happens
    // when no cell is being edited.
    void endCellEdit();
    // Scrolls the table so the cell is in sight, sideways too.
    void showCell(int row, int column);

    // Bringing a cell into sight moves the table up or down only: rows are
    // selected whole, so the columns stay where the user scrolled them,
    // whichever row is selected and however. Only a move along the row
    // (Left, Right, Home, End) and showCell move it sideways.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // The table has no search by typing: text typed while no cell editor is
    // open selects nothing and changes nothing; it beeps.
    void keyboardSearch(const QString& search) override;

signals:
    // The selected row changed: by a click, by the keyboard or by the program.
    // A change of the selected cells within the same row is not told.
    void selectedRowChanged();
    // A cell was clicked.
    void cellClicked(int row, int column);
    // Tab (step 1) or Shift+Tab (step -1) ended the in-place edit of a cell
    // in `column`, its text committed. The table opens no other cell itself:
    // the commit may have filled it again.
    void cellEditTabbed(int column, int step);

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A key that moves the cursor (Up, Down, the page keys, Ctrl+Home ...)
    // reaches the table while a cell is being edited only when the editor
    // had no use for it: the edit ends first, its text committed into the row
    // it was typed in, and the move starts from that row, as after a click
    // on another row.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    EventTableModel* rows_ = nullptr;
    bool quiet_ = false;
    int toldRow_ = -1;
    // A scroll may move the table sideways (see scrollTo).
    bool sideways_ = false;
};

} // namespace orlev
