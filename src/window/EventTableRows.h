#pragma once

#include "document/TextChunks.h"

#include <QList>
#include <QStringList>

#include <memory>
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

// One row per element in document order: each event, then its text boxes,
// its deviation, its barrier and its causes with their sub-causes depth
// first. Column 0 is the display identifier, after three blanks for an
// attached element. A row holds only the cells its element fills.
// Headings, fields and translated letters are looked up once per call.
QList<EventTableRow> build(const AnalysisDocument& doc);

// Builds the same rows as build(), keeping from one call to the next each
// event's rows: an event whose records have the same fingerprint as at the
// last call, that still holds the same elements, keeps its rows' texts
// without reading them again. Anything else the rows show (the translated
// kind letters and barrier type names, the document's columns and their
// order) is compared as a whole; when it changed, every row is rebuilt.
class RowCache {
public:
    RowCache();
    ~RowCache();
    RowCache(const RowCache&) = delete;
    RowCache& operator=(const RowCache&) = delete;

    // `fingerprints` holds one fingerprint per event of `doc`, in order, of
    // the event's whole records; any other count rebuilds every row.
    QList<EventTableRow> build(const AnalysisDocument& doc, const std::vector<Fingerprint>& fingerprints);
    // The number of events whose rows the last build read afresh.
    int rebuiltEvents() const { return rebuilt_; }
    // Forgets every kept row.
    void clear();

private:
    struct Kept;
    std::unique_ptr<Kept> kept_;
    int rebuilt_ = 0;
};

} // namespace EventTableRows
} // namespace orlev
