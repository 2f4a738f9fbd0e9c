#pragma once

#include "window/EventTableRows.h"

#include <QAbstractTableModel>
#include <QPersistentModelIndex>
#include <QStringList>

#include <memory>
#include <vector>

namespace orlev {

class AnalysisDocument;
class QUORObjekt;

// The event table's rows, served to its view from a record per row of what
// the document held at the last refill. A cell's text is read from its row's
// record when the view asks for it, so the table costs what is shown: no
// text is kept per cell, whatever the number of columns.
//
// A refill compares the rows as they were with the document's rows now and
// tells the views only what changed: rows inserted or removed where the two
// first differ, and blocks of cells that read differently; a change of what
// every row shows (the columns, the language's short forms) tells every cell.
class EventTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit EventTableModel(QObject* parent = nullptr);
    ~EventTableModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Every cell is selectable; only the cell whose in-place editor is open
    // is editable.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The column count: columns added or removed at the end.
    void setColumnCount(int count);
    // Headings of the columns from the first; a heading for a column at or
    // beyond the column count is not kept.
    void setHeadings(const QStringList& headings);
    // The heading of `column`; empty for a column without one.
    QString heading(int column) const;
    // The text of a cell; empty outside the table and beyond its row's cells.
    QString cellText(int row, int column) const;

    // Brings the rows to the rows of `doc`.
    void refill(const AnalysisDocument& doc);
    // Forgets every row (the next refill inserts them all).
    void clear();

    // The element row `row` was refilled from; none outside the rows.
    QUORObjekt* element(int row) const;
    // The row showing `element`, or -1.
    int rowOf(const QUORObjekt* element) const;

    // The one cell that is editable, while its in-place editor is open; an
    // invalid index for none.
    void setEditableCell(const QModelIndex& cell) { editable_ = cell; }
    QModelIndex editableCell() const { return editable_; }

private:
    std::vector<EventTableRows::RowRecord> rows_;
    // The reader the rows were recorded with: it reads their cells.
    std::unique_ptr<EventTableRows::RowReader> reader_;
    // The document's rows, kept to save allocating them anew.
    std::vector<EventTableRows::RowSource> sources_;
    int columns_ = 0;
    QStringList headings_;
    QPersistentModelIndex editable_;
};

} // namespace orlev
