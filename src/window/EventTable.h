#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace orlev {

class AnalysisDocument;
class DocumentSession;
class QUORObjekt;
class chpListbox;

// The event table of a document window: its headings and column widths, its
// rows, and the selected row. It follows the document through the session:
// a change refills it, a new selection selects its row, and a row chosen in
// the table selects its element.
//
// A refill works in place: the table's model records what each row shows
// and tells its view only the rows and cells that differ, so a change costs
// one pass over the rows, and the view reads only the cells it shows. While
// the table is hidden a refill waits until it is shown.
//
// The column widths live in the document's setting "kolumnVidder", one entry
// per column position from the identifier on, whatever kind of row the
// headings describe; the table only shows them. A column edge the user drags
// writes the new widths there at once, so a save right after the drag keeps
// them and the next undo state records them; the drag itself is no step of
// its own. Entries for positions beyond the table's columns (a longer list
// read from a file) stay, and a column without an entry shows the default
// width. Each width belongs to its column: Preferences, Undo and Redo that
// switch columns on and off or move them take the widths along, and keep
// those of the columns they take away for when they come back
// (TableColumnWidths::WidthsFollowColumns).
class EventTable : public QObject {
    Q_OBJECT
public:
    // Shows the document of `session` in `table`, a control the window made.
    EventTable(chpListbox& table, DocumentSession& session, QObject* parent = nullptr);

    chpListbox& widget() const { return table_; }

    // ---- Headings and columns ---------------------------------------------
    // The headings of kind `kindLetter`, and the column count for them.
    void SetKolumnNamnen(const QString& kindLetter);
    // The headings of the selected row's kind, or the event headings when no
    // row is selected: the table is never shown without its headings.
    void showSelectionHeadings();
    // The default column widths, into the document's settings and the table.
    void InitKolumnVidder();

    // ---- Rows ------------------------------------------------------------------
    // Refills the table now, shown or not, and selects the selected element's row.
    void FyllTabellen();
    // Refills the table now when it is shown, or else when it is next shown.
    void refillWhenShown();
    // True while a refill waits for the table to be shown.
    bool refillPending() const { return pending_; }
    // Runs a waiting refill now (for readers of the rows, such as walking them).
    void bringUpToDate();
    // The element row `row` shows; none outside the rows, and none while a
    // refill waits.
    QUORObjekt* GetDetta(int row) const;

    // While a hold lives, refills asked for through refillWhenShown() wait,
    // and one refill runs when the last hold ends: opening a document asks
    // after reading it and again after renumbering it.
    class RefillHold {
    public:
        explicit RefillHold(EventTable& table);
        ~RefillHold();
        RefillHold(const RefillHold&) = delete;
        RefillHold& operator=(const RefillHold&) = delete;

    private:
        EventTable& table_;
    };

    // ---- Selection -------------------------------------------------------------
    // Selects the row of the selected element (none when nothing is selected;
    // an element the table does not show leaves the row as it is).
    void SetTabellSelection();
    // Walks the selection one row down or up, through "no row" at the ends.
    void NastaElement();
    void ForegaendeElement();
    // The selected row changed: its element becomes the selected one.
    void huvudtabellen_Change();

signals:
    // The table moved the selection: the picture shows it.
    void selectionShown();
    // The rows were brought up to date with the document.
    void refilled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The table shows the widths the document's settings hold.
    void showStoredWidths();
    // The widths the table shows into the document's settings, keeping the
    // entries for positions beyond its columns.
    void storeShownWidths();
    int rowOf(const QUORObjekt* element) const;

    chpListbox& table_;
    DocumentSession& session_;
    AnalysisDocument& document_;
    bool filling_ = false;
    bool pending_ = false;
    int holds_ = 0;
    bool heldRefill_ = false;
    // The table's widths are being set from the settings, not dragged.
    bool settingWidths_ = false;
};

} // namespace orlev
