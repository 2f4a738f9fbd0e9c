#pragma once

#include "model/ColumnValues.h"
#include "window/EventTableRows.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace orlev {

class AnalysisDocument;
class QUORObjekt;

namespace EventTableRows {

// What each row of the event table shows, as the last refill wrote it, and
// the smallest set of changes that brings the table to the document as it
// is now. A refill costs one pass over the rows: a cell is compared with
// the field it shows, by address while the field still holds the text the
// cell was written from; only cells that differ are written. A row's
// identifier is translated again only when its stored form changed.
class ShownRows {
public:
    // Where the changes go.
    class Table {
    public:
        virtual void insertRows(int row, int count) = 0;
        virtual void removeRows(int row, int count) = 0;
        virtual void writeCell(int row, int column, const QString& text) = 0;

    protected:
        ~Table() = default;
    };

    ShownRows();
    ~ShownRows();
    ShownRows(const ShownRows&) = delete;
    ShownRows& operator=(const ShownRows&) = delete;

    // Brings `table`, which has `columns` columns and shows what these rows
    // record, to the rows of `doc`.
    void refill(const AnalysisDocument& doc, int columns, Table& table);

    int count() const { return static_cast<int>(rows_.size()); }
    // The element row `row` shows; none outside the rows.
    QUORObjekt* element(int row) const;
    // The row showing `element`, or -1.
    int rowOf(const QUORObjekt* element) const;
    // The table was emptied: nothing is shown.
    void clear();
    // Columns `first` to `last` were taken from the table with their cells.
    void columnsRemoved(int first, int last);

private:
    // A row's state; its cells are kept apart, `stride_` to a row, so that
    // a pass over the rows reads memory in order.
    struct Row {
        QUORObjekt* element = nullptr; // never read through: it may be gone
        QString idnr;                  // the stored identifier cell 0 was made from
        ColumnValues values;           // an event's values its cells were read from
        Kind kind = Event;
        int count = 0;                 // cells written; none for a row no refill wrote
    };

    QString* cellsOf(size_t row) { return cells_.data() + row * static_cast<size_t>(stride_); }
    // Lays the cells out `stride` to a row, keeping as many of each row's
    // cells as fit.
    void setStride(int stride);
    // Inserts or removes rows where the shown and wanted rows first differ.
    void align(const RowReader* reader, int columns, Table& table);
    // Writes the cells of row `index` that differ from `source`'s; `alike`:
    // the row was written with a reader alike to `reader` at `columns`.
    void refreshRow(size_t index, const RowSource& source, const RowReader& reader, bool alike, int columns,
                    Table& table);
    void rewriteRow(size_t index, const RowSource& source, const RowReader& reader, int columns, Table& table);

    std::vector<Row> rows_;
    std::vector<QString> cells_;
    int stride_ = 0;
    // The rows the document has now, kept to save allocating them anew.
    std::vector<RowSource> wanted_;
    // The reader and column count the rows were written with.
    std::unique_ptr<RowReader> reader_;
    int columns_ = -1;
};

} // namespace EventTableRows
} // namespace orlev
