#pragma once

#include "window/EventTableRows.h"

#include <QList>

#include <climits>
#include <vector>

namespace orlev::EventTableRows {

// How the rows shown become the document's rows: the rows before the first
// difference and after the last one stay where they are, those between are
// shown again in place, and the rows gained or lost are inserted or removed
// at `place`.
struct RowAlignment {
    int place = 0;
    int inserted = 0;
    int removed = 0;
};

// A row "stays" when it shows the same element, or the same texts (an undo
// brings new elements); after the difference, the identifiers may have
// moved on. Only rows whose element changed are read through `reader`.
RowAlignment align(const std::vector<RowRecord>& shown, const std::vector<RowSource>& wanted,
                   const RowReader& reader);

// The columns of a row from `left` to `right`; empty when `right` < `left`.
struct ColumnSpan {
    int left = INT_MAX;
    int right = -1;

    bool isEmpty() const { return right < left; }
    void add(int column);
};

// The columns of a row that read differently, under `reader`, from `before`
// to `after`, within the first `columns`. Both were recorded by readers
// alike to `reader`. An event's values are compared value by value only
// when they changed, and only the keys the two hold are looked at.
ColumnSpan changedColumns(const RowRecord& before, const RowRecord& after, const RowReader& reader,
                          int columns);

// Cells that read differently: rows `top` to `bottom`, columns `left` to
// `right`.
struct CellBlock {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
};

// The changed cells of rows taken in order, as blocks: each row's from its
// first to its last changed cell, and rows in a row with the same columns as
// one block.
class ChangedCells {
public:
    void add(int row, const ColumnSpan& span);
    const QList<CellBlock>& blocks() const { return blocks_; }

private:
    QList<CellBlock> blocks_;
};

} // namespace orlev::EventTableRows
