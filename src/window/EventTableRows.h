#pragma once

#include "model/ColumnValues.h"
#include "model/TranslatedIdentifiers.h"
#include "window/EventTableColumns.h"

#include <QHash>
#include <QList>
#include <QString>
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

// The plain text members a row's cells can show, one place each.
enum TextSlot : int { TitleText, DescriptionText, Title2Text, Description2Text, ExpectedText, RealText,
                      FactorText, TextSlotCount };

// What a row shows, taken from its element when the table was brought up to
// date: the element's own texts, shared with it (a record costs a few
// pointers, never a copy of a text), whatever the number of columns. Cells
// are read from the record, never through the element, which may be gone
// before the table hears of it.
struct RowRecord {
    QUORObjekt* element = nullptr; // names the row's element; never read through
    Kind kind = Event;
    QString idnr;                  // the stored identifier
    std::array<QString, TextSlotCount> texts;
    int barrierType = 0;
    ColumnValues values;           // an event's column values

    // Shows the same texts: the identifier too when `withIdentifier`.
    bool showsSame(const RowRecord& other, bool withIdentifier) const;
};

// One entry per row in document order, into `rows` (emptied first): each
// event, then its text boxes, its deviation, its barrier and its causes with
// their sub-causes depth first.
void sources(const AnalysisDocument& doc, std::vector<RowSource>& rows);

// Reads rows' cells. Everything a cell shows besides its element's own
// fields (each kind's fields, the translated kind letters, the barrier type
// names) is looked up once, when the reader is made: per row it would cost
// most of a refill.
class RowReader {
public:
    explicit RowReader(const AnalysisDocument& doc);

    // Same texts for the same record: everything a row shows besides its
    // element's own fields is alike.
    bool readsAlike(const RowReader& other) const;

    // What `row` shows, as a record.
    RowRecord record(const RowSource& row) const;
    // True when `record` was taken from `row`'s element and the element still
    // holds the very texts the record shares: the row reads as it did,
    // found without reading a text.
    bool isCurrent(const RowRecord& record, const RowSource& row) const;

    // The number of cells a row of `kind` holds: the identifier, then one
    // per field of its kind.
    int cellCount(Kind kind) const { return static_cast<int>(fields_[kind].size()) + 1; }
    // Cell 0: the display identifier, after three blanks for an attached
    // element.
    QString identifier(const RowRecord& row) const;
    // Cell `column` of `row`; empty beyond its kind's cells. Each cell is
    // read from its field, so a tab or the record separator inside a title,
    // description or factor stays in its cell instead of shifting or
    // splitting.
    QString cellText(const RowRecord& row, int column) const;
    // All cells of `row`.
    QStringList cells(const RowRecord& row) const;

    // The columns (1 on) of a row of `kind` that show a text member, and
    // which; at most a few, however many columns the table has.
    struct TextColumn {
        int column = 0;
        EventTableColumns::Field field = EventTableColumns::Field::None;
        TextSlot slot = TitleText;
    };
    const QList<TextColumn>& textColumns(Kind kind) const { return textColumns_[kind]; }
    // The column of a row of `kind` that shows the barrier type, or -1.
    int barrierTypeColumn(Kind kind) const { return barrierTypeColumns_[kind]; }
    // The columns of an event row that show the value under `key`.
    QList<int> valueColumns(const QString& key) const { return valueColumns_.values(key); }

private:
    const QString& barrierName(int type) const;

    TranslatedIdentifiers identifiers_;
    QString indent_;
    std::array<QString, 4> barrierNames_;
    std::array<QList<EventTableColumns::CellField>, KindCount> fields_;
    std::array<QList<TextColumn>, KindCount> textColumns_;
    std::array<int, KindCount> barrierTypeColumns_{};
    QMultiHash<QString, int> valueColumns_;
};

// One row per element in the order of sources(), each with the cells its
// kind has, read afresh from the document.
QList<EventTableRow> build(const AnalysisDocument& doc);

} // namespace EventTableRows
} // namespace orlev
