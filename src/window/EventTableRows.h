#pragma once

#include "model/TranslatedIdentifiers.h"
#include "window/EventTableColumns.h"

#include <QList>
#include <QStringList>

#include <array>
#include <vector>

namespace orlev {

class AnalysisDocument;
class QUORObjekt;

// One row of the event table: the element it shows and its cell texts.
struct EventTableRow {
    QUORObjekt* element = nullptr;
    QStringList cells;

    bool operator==(const EventTableRow& other) const
    {
        return element == other.element && cells == other.cells;
    }
};

// The rows of the event table, built from the document alone.
namespace EventTableRows {

// The kinds of element a row shows; each kind has its own cells.
enum Kind : int { Event, TextBox, Deviation, Barrier, Cause, KindCount };

// An element that has a row, and its kind.
struct RowSource {
    QUORObjekt* element = nullptr;
    Kind kind = Event;
};

// One entry per row in document order, into `rows` (emptied first): each
// event, then its text boxes, its deviation, its barrier and its causes with
// their sub-causes depth first.
void sources(const AnalysisDocument& doc, std::vector<RowSource>& rows);

// Reads rows' cells. Everything a cell shows besides its element's own
// fields (each kind's fields, the translated kind letters, the barrier type
// names) is looked up once, when the reader is made: per row it cost most
// of a refill.
class RowReader {
public:
    explicit RowReader(const AnalysisDocument& doc);

    // Same texts for the same element: everything a row shows besides its
    // element's own fields is alike.
    bool readsAlike(const RowReader& other) const;

    // The number of cells a row of `kind` holds: the identifier, then one
    // per field of its kind.
    int cellCount(Kind kind) const { return static_cast<int>(fields_[kind].size()) + 1; }
    // Cell 0: the display identifier, after three blanks for an attached
    // element.
    QString identifier(const RowSource& row) const;
    // Cell `column` (1 on) of `row`. A text the element or the reader holds
    // comes as it is, sharing its data (so an unchanged field compares by
    // address); an event's column value is copied into `scratch`.
    const QString& cellText(const RowSource& row, int column, QString& scratch) const;
    // Whether cell `column` of a row of `kind` shows an event column value.
    bool showsValue(Kind kind, int column) const
    {
        return fields_[kind].at(column - 1).field == EventTableColumns::Field::EventValue;
    }
    // All cells of `row`. Each cell is read from its field, so a tab or the
    // record separator inside a title, description or factor stays in its
    // cell instead of shifting or splitting.
    QStringList cells(const RowSource& row) const;

private:
    const QString& barrierName(int type) const;

    TranslatedIdentifiers identifiers_;
    QString indent_;
    std::array<QString, 4> barrierNames_;
    std::array<QList<EventTableColumns::CellField>, KindCount> fields_;
};

// One row per element in the order of sources(). A row holds only the cells
// its element fills.
QList<EventTableRow> build(const AnalysisDocument& doc);

} // namespace EventTableRows
} // namespace orlev
