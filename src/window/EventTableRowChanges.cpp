/*
 * Works out what changed between the rows shown and the document's rows now. align finds the
 * unchanged head and tail, which gives the one place where rows are inserted or removed.
 * changedColumns narrows one row's difference to a span of columns. ChangedCells merges the spans
 * of consecutive rows into rectangular blocks.
 */
#include "window/EventTableRowChanges.h"

#include <algorithm>

namespace orlev::EventTableRows {

namespace {

// The same text, found by address first: a record shares its element's texts,
// so a text nobody changed is the very same data.
bool sameText(const QString& a, const QString& b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

void addColumns(ColumnSpan& span, const QList<int>& columns)
{
    for (int column : columns)
        span.add(column);
}

void addChangedValues(const ColumnValues& before, const ColumnValues& after, const RowReader& reader,
                      ColumnSpan& span)
{
    // Equal values skip the walk over keys. The first loop catches keys whose text changed or that
    // were added. The second catches keys held only before, and counts them only when their old
    // value was not empty.
    if (before == after)
        return;
    for (int i = 0; i < after.count(); ++i) {
        const QString key = after.keyAt(i);
        if (!sameText(before.value(key), after.valueAt(i)))
            addColumns(span, reader.valueColumns(key));
    }
    for (int i = 0; i < before.count(); ++i) {
        const QString key = before.keyAt(i);
        if (!after.contains(key) && !before.valueAt(i).isEmpty())
            addColumns(span, reader.valueColumns(key));
    }
}

} // namespace

void ColumnSpan::add(int column)
{
    left = std::min(left, column);
    right = std::max(right, column);
}

RowAlignment align(const std::vector<RowRecord>& shown, const std::vector<RowSource>& wanted,
                   const RowReader& reader)
{
    const auto stays = [&](size_t shownIndex, size_t wantedIndex, bool withIdentifier) {
        const RowRecord& row = shown[shownIndex];
        const RowSource& source = wanted[wantedIndex];
        // The same element pointer counts as staying without reading it; a different element stays
        // only if its fresh record shows the same texts.
        return row.element == source.element || row.showsSame(reader.record(source), withIdentifier);
    };
    const size_t oldCount = shown.size();
    const size_t newCount = wanted.size();
    const size_t common = std::min(oldCount, newCount);
    size_t head = 0;
    // The head is matched with identifiers, so a row whose identifier changed ends the head there.
    while (head < common && stays(head, head, true))
        ++head;
    size_t tail = 0;
    // The tail is bounded by common - head, so it never reuses rows already counted in the head.
    // It ignores identifiers, because rows after an insertion or removal may have been renumbered.
    while (tail < common - head && stays(oldCount - 1 - tail, newCount - 1 - tail, false))
        ++tail;
    RowAlignment alignment;
    // Example: 5 rows shown, 6 wanted, head 2, tail 3. Then place = 2 + min(0, 1) = 2 and inserted
    // = 1, so the new row goes in at index 2.
    alignment.place = static_cast<int>(head + std::min(oldCount - head - tail, newCount - head - tail));
    if (newCount > oldCount)
        alignment.inserted = static_cast<int>(newCount - oldCount);
    else
        alignment.removed = static_cast<int>(oldCount - newCount);
    return alignment;
}

ColumnSpan changedColumns(const RowRecord& before, const RowRecord& after, const RowReader& reader,
                          int columns)
{
    ColumnSpan span;
    // A change of kind changes which fields the row shows, so every column from 0 to the last is
    // marked.
    if (before.kind != after.kind) {
        span.add(0);
        span.add(columns - 1);
    } else {
        if (!sameText(before.idnr, after.idnr))
            span.add(0);
        for (const RowReader::TextColumn& text : reader.textColumns(after.kind)) {
            const auto slot = static_cast<size_t>(text.slot);
            if (!sameText(before.texts[slot], after.texts[slot]))
                span.add(text.column);
        }
        const int typeColumn = reader.barrierTypeColumn(after.kind);
        if (typeColumn >= 0 && before.barrierType != after.barrierType)
            span.add(typeColumn);
        if (after.kind == Event)
            addChangedValues(before.values, after.values, reader, span);
    }
    // Clamps the span to the table's columns; an empty span keeps right at -1 and stays empty.
    span.right = std::min(span.right, columns - 1);
    return span;
}

void ChangedCells::add(int row, const ColumnSpan& span)
{
    if (span.isEmpty())
        return;
    if (!blocks_.isEmpty()) {
        CellBlock& last = blocks_.back();
        // Merges only when this row directly follows the last block and spans the same columns.
        // For example, rows 4 and 5 that both span columns 2–3 become one block covering rows 4–5.
        if (last.bottom == row - 1 && last.left == span.left && last.right == span.right) {
            last.bottom = row;
            return;
        }
    }
    blocks_.append({row, row, span.left, span.right});
}

} // namespace orlev::EventTableRows
