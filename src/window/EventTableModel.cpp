/*
 * Keeps the event table's rows as one RowRecord per shown element, and reads cell texts through a
 * RowReader made from the document at each refill; data() asks the reader for each cell. refill
 * first brings the row count in line with the document's sources by inserting or removing one
 * block of rows. It then re-records only the rows the reader does not find current, and signals
 * just the cells that changed. Headings and the column count are kept apart from the rows. clear
 * drops both the rows and the reader, so every cell reads empty until the next refill.
 */
#include "window/EventTableModel.h"

#include "model/QUORObjekt.h"
#include "window/EventTableRowChanges.h"

#include <algorithm>

namespace orlev {

using EventTableRows::RowRecord;

EventTableModel::EventTableModel(QObject* parent) : QAbstractTableModel(parent) {}

EventTableModel::~EventTableModel() = default;

int EventTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: no index has children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int EventTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns_;
}

QVariant EventTableModel::data(const QModelIndex& index, int role) const
{
    // The edit role gives the shown text too, so an opened editor starts from it.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return cellText(index.row(), index.column());
}

QVariant EventTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headings_.size())
        return headings_.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags EventTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Only the single index held in editable_ can be edited; every other cell is just selectable.
    if (index == editable_)
        flags |= Qt::ItemIsEditable;
    return flags;
}

void EventTableModel::setColumnCount(int count)
{
    count = std::max(count, 0);
    // columns_ changes between the begin and end calls, so views see the new count when the change
    // ends; added columns have no heading, and heading() gives empty text for them.
    if (count > columns_) {
        beginInsertColumns(QModelIndex(), columns_, count - 1);
        columns_ = count;
        endInsertColumns();
    } else if (count < columns_) {
        beginRemoveColumns(QModelIndex(), count, columns_ - 1);
        columns_ = count;
        // The headings of removed columns are dropped with them.
        if (headings_.size() > count)
            headings_.resize(count);
        endRemoveColumns();
    }
}

void EventTableModel::setHeadings(const QStringList& headings)
{
    // Columns beyond the given headings keep theirs.
    QStringList shown = headings.mid(0, columns_);
    if (shown.size() < headings_.size())
        shown += headings_.mid(shown.size());
    if (shown == headings_)
        return;
    headings_ = shown;
    if (columns_ > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

QString EventTableModel::heading(int column) const
{
    return column >= 0 && column < headings_.size() ? headings_.at(column) : QString();
}

QString EventTableModel::cellText(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns_ || !reader_)
        return {};
    return reader_->cellText(rows_[static_cast<size_t>(row)], column);
}

void EventTableModel::refill(const AnalysisDocument& doc)
{
    auto reader = std::make_unique<EventTableRows::RowReader>(doc);
    // Rows recorded by a reader that reads otherwise are all recorded and
    // read anew.
    const bool alike = reader_ && reader_->readsAlike(*reader);
    reader_ = std::move(reader);
    EventTableRows::sources(doc, sources_);

    // The rows gained or lost come and go first, so that each row then
    // stands where its element's is: inserted rows are empty until recorded.
    const EventTableRows::RowAlignment alignment = EventTableRows::align(rows_, sources_, *reader_);
    // Only one of inserted and removed is acted on. Example: place 4 with two inserted gives two
    // empty records at rows 4 and 5, which the loop below then fills in.
    const int place = alignment.place;
    const auto at = rows_.begin() + place;
    if (alignment.inserted > 0) {
        beginInsertRows(QModelIndex(), place, place + alignment.inserted - 1);
        rows_.insert(at, static_cast<size_t>(alignment.inserted), RowRecord());
        endInsertRows();
    } else if (alignment.removed > 0) {
        beginRemoveRows(QModelIndex(), place, place + alignment.removed - 1);
        rows_.erase(at, at + alignment.removed);
        endRemoveRows();
    }

    EventTableRows::ChangedCells changed;
    // The elements lie scattered in memory: each is asked for a few rows
    // ahead of its turn, so its fields are at hand when compared.
    constexpr size_t ahead = 8;
    for (size_t row = 0; row < sources_.size(); ++row) {
#if defined(__GNUC__)
        if (row + ahead < sources_.size()) {
            const QUORObjekt* next = sources_[row + ahead].element;
            __builtin_prefetch(&next->namn);
            __builtin_prefetch(&next->IDNRStr);
        }
#endif
        RowRecord& shown = rows_[row];
        // Rows the reader finds current are kept without being recorded again.
        if (alike && reader_->isCurrent(shown, sources_[row]))
            continue;
        // The old record is compared before being overwritten: its columns that differ from the
        // new record's become changed cells, unless the row was just inserted and still has a null
        // element.
        RowRecord now = reader_->record(sources_[row]);
        // An inserted row is told by its insertion.
        if (alike && shown.element)
            changed.add(static_cast<int>(row), EventTableRows::changedColumns(shown, now, *reader_, columns_));
        shown = std::move(now);
    }

    // A new way of reading signals the whole table rather than single cells.
    if (!alike && !rows_.empty() && columns_ > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columns_ - 1));
    // The changed cells are signalled block by block, one signal per block.
    for (const EventTableRows::CellBlock& block : changed.blocks())
        emit dataChanged(index(block.top, block.left), index(block.bottom, block.right));
}

void EventTableModel::clear()
{
    beginResetModel();
    rows_.clear();
    reader_.reset();
    endResetModel();
}

QUORObjekt* EventTableModel::element(int row) const
{
    // A row out of range gives null.
    return row >= 0 && row < rowCount() ? rows_[static_cast<size_t>(row)].element : nullptr;
}

int EventTableModel::rowOf(const QUORObjekt* element) const
{
    if (!element)
        return -1;
    // A linear search gives the first row holding the element, or -1 when none does.
    const auto found = std::find_if(rows_.cbegin(), rows_.cend(),
                                    [element](const RowRecord& row) { return row.element == element; });
    return found == rows_.cend() ? -1 : static_cast<int>(found - rows_.cbegin());
}

} // namespace orlev
