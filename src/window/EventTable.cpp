#include "window/EventTable.h"

#include "document/AnalysisDocument.h"
#include "document/TableColumnWidths.h"
#include "editing/DocumentSession.h"
#include "model/QUORObjekt.h"
#include "window/EventTableColumns.h"
#include "window/EventTableModel.h"
#include "window/chpListbox.h"

#include <QEvent>
#include <QHeaderView>
#include <QScopedValueRollback>

#include <utility>

namespace orlev {

EventTable::EventTable(chpListbox& table, DocumentSession& session, QObject* parent)
    : QObject(parent), table_(table), session_(session), document_(session.document())
{
    connect(&session_, &DocumentSession::changed, this, [this](const ChangeTail& tail) {
        // A document read again shows the events' headings until a row is chosen.
        if (tail.wholeDocument)
            SetKolumnNamnen(QStringLiteral("H"));
        if (tail.refillTable)
            refillWhenShown();
    });
    connect(&session_, &DocumentSession::selectionChanged, this, [this] { SetTabellSelection(); });
    connect(&table_, &chpListbox::selectedRowChanged, this,
            [this] { session_.runGuarded([this] { huvudtabellen_Change(); }); });
    // A column edge the user dragged: the document holds the new width at once.
    connect(table_.horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (!settingWidths_)
            storeShownWidths();
    });
    table_.installEventFilter(this);
}

void EventTable::SetKolumnNamnen(const QString& kindLetter)
{
    {
        // Columns come and go (for a moment even while a document is read)
        // without touching the stored widths: the refill that follows shows
        // them again.
        const QScopedValueRollback<bool> fromSettings(settingWidths_, true);
        table_.setColumnCount(TableColumnWidths::columnCount(document_));
    }
    table_.setHeadings(EventTableColumns::headingsFor(document_, kindLetter));
}

void EventTable::showSelectionHeadings()
{
    const QUORObjekt* selected = table_.selectedRow() >= 0 ? document_.valtElement() : nullptr;
    SetKolumnNamnen(selected ? selected->GetElementType() : QStringLiteral("H"));
}

void EventTable::InitKolumnVidder()
{
    document_.DokumentParametrar.setText(SettingKey::kolumnVidder,
                                         EventTableColumns::defaultWidthsText(document_));
    showSelectionHeadings();
    showStoredWidths();
}

void EventTable::showStoredWidths()
{
    QList<int> widths = chpListbox::widthsIn(document_.DokumentParametrar.kolumnVidder());
    widths.resize(table_.columnCount());
    for (int column = 0; column < widths.size(); ++column) {
        if (widths.at(column) <= 0)
            widths[column] = TableColumnWidths::defaultWidth(column);
    }
    const QScopedValueRollback<bool> fromSettings(settingWidths_, true);
    table_.setColumnWidths(widths);
}

void EventTable::storeShownWidths()
{
    QString widths = table_.columnWidthsText();
    const QStringList stored = document_.DokumentParametrar.kolumnVidder().split(QLatin1Char(','));
    for (qsizetype entry = table_.columnCount(); entry < stored.size(); ++entry)
        widths += QStringLiteral(", ") + stored.at(entry).trimmed();
    document_.DokumentParametrar.setText(SettingKey::kolumnVidder, widths);
}

void EventTable::refillWhenShown()
{
    if (holds_ > 0) {
        heldRefill_ = true;
    } else if (table_.isHidden()) {
        // The rows wait; the widths a read brought are shown at once.
        showStoredWidths();
        pending_ = true;
    } else {
        FyllTabellen();
    }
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
    // No selection handling for rows going and coming (the document keeps
    // its selection) until the selected row is shown again at the end. The
    // model tells the view which rows and cells changed, so only those are
    // painted again: turning the view's updates off and on would repaint
    // every row shown after each change.
    filling_ = true;
    table_.rows().refill(document_);
    pending_ = false;
    table_.setSelectedRow(rowOf(document_.valtElement()));
    filling_ = false;

    showSelectionHeadings();
    showStoredWidths();
    emit refilled();
}

QUORObjekt* EventTable::GetDetta(int row) const
{
    // Rows waiting for their refill may list elements that are gone.
    if (pending_)
        return nullptr;
    return table_.rows().element(row);
}

int EventTable::rowOf(const QUORObjekt* element) const
{
    return table_.rows().rowOf(element);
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
        session_.runGuarded([this] { FyllTabellen(); });
    return QObject::eventFilter(watched, event);
}

} // namespace orlev
