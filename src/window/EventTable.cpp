#include "window/EventTable.h"

#include "document/AnalysisDocument.h"
#include "editing/DocumentSession.h"
#include "model/QUORObjekt.h"
#include "platform/GuardedCall.h"
#include "window/EventTableColumns.h"
#include "window/chpListbox.h"

#include <QEvent>
#include <QSignalBlocker>

#include <utility>

namespace orlev {

namespace {

// The table a refill writes its changes into. Cells are written with the
// model's signals held back, and each block of written cells is told in one
// change: a cell told on its own costs more than writing it, and an insert
// above renumbers every row below.
class TableWriter : public EventTableRows::ShownRows::Table {
public:
    explicit TableWriter(chpListbox& table) : table_(table) {}
    ~TableWriter() { tell(); }
    TableWriter(const TableWriter&) = delete;
    TableWriter& operator=(const TableWriter&) = delete;

    void insertRows(int row, int count) override
    {
        tell();
        table_.model()->insertRows(row, count);
    }
    void removeRows(int row, int count) override
    {
        tell();
        table_.model()->removeRows(row, count);
    }
    void writeCell(int row, int column, const QString& text) override
    {
        if (column >= table_.columnCount())
            return;
        // A block grows along its one row or down its one column.
        const bool alongRow = top_ == bottom_ && row == top_ && column == right_ + 1;
        const bool downColumn = left_ == right_ && column == left_ && row == bottom_ + 1;
        if (top_ < 0 || !(alongRow || downColumn)) {
            tell();
            top_ = bottom_ = row;
            left_ = right_ = column;
        } else {
            bottom_ = row;
            right_ = column;
        }
        const QSignalBlocker quiet(table_.model());
        table_.setCellText(row, column, text);
    }

private:
    // Tells the block written since the last time.
    void tell()
    {
        if (top_ < 0)
            return;
        QAbstractItemModel* model = table_.model();
        emit model->dataChanged(model->index(top_, left_), model->index(bottom_, right_));
        top_ = -1;
    }

    chpListbox& table_;
    int top_ = -1;
    int bottom_ = -1;
    int left_ = -1;
    int right_ = -1;
};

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
            [this](const QModelIndex&, int first, int last) { shown_.columnsRemoved(first, last); });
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
    if (shown_.count() != table_.rowCount()) {
        table_.setRowCount(0);
        shown_.clear();
    }
    {
        TableWriter writer(table_);
        shown_.refill(document_, table_.columnCount(), writer);
    }
    pending_ = false;
    table_.setSelectedRow(rowOf(document_.valtElement()));
    filling_ = false;

    showSelectionHeadings();
    table_.setColumnWidthsText(document_.DokumentParametrar.kolumnVidder());
    table_.setUpdatesEnabled(true);
    emit refilled();
}

QUORObjekt* EventTable::GetDetta(int row) const
{
    // Rows waiting for their refill may list elements that are gone.
    if (pending_)
        return nullptr;
    return shown_.element(row);
}

int EventTable::rowOf(const QUORObjekt* element) const
{
    return shown_.rowOf(element);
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
