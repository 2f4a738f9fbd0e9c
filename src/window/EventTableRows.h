#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace orlev {

class AnalysisDocument;
class QUORObjekt;

// The rows of the event table, built from the document alone, and the way
// back from a row's identifier cell to its element.
namespace EventTableRows {

// One row per element in document order: each event, then its text boxes,
// its deviation, its barrier and its causes with their sub-causes depth
// first. Column 0 is the display identifier, after three blanks for an
// attached element. A row holds only the cells its element fills.
QList<QStringList> build(const AnalysisDocument& doc);

// The element whose row has `identifierCell` in column 0, or none. When the
// identifier carries a kind letter that is none of the five, `unknownKind`
// is set (the caller sounds the beep).
QUORObjekt* elementForIdentifier(const AnalysisDocument& doc, const QString& identifierCell,
                                 bool* unknownKind = nullptr);

} // namespace EventTableRows
} // namespace orlev
