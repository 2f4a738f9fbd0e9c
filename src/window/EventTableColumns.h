#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace orlev {

class AnalysisDocument;
class Avvikelse;
class Orsak;
class QUORObjekt;

// The event table's column model: what each column of a row shows for each
// kind of element and the headings per kind (the column count, the order of
// the event columns shown and the default widths are TableColumnWidths').
// Showing, editing and export all go through this one model.
namespace EventTableColumns {

// The heading of a column that has no field to edit: a single blank.
QString blankHeading();
// What stands before the identifier of every element attached to an event.
QString attachedIndent();

// The headings for rows of kind `kindLetter` ("H", "A", "B", "O", "T"; any
// other letter is taken as an event), padded with blank headings up to the
// column count. A deviation's seven headings may exceed the count.
QStringList headingsFor(const AnalysisDocument& doc, const QString& kindLetter);

// The default column-width text for the table's columns, separated by ", ".
QString defaultWidthsText(const AnalysisDocument& doc);

// The field a cell shows and edits.
enum class Field {
    None,            // nothing: a blank-headed column, or beyond the kind's fields
    Title,           // namn
    Description,     // beskrivning
    ExpectedTitle,   // a deviation's expected-outcome box (box 2): namn2
    ExpectedDescription, // beskrivning2
    ExpectedOutcome, // forvantatUtfall
    RealTitle,       // a deviation's real-outcome box (box 1): namn
    RealDescription, // beskrivning
    RealOutcome,     // verkligtUtfall
    BarrierType,     // typ, shown by its localised name
    Factor,          // a cause's faktor
    EventValue,      // an event's column value under `key`
};

struct CellField {
    Field field = Field::None;
    QString key; // for EventValue: the column's name

    bool operator==(const CellField& other) const { return field == other.field && key == other.key; }
};

// The field column `column` of a row of kind `kindLetter` stands for. Column 0
// (the identifier) and columns a kind has no field for give Field::None.
CellField fieldAt(const AnalysisDocument& doc, const QString& kindLetter, int column);
// The fields of columns 1 to `count` - 1 of a row of kind `kindLetter`, in
// order: one pass, however many event columns there are.
QList<CellField> fieldsOf(const AnalysisDocument& doc, const QString& kindLetter, int count);

// The text member a plain text field of `element` reads and writes, or none
// (a field the element lacks, or one that is no plain text: the barrier type
// and event column values). `deviation` and `cause` are `element` itself
// when it is one, else null: a caller that knows the element's kind saves
// finding it out per cell.
const QString* textField(const QUORObjekt& element, const Avvikelse* deviation, const Orsak* cause, Field field);
// Writes a committed cell text into `element`. A barrier type is read back
// from its name; Field::None, and a field the element's kind does not have,
// write nothing. Returns whether anything was written.
bool writeField(QUORObjekt& element, const CellField& field, const QString& text);

} // namespace EventTableColumns
} // namespace orlev
