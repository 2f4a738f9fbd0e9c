#include "window/EventTableShownRows.h"

#include "model/Handelse.h"
#include "model/QUORObjekt.h"

#include <algorithm>

namespace orlev {
namespace EventTableRows {

namespace {

// The same text held in the same place. A cell keeps a share of the text it
// was written from, so that place cannot have been reused for another text.
bool sameData(const QString& a, const QString& b)
{
    return a.size() == b.size() && a.constData() == b.constData();
}

bool sameText(const QString& a, const QString& b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

const ColumnValues& valuesOf(const RowSource& source)
{
    return static_cast<const Handelse&>(*source.element).Kolumner;
}

} // namespace

ShownRows::ShownRows() = default;
ShownRows::~ShownRows() = default;

QUORObjekt* ShownRows::element(int row) const
{
    return row >= 0 && row < count() ? rows_[static_cast<size_t>(row)].element : nullptr;
}

int ShownRows::rowOf(const QUORObjekt* element) const
{
    if (!element)
        return -1;
    const auto found = std::find_if(rows_.cbegin(), rows_.cend(),
                                    [element](const Row& row) { return row.element == element; });
    return found == rows_.cend() ? -1 : static_cast<int>(found - rows_.cbegin());
}

void ShownRows::clear()
{
    rows_.clear();
    cells_.clear();
    reader_.reset();
    columns_ = -1;
}

void ShownRows::columnsRemoved(int first, int last)
{
    for (size_t index = 0; index < rows_.size(); ++index) {
        Row& row = rows_[index];
        if (row.count <= first)
            continue;
        QString* cells = cellsOf(index);
        const int removed = std::min(last + 1, row.count) - first;
        std::move(cells + first + removed, cells + row.count, cells + first);
        std::fill(cells + row.count - removed, cells + row.count, QString());
        row.count -= removed;
    }
    // Rows now hold fewer cells than their reader reads.
    columns_ = -1;
}

void ShownRows::setStride(int stride)
{
    std::vector<QString> cells(rows_.size() * static_cast<size_t>(stride));
    for (size_t index = 0; index < rows_.size(); ++index) {
        Row& row = rows_[index];
        row.count = std::min(row.count, stride);
        std::move(cellsOf(index), cellsOf(index) + row.count, cells.begin() + index * static_cast<size_t>(stride));
    }
    cells_ = std::move(cells);
    stride_ = stride;
}

void ShownRows::refill(const AnalysisDocument& doc, int columns, Table& table)
{
    columns = std::max(columns, 0);
    auto reader = std::make_unique<RowReader>(doc);
    const bool alike = reader_ && columns == columns_ && reader_->readsAlike(*reader);
    // A reader alike to the last one is kept: the barrier type names the
    // cells share stay the same texts in the same place.
    if (!alike)
        reader_ = std::move(reader);
    columns_ = columns;
    if (stride_ != columns)
        setStride(columns);
    sources(doc, wanted_);
    align(alike ? reader_.get() : nullptr, columns, table);
    // The elements lie scattered in memory: each is asked for a few rows
    // ahead of its turn, so its fields are at hand when compared.
    constexpr size_t ahead = 8;
    for (size_t index = 0; index < wanted_.size(); ++index) {
#if defined(__GNUC__)
        if (index + ahead < wanted_.size()) {
            const QUORObjekt* next = wanted_[index + ahead].element;
            __builtin_prefetch(&next->namn);
            __builtin_prefetch(&next->IDNRStr);
        }
#endif
        refreshRow(index, wanted_[index], *reader_, alike, columns, table);
    }
}

void ShownRows::align(const RowReader* reader, int columns, Table& table)
{
    // The rows before the first difference and after the last one stay
    // where they are; those between are rewritten in place, and the rows
    // gained or lost are added or taken there. A row "stays" when it shows
    // the same element, or the same texts (an undo brings new elements);
    // after the difference, the identifiers may have moved on.
    const auto showsSame = [&](size_t index, const RowSource& source, bool withIdentifier) {
        const Row& row = rows_[index];
        if (row.element == source.element)
            return true;
        if (!reader || row.count == 0 || row.kind != source.kind
            || row.count != std::min(reader->cellCount(source.kind), columns))
            return false;
        if (withIdentifier && !sameText(row.idnr, source.element->IDNRStr))
            return false;
        const QString* cells = cellsOf(index);
        QString scratch;
        for (int column = 1; column < row.count; ++column)
            if (!sameText(cells[column], reader->cellText(source, column, scratch)))
                return false;
        return true;
    };
    const size_t oldCount = rows_.size();
    const size_t newCount = wanted_.size();
    const size_t common = std::min(oldCount, newCount);
    size_t head = 0;
    while (head < common && showsSame(head, wanted_[head], true))
        ++head;
    size_t tail = 0;
    while (tail < common - head && showsSame(oldCount - 1 - tail, wanted_[newCount - 1 - tail], false))
        ++tail;
    const size_t place = head + std::min(oldCount - head - tail, newCount - head - tail);
    const auto stride = static_cast<size_t>(stride_);
    if (newCount > oldCount) {
        const size_t added = newCount - oldCount;
        table.insertRows(static_cast<int>(place), static_cast<int>(added));
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(place), added, Row());
        cells_.insert(cells_.begin() + static_cast<std::ptrdiff_t>(place * stride), added * stride, QString());
    } else if (oldCount > newCount) {
        const size_t taken = oldCount - newCount;
        table.removeRows(static_cast<int>(place), static_cast<int>(taken));
        const auto from = static_cast<std::ptrdiff_t>(place);
        rows_.erase(rows_.begin() + from, rows_.begin() + from + static_cast<std::ptrdiff_t>(taken));
        cells_.erase(cells_.begin() + from * static_cast<std::ptrdiff_t>(stride),
                     cells_.begin() + (from + static_cast<std::ptrdiff_t>(taken)) * static_cast<std::ptrdiff_t>(stride));
    }
}

void ShownRows::refreshRow(size_t index, const RowSource& source, const RowReader& reader, bool alike, int columns,
                           Table& table)
{
    Row& row = rows_[index];
    const int count = std::min(reader.cellCount(source.kind), columns);
    if (!alike || row.count == 0 || row.kind != source.kind || row.count != count) {
        rewriteRow(index, source, reader, columns, table);
        return;
    }
    row.element = source.element;
    QString* cells = cellsOf(index);
    const int tableRow = static_cast<int>(index);
    // Each cell takes a share of the document's own text once it compared
    // equal, so that next time it compares by address alone.
    const QString& idnr = source.element->IDNRStr;
    if (!sameData(idnr, row.idnr)) {
        if (idnr != row.idnr) {
            QString identifier = reader.identifier(source);
            if (!sameText(identifier, cells[0])) {
                table.writeCell(tableRow, 0, identifier);
                cells[0] = std::move(identifier);
            }
        }
        row.idnr = idnr;
    }
    // An event's values as its cells were read from them: its value cells
    // are as they were.
    bool valuesKept = false;
    if (source.kind == Event) {
        const ColumnValues& values = valuesOf(source);
        valuesKept = values == row.values;
        row.values = values;
    }
    QString scratch;
    for (int column = 1; column < count; ++column) {
        if (valuesKept && reader.showsValue(source.kind, column))
            continue;
        const QString& text = reader.cellText(source, column, scratch);
        QString& shown = cells[column];
        if (sameData(text, shown))
            continue;
        if (text != shown)
            table.writeCell(tableRow, column, text);
        shown = text;
    }
}

void ShownRows::rewriteRow(size_t index, const RowSource& source, const RowReader& reader, int columns, Table& table)
{
    Row& row = rows_[index];
    QStringList cells = reader.cells(source);
    if (cells.size() > columns)
        cells.resize(columns);
    // Cells the row held beyond its new ones are emptied.
    QString* shown = cellsOf(index);
    const int count = std::max(static_cast<int>(cells.size()), row.count);
    for (int column = 0; column < count; ++column) {
        const QString text = column < cells.size() ? cells.at(column) : QString();
        if (column >= row.count || !sameText(shown[column], text))
            table.writeCell(static_cast<int>(index), column, text);
        shown[column] = text;
    }
    row.element = source.element;
    row.kind = source.kind;
    row.count = static_cast<int>(cells.size());
    row.idnr = source.element->IDNRStr;
    row.values = source.kind == Event ? valuesOf(source) : ColumnValues();
}

} // namespace EventTableRows
} // namespace orlev
