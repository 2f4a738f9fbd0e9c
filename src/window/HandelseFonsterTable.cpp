// The event table of the document window: headings, filling, selection.
#include "window/HandelseFonster.h"

#include "document/AnalysisDocument.h"
#include "editing/DocumentSession.h"
#include "model/QUORObjekt.h"
#include "platform/Platform.h"
#include "window/EventTableColumns.h"
#include "window/EventTableRows.h"
#include "window/chpListbox.h"

namespace orlev {

// The column count comes from the document, and the letter picks whose headings are shown; "H" is
// the letter used whenever no element is selected.
void HandelseFonster::SetKolumnNamnen(const QString& kindLetter)
{
    huvudtabellen_->setColumnCount(EventTableColumns::columnCount(*document_));
    huvudtabellen_->setHeadings(EventTableColumns::headingsFor(*document_, kindLetter));
}

void HandelseFonster::showSelectionHeadings()
{
    // The document's selection is only trusted while the table has a row selected; with no row
    // selected the "H" headings are shown.
    const QUORObjekt* selected = huvudtabellen_->selectedRow() >= 0 ? document_->valtElement() : nullptr;
    SetKolumnNamnen(selected ? selected->GetElementType() : QStringLiteral("H"));
}

int HandelseFonster::CheckKolumnAntal() const
{
    return EventTableColumns::CheckKolumnAntal(*document_);
}

void HandelseFonster::InitKolumnVidder()
{
    // Default widths are written into the document's settings, not to the table; FyllTabellen
    // hands them to the table only after the rows are rebuilt.
    document_->DokumentParametrar.setText(SettingKey::kolumnVidder,
                                          EventTableColumns::defaultWidthsText(*document_));
    showSelectionHeadings();
}

void HandelseFonster::FyllTabellen()
{
    chpListbox& table = *huvudtabellen_;
    // Rebuilt out of sight: no repaint, and no selection handling for the
    // rows going and coming (the document keeps its selection), until the
    // selected row is shown again at the end.
    table.setUpdatesEnabled(false);
    // While set, huvudtabellen_Change returns at once, so clearing and refilling rows never
    // changes the document's selection.
    filling_ = true;
    // An empty table has no widths of its own, so defaults are written; otherwise the widths
    // currently shown are saved to the document before the rows go, and are put back after
    // filling.
    if (table.rowCount() == 0)
        InitKolumnVidder();
    else
        document_->DokumentParametrar.setText(SettingKey::kolumnVidder, table.columnWidthsText());
    table.clearSelection();
    table.setRowCount(0);

    // Column 0 of each built row holds the identifier that GetDetta reads back to find the row's
    // element.
    const QList<QStringList> rows = EventTableRows::build(*document_);
    table.setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        const QStringList& cells = rows.at(row);
        for (int column = 0; column < cells.size(); ++column)
            table.setCellText(row, column, cells.at(column));
    }
    // Cleared before the selection is restored, so any change that setSelectedRow raises is
    // handled as usual.
    filling_ = false;

    SetTabellSelection();
    table.setColumnWidthsText(document_->DokumentParametrar.kolumnVidder());
    table.setUpdatesEnabled(true);
}

// Returns nullptr for a row out of range or an identifier that finds no element; a beep marks an
// identifier whose kind is not known, and the element is still returned.
QUORObjekt* HandelseFonster::GetDetta(int row)
{
    if (row < 0 || row >= huvudtabellen_->rowCount())
        return nullptr;
    bool unknownKind = false;
    QUORObjekt* element =
        EventTableRows::elementForIdentifier(*document_, huvudtabellen_->cellText(row, 0), &unknownKind);
    if (unknownKind)
        Platform::instance().beep();
    return element;
}

void HandelseFonster::SetTabellSelection()
{
    const QUORObjekt* selected = document_->valtElement();
    int selectedRow = -1;
    // Rows are matched by element pointer; the search stays at -1 when nothing is selected or the
    // selected element has no row.
    for (int row = 0; selected && row < huvudtabellen_->rowCount(); ++row) {
        if (GetDetta(row) == selected) {
            selectedRow = row;
            break;
        }
    }
    // A selected element that is not in the table leaves the table's selection as it is; no
    // document selection clears it.
    if (selectedRow >= 0 || !selected)
        huvudtabellen_->setSelectedRow(selectedRow);
    // A selection that stays as it was raises no change: the headings may
    // still be those of an element that has left the table.
    if (huvudtabellen_->selectedRow() < 0)
        SetKolumnNamnen(QStringLiteral("H"));
}

void HandelseFonster::NastaElement()
{
    // Wraps through "no selection": with 3 rows, row 2 goes to -1, and -1 goes to 0.
    int next = huvudtabellen_->selectedRow() + 1;
    if (next >= huvudtabellen_->rowCount())
        next = -1;
    huvudtabellen_->setSelectedRow(next);
    repaintPicture();
}

void HandelseFonster::ForegaendeElement()
{
    int previous = huvudtabellen_->selectedRow() - 1;
    // The reverse wrap: with 3 rows, row 0 goes to -1, and -1 gives -2, which becomes row 2.
    if (previous < -1)
        previous = huvudtabellen_->rowCount() - 1;
    huvudtabellen_->setSelectedRow(previous);
    repaintPicture();
}

void HandelseFonster::huvudtabellen_Change()
{
    if (filling_)
        return;
    const int row = huvudtabellen_->selectedRow();
    QUORObjekt* element = row >= 0 ? GetDetta(row) : nullptr;
    // The table's selection drives the document's, through the session; the picture is repainted
    // only while the table is shown.
    session_->select(element);
    SetKolumnNamnen(element ? element->GetElementType() : QStringLiteral("H"));
    if (!huvudtabellen_->isHidden())
        repaintPicture();
}

} // namespace orlev
