#pragma once

#include <QList>
#include <QStringList>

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

// One row per element in document order: each event, then its text boxes,
// its deviation, its barrier and its causes with their sub-causes depth
// first. Column 0 is the display identifier, after three blanks for an
// attached element. A row holds only the cells its element fills.
// Headings, fields and translated letters are looked up once per call.
QList<EventTableRow> build(const AnalysisDocument& doc);

} // namespace EventTableRows
} // namespace orlev
