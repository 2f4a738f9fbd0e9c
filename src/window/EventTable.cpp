#include "window/EventTable.h"

#include "document/AnalysisDocument.h"
#include "editing/DocumentSession.h"
#include "model/QUORObjekt.h"
#include "storage/EventFingerprints.h"
#include "window/EventTableColumns.h"
#include "window/GuardedCall.h"
#include "window/chpListbox.h"

#include <QEvent>

#include <algorithm>
#include <utility>

namespace orlev {

namespace {

// The cells a table with `columns` columns shows of `cells`.
QStringList shownPart(const QStringList& cells, int columns)
{
    return cells.size() > columns ? cells.mid(0, columns) : cells;
}

// Cells read from an unchanged field share the text the table holds: most
// comparisons end at the first test.
bool sameText(const QString& a, const QString& b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

// Two rows' cells from `firstColumn` on. From column 1, the identifier is
// left out: after an event is inserted or removed, the rows below it keep
// their texts but not their numbers.
bool sameCells(const QStringList& a, const QStringList& b, int firstColumn = 0)
{
    if (a.size() != b.size())
        return false;
    for (int column = firstColumn; column < a.size(); ++column)
        if (!sameText(a.at(column), b.at(column)))
            return false;
    return true;
}

} // namespace

EventTable::EventTable(chpListbox& table, DocumentSession& session, QObject* parent)
    : QObject(parent), table_(table), session_(session), document_(session.document())
{
    connect(&session_, &DocumentSession::changed, this, [this](const ChangeTail& tail) {
        if (tail.refillTable)
            refillWhenShown();
    });
    connect(&session_, &DocumentSession::selectionChanged, this, [this] { SetTabellSelection(); });
    connect(&table_, &chpListbox::selectedRowChanged, this,
            [this] { runGuarded(table_.window(), [this] { huvudtabellen_Change(); }); });
    // Columns taken away take their cells with them.
    connect(table_.model(), &QAbstractItemModel::columnsRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                for (QStringList& cells : shown_)
                    if (cells.size() > first)
                        cells.remove(first, std::min<qsizetype>(last + 1, cells.size()) - first);
            });
    table_.installEventFilter(this);
}

void EventTable::SetKolumnNamnen(const QString& kindLetter)
{
    table_.setColumnCount(EventTableColumns::columnCount(document_));
    table_.setHeadings(EventTableColumns::headingsFor(document_, kindLetter));
}

void EventTable::showSelectionHeadings()
{
    const QUORObjekt* selected = table_.selectedRow() >= 0 ? document_.valtElement() : nullptr;
    SetKolumnNamnen(selected ? selected->GetElementType() : QStringLiteral("H"));
}

int EventTable::CheckKolumnAntal() const
{
    return EventTableColumns::CheckKolumnAntal(document_);
}

void EventTable::InitKolumnVidder()
{
    document_.DokumentParametrar.setText(SettingKey::kolumnVidder,
                                         EventTableColumns::defaultWidthsText(document_));
    showSelectionHeadings();
}

void EventTable::refillWhenShown()
{
    if (holds_ > 0) {
        heldRefill_ = true;
    } else if (table_.isHidden()) {
        // The widths are document settings a save writes: they follow at once.
        takeColumnWidths();
        table_.setColumnWidthsText(document_.DokumentParametrar.kolumnVidder());
        pending_ = true;
    } else {
        FyllTabellen();
    }
}

void EventTable::takeColumnWidths()
{
    // An empty table starts from the default widths; a filled one keeps the
    // widths its columns were dragged to.
    if (table_.rowCount() == 0)
        InitKolumnVidder();
    else
        document_.DokumentParametrar.setText(SettingKey::kolumnVidder, table_.columnWidthsText());
}

void EventTable::bringUpToDate()
{
    if (pending_)
        FyllTabellen();
}

EventTable::RefillHold::RefillHold(EventTable& table) : table_(table)
{
    ++table_.holds_;
}

EventTable::RefillHold::~RefillHold()
{
    if (--table_.holds_ == 0 && std::exchange(table_.heldRefill_, false))
        table_.refillWhenShown();
}

void EventTable::FyllTabellen()
{
    // Out of sight: no repaint, and no selection handling for rows going and
    // coming (the document keeps its selection), until the selected row is
    // shown again at the end.
    table_.setUpdatesEnabled(false);
    filling_ = true;
    takeColumnWidths();
    // Anything but this table's own record of its rows (rows added or taken
    // by someone else) starts the table afresh, every text read again.
    if (shown_.size() != table_.rowCount() || elements_.size() != shown_.size()) {
        table_.setRowCount(0);
        shown_.clear();
        elements_.clear();
        rowCache_.clear();
    }
    applyRows(rowCache_.build(document_, eventFingerprints(document_)));
    pending_ = false;
    table_.setSelectedRow(rowOf(document_.valtElement()));
    filling_ = false;

    showSelectionHeadings();
    table_.setColumnWidthsText(document_.DokumentParametrar.kolumnVidder());
    table_.setUpdatesEnabled(true);
    emit refilled();
}

void EventTable::applyRows(QList<EventTableRow> rows)
{
    const int columns = table_.columnCount();
    alignRows(rows, columns);
    for (int row = 0; row < rows.size(); ++row) {
        elements_[row] = rows.at(row).element;
        writeCells(row, shownPart(rows.at(row).cells, columns));
    }
}

void EventTable::alignRows(const QList<EventTableRow>& rows, int columns)
{
    // The rows before the first difference and after the last one stay
    // where they are; those between are rewritten in place, and the rows
    // gained or lost are added or taken there. A row "stays" when it shows
    // the same element, or the same texts (an undo brings new elements).
    const int oldCount = static_cast<int>(shown_.size());
    const int newCount = static_cast<int>(rows.size());
    const int common = std::min(oldCount, newCount);
    int head = 0;
    while (head < common
           && (elements_.at(head) == rows.at(head).element
               || sameCells(shown_.at(head), shownPart(rows.at(head).cells, columns))))
        ++head;
    int tail = 0;
    while (tail < common - head) {
        const int oldRow = oldCount - 1 - tail;
        const EventTableRow& newRow = rows.at(newCount - 1 - tail);
        if (elements_.at(oldRow) != newRow.element
            && !sameCells(shown_.at(oldRow), shownPart(newRow.cells, columns), 1))
            break;
        ++tail;
    }
    const int place = head + std::min(oldCount - head - tail, newCount - head - tail);
    if (newCount > oldCount) {
        const int added = newCount - oldCount;
        table_.model()->insertRows(place, added);
        shown_.insert(place, added, QStringList());
        elements_.insert(place, added, nullptr);
    } else if (oldCount > newCount) {
        const int taken = oldCount - newCount;
        table_.model()->removeRows(place, taken);
        shown_.remove(place, taken);
        elements_.remove(place, taken);
    }
}

void EventTable::writeCells(int row, const QStringList& cells)
{
    QStringList& shown = shown_[row];
    if (sameCells(shown, cells))
        return;
    const int count = static_cast<int>(std::max(shown.size(), cells.size()));
    for (int column = 0; column < count; ++column) {
        const QString text = column < cells.size() ? cells.at(column) : QString();
        if (column >= shown.size() || !sameText(shown.at(column), text))
            table_.setCellText(row, column, text);
    }
    shown = cells;
}

QUORObjekt* EventTable::GetDetta(int row) const
{
    // Rows waiting for their refill may list elements that are gone.
    if (pending_)
        return nullptr;
    return row >= 0 && row < elements_.size() ? elements_.at(row) : nullptr;
}

int EventTable::rowOf(const QUORObjekt* element) const
{
    if (!element)
        return -1;
    return static_cast<int>(elements_.indexOf(element));
}

void EventTable::SetTabellSelection()
{
    // A table waiting for its refill may list elements that are gone; the
    // refill selects the row.
    if (pending_)
        return;
    const QUORObjekt* selected = document_.valtElement();
    const int selectedRow = rowOf(selected);
    if (selectedRow >= 0 || !selected)
        table_.setSelectedRow(selectedRow);
    // A selection that stays as it was raises no change: the headings may
    // still be those of an element that has left the table.
    if (table_.selectedRow() < 0)
        SetKolumnNamnen(QStringLiteral("H"));
}

void EventTable::NastaElement()
{
    bringUpToDate();
    int next = table_.selectedRow() + 1;
    if (next >= table_.rowCount())
        next = -1;
    table_.setSelectedRow(next);
    emit selectionShown();
}

void EventTable::ForegaendeElement()
{
    bringUpToDate();
    int previous = table_.selectedRow() - 1;
    if (previous < -1)
        previous = table_.rowCount() - 1;
    table_.setSelectedRow(previous);
    emit selectionShown();
}

void EventTable::huvudtabellen_Change()
{
    if (filling_)
        return;
    const int row = table_.selectedRow();
    QUORObjekt* element = GetDetta(row);
    session_.select(element);
    SetKolumnNamnen(element ? element->GetElementType() : QStringLiteral("H"));
    if (!table_.isHidden())
        emit selectionShown();
}

bool EventTable::eventFilter(QObject* watched, QEvent* event)
{
    // A refill that waited for the table runs as it is shown.
    if (watched == &table_ && event->type() == QEvent::ShowToParent && pending_)
        runGuarded(table_.window(), [this] { FyllTabellen(); });
    return QObject::eventFilter(watched, event);
}

} // namespace orlev
