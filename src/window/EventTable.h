#pragma once

#include "window/EventTableShownRows.h"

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
// A refill works in place: it keeps which element each row shows and what
// each cell holds, so a change costs one pass over the rows and touches only
// the cells that differ. While the table is hidden a refill waits until it is
// shown.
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
    int CheckKolumnAntal() const;
    // The default column widths, into the document's settings.
    void InitKolumnVidder();

    // ---- Rows ------------------------------------------------------------------
    // Refills the table now, shown or not, and selects the selected element's row.
    void FyllTabellen();
    // Refills the table now when it is shown, or else when it is next shown.
    void refillWhenShown();
    // True while a refill waits for the table to be shown.
    bool refillPending() const { return pending_; }
    // Runs a waiting refill now (for readers of the cells, such as the export).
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
    // The column widths into the document's settings, as a fill takes them.
    void takeColumnWidths();
    int rowOf(const QUORObjekt* element) const;

    chpListbox& table_;
    DocumentSession& session_;
    AnalysisDocument& document_;
    // Which element each row shows, and the texts its cells hold.
    EventTableRows::ShownRows shown_;
    bool filling_ = false;
    bool pending_ = false;
    int holds_ = 0;
    bool heldRefill_ = false;
};

} // namespace orlev
