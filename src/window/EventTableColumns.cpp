/*
 * Maps the event table's columns to document data for each row kind, chosen by a kind letter: "A",
 * "B", "O", "T", and any other letter as events. headingsFor builds the heading row, padded with
 * blank headings up to TableColumnWidths::columnCount. fieldAt and fieldsOf give the Field each
 * column from 1 on edits. textField and writeField then read and write that field on an element.
 * Column 0 never maps to a field.
 */
#include "window/EventTableColumns.h"

#include "core/BarrierTypes.h"
#include "document/AnalysisDocument.h"
#include "document/TableColumnWidths.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Handelse.h"
#include "model/Orsak.h"

#include <algorithm>

namespace orlev {
namespace EventTableColumns {

namespace {

// Event headings are found by stored column position; a position beyond the document's list gives
// an empty heading.
QString eventHeading(const AnalysisDocument& doc, int index)
{
    return index < doc.HKolumnNamn.size() ? doc.HKolumnNamn.at(index) : QString();
}

// Where a deviation's cells come from, column by column. The "Expected"
// headings stand over the expected-outcome box and the "Real" headings over
// the real-outcome box, so a cell edits the box its heading names.
const Field deviationFields[] = {Field::None,          Field::ExpectedTitle,
                                 Field::ExpectedDescription, Field::ExpectedOutcome,
                                 Field::RealTitle,     Field::RealDescription,
                                 Field::RealOutcome};

} // namespace

QString blankHeading() { return QStringLiteral(" "); }
QString attachedIndent() { return QStringLiteral("   "); }

QStringList headingsFor(const AnalysisDocument& doc, const QString& kindLetter)
{
    QStringList headings;
    if (kindLetter == QLatin1String("A")) {
        headings = doc.AKolumnNamn;
    } else if (kindLetter == QLatin1String("B")) {
        headings = doc.BKolumnNamn;
    } else if (kindLetter == QLatin1String("O")) {
        headings = doc.OKolumnNamn;
    } else if (kindLetter == QLatin1String("T")) {
        // Kind "T" takes the first three event headings whatever TableColumnWidths::isShown says
        // about them.
        headings = doc.HKolumnNamn.mid(0, 3);
    } else {
        // Events: the first three positions appear only when switched on, then the shown value
        // columns in shownValueColumns order, each headed by the event heading at its stored
        // position.
        for (int j = 0; j < 3; ++j)
            if (TableColumnWidths::isShown(doc, j))
                headings.append(eventHeading(doc, j));
        for (int j : TableColumnWidths::shownValueColumns(doc))
            headings.append(eventHeading(doc, j));
    }
    // Padding only adds: three "T" headings in six columns gain three blank headings, while a list
    // longer than the column count stays as long.
    const int count = TableColumnWidths::columnCount(doc);
    while (headings.size() < count)
        headings.append(blankHeading());
    return headings;
}

QString defaultWidthsText(const AnalysisDocument& doc)
{
    // Column 0's width is written even when columnCount gives one or none, so the text is never
    // empty; three columns give "w0, w1, w2".
    QString widths = QString::number(TableColumnWidths::defaultWidth(0));
    for (int column = 1; column < TableColumnWidths::columnCount(doc); ++column)
        widths += QStringLiteral(", ") + QString::number(TableColumnWidths::defaultWidth(column));
    return widths;
}

namespace {

// The field of column `column` (1 on) of kind `kindLetter`, given the event
// value columns shown (TableColumnWidths::shownValueColumns).
CellField fieldIn(const AnalysisDocument& doc, const QString& kindLetter, int column, const QList<int>& shown)
{
    // Column 0 carries no field for any kind.
    if (column <= 0)
        return {};
    if (kindLetter == QLatin1String("A")) {
        // Deviations index deviationFields directly: column 3 is ExpectedOutcome, and column 7 and
        // beyond have no field.
        if (column < int(std::size(deviationFields)))
            return {deviationFields[column], {}};
        return {};
    }
    if (column == 1)
        return {Field::Title, {}};
    if (column == 2)
        return {Field::Description, {}};
    if (kindLetter == QLatin1String("B"))
        return column == 3 ? CellField{Field::BarrierType, {}} : CellField{};
    if (kindLetter == QLatin1String("O"))
        return column == 3 ? CellField{Field::Factor, {}} : CellField{};
    if (kindLetter == QLatin1String("T"))
        return {};
    // Value columns start at column 3: with shown {5, 7}, column 4 edits the value keyed by the
    // event heading at position 7, the key writeField stores under.
    if (column - 3 < shown.size())
        return {Field::EventValue, eventHeading(doc, shown.at(column - 3))};
    return {};
}

} // namespace

CellField fieldAt(const AnalysisDocument& doc, const QString& kindLetter, int column)
{
    // Works out the shown value columns on each call; fieldsOf works them out once for a whole
    // row.
    return fieldIn(doc, kindLetter, column, TableColumnWidths::shownValueColumns(doc));
}

QList<CellField> fieldsOf(const AnalysisDocument& doc, const QString& kindLetter, int count)
{
    const QList<int> shown = TableColumnWidths::shownValueColumns(doc);
    QList<CellField> fields;
    // Index i holds column i+1's field; a count of 0 or 1 gives an empty list.
    fields.reserve(std::max(count - 1, 0));
    for (int column = 1; column < count; ++column)
        fields.append(fieldIn(doc, kindLetter, column, shown));
    return fields;
}

const QString* textField(const QUORObjekt& element, const Avvikelse* deviation, const Orsak* cause, Field field)
{
    switch (field) {
    // The real title and description are the element's own name and description; the expected side
    // and outcomes exist only on a deviation and the factor only on a cause, so a null pointer for
    // those gives null.
    case Field::Title:
    case Field::RealTitle:
        return &element.namn;
    case Field::Description:
    case Field::RealDescription:
        return &element.beskrivning;
    case Field::ExpectedTitle:
        return deviation ? &deviation->namn2 : nullptr;
    case Field::ExpectedDescription:
        return deviation ? &deviation->beskrivning2 : nullptr;
    case Field::ExpectedOutcome:
        return deviation ? &deviation->forvantatUtfall : nullptr;
    case Field::RealOutcome:
        return deviation ? &deviation->verkligtUtfall : nullptr;
    case Field::Factor:
        return cause ? &cause->faktor : nullptr;
    case Field::BarrierType:
    // These have no text member to point at; writeField handles barrier types and event values
    // itself.
    case Field::EventValue:
    case Field::None:
        break;
    }
    return nullptr;
}

bool writeField(QUORObjekt& element, const CellField& cell, const QString& text)
{
    switch (cell.field) {
    case Field::BarrierType:
        // The type is set only on a Barriar; any other element refuses the write.
        if (!dynamic_cast<Barriar*>(&element))
            return false;
        element.typ = BarrierTypeFromText(text);
        return true;
    case Field::EventValue:
        // The value goes into the event's Kolumner under the heading fieldIn put in the cell's
        // key.
        if (auto* event = dynamic_cast<Handelse*>(&element)) {
            event->Kolumner.setValue(cell.key, text);
            return true;
        }
        return false;
    default:
        break;
    }
    // The field is a member of `element` itself, which is not const here.
    const QString* target = textField(element, dynamic_cast<const Avvikelse*>(&element),
                                      dynamic_cast<const Orsak*>(&element), cell.field);
    // Null means the field is None or the element lacks it, such as an expected title on a
    // non-deviation; nothing is written.
    if (!target)
        return false;
    *const_cast<QString*>(target) = text;
    return true;
}

} // namespace EventTableColumns
} // namespace orlev
