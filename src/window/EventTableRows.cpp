/*
 * Turns the document into event-table rows. sources flattens the element tree into a list of row
 * sources in document order. RowReader works out each kind's column layout once, records the texts
 * each element shows, and reads cell text back from those records. isCurrent checks a record
 * against its element by data address alone. build uses a fresh reader to produce every row's
 * cells at once.
 */
#include "window/EventTableRows.h"

#include "core/BarrierTypes.h"
#include "document/AnalysisDocument.h"
#include "document/TableColumnWidths.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"

#include <utility>

namespace orlev {
namespace EventTableRows {

namespace {

using EventTableColumns::CellField;
using EventTableColumns::Field;

// Depth first: each cause comes before its own sub-causes.
void appendCause(Orsak& cause, std::vector<RowSource>& rows)
{
    rows.push_back({&cause, Cause});
    for (const auto& subCause : cause.Orsaker)
        appendCause(*subCause, rows);
}

// An event's attached rows follow it in a fixed order: text boxes, the deviation if present, the
// barrier if present, then the causes.
void appendEvent(Handelse& event, std::vector<RowSource>& rows)
{
    rows.push_back({&event, Event});
    for (const auto& textBox : event.Fritexter)
        rows.push_back({textBox.get(), TextBox});
    if (event.HarAvvikelse())
        rows.push_back({event.Avvikelsen.get(), Deviation});
    if (event.HarBarriar())
        rows.push_back({event.Barriaren.get(), Barrier});
    for (const auto& cause : event.Orsaker)
        appendCause(*cause, rows);
}

// Where a plain text field is kept in a record; -1 for a field that is no
// plain text member.
int slotOf(Field field)
{
    // Title and RealTitle share one slot, as do Description and RealDescription. BarrierType and
    // EventValue are kept in their own record members instead of a slot.
    switch (field) {
    case Field::Title:
    case Field::RealTitle:
        return TitleText;
    case Field::Description:
    case Field::RealDescription:
        return DescriptionText;
    case Field::ExpectedTitle:
        return Title2Text;
    case Field::ExpectedDescription:
        return Description2Text;
    case Field::ExpectedOutcome:
        return ExpectedText;
    case Field::RealOutcome:
        return RealText;
    case Field::Factor:
        return FactorText;
    case Field::BarrierType:
    case Field::EventValue:
    case Field::None:
        break;
    }
    return -1;
}

const QString& emptyText()
{
    // A function-local static lets memberText return a reference for a missing field without
    // creating a temporary.
    static const QString empty;
    return empty;
}

// The text member `field` of an element of `kind`; empty for a field the
// element lacks.
const QString& memberText(const QUORObjekt& element, Kind kind, Field field)
{
    // The kind is known, so the element is what its kind says.
    const auto* deviation = kind == Deviation ? static_cast<const Avvikelse*>(&element) : nullptr;
    const auto* cause = kind == Cause ? static_cast<const Orsak*>(&element) : nullptr;
    const QString* text = EventTableColumns::textField(element, deviation, cause, field);
    return text ? *text : emptyText();
}

// The same text in the same place.
bool sameData(const QString& a, const QString& b)
{
    // Compares addresses only, never characters. Equal texts kept in different places read as
    // different here, so isCurrent then reports the record as not current.
    return a.size() == b.size() && a.constData() == b.constData();
}

} // namespace

bool RowRecord::showsSame(const RowRecord& other, bool withIdentifier) const
{
    // Calling with withIdentifier false lets rows still match after their identifiers have been
    // renumbered.
    return kind == other.kind && barrierType == other.barrierType && texts == other.texts
           && values == other.values && (!withIdentifier || idnr == other.idnr);
}

void sources(const AnalysisDocument& doc, std::vector<RowSource>& rows)
{
    // Clearing instead of replacing keeps the vector's capacity between refills.
    rows.clear();
    for (const auto& event : doc.Handelserna)
        appendEvent(*event, rows);
}

RowReader::RowReader(const AnalysisDocument& doc)
    : indent_(EventTableColumns::attachedIndent()),
      barrierNames_{BarrierTypeToText(BarrierFunctional), BarrierTypeToText(BarrierBroken),
                    BarrierTypeToText(BarrierLacking), BarrierTypeToText(-1)}
{
    // An event row has three fixed fields plus one per shown value column, so two shown value
    // columns give 5. Every other kind has a fixed count.
    const int eventColumns = 3 + static_cast<int>(TableColumnWidths::shownValueColumns(doc).size());
    const std::array<std::pair<const char*, int>, KindCount> kinds{
        {{"H", eventColumns}, {"T", 3}, {"A", 7}, {"B", 4}, {"O", 4}}};
    for (int kind = 0; kind < KindCount; ++kind) {
        fields_[kind] = EventTableColumns::fieldsOf(doc, QString::fromLatin1(kinds[kind].first), kinds[kind].second);
        // Stays -1 for a kind whose fields include no barrier type.
        barrierTypeColumns_[kind] = -1;
        // Columns count from 1 because column 0 is the identifier, so the field for a column is at
        // column - 1.
        for (int column = 1; column <= fields_[kind].size(); ++column) {
            const CellField& field = fields_[kind].at(column - 1);
            // A multi-hash, because the same value key may be shown in several columns.
            if (field.field == Field::BarrierType)
                barrierTypeColumns_[kind] = column;
            else if (field.field == Field::EventValue)
                valueColumns_.insert(field.key, column);
            else if (const int slot = slotOf(field.field); slot >= 0)
                textColumns_[kind].append({column, field.field, static_cast<TextSlot>(slot)});
        }
    }
}

bool RowReader::readsAlike(const RowReader& other) const
{
    return fields_ == other.fields_ && barrierNames_ == other.barrierNames_ && indent_ == other.indent_
           && identifiers_ == other.identifiers_;
}

RowRecord RowReader::record(const RowSource& row) const
{
    RowRecord record;
    record.element = row.element;
    record.kind = row.kind;
    const QUORObjekt& element = *row.element;
    record.idnr = element.IDNRStr;
    // Only the slots used by this kind's text columns are filled; the other slots stay empty.
    for (const TextColumn& text : textColumns_[row.kind])
        record.texts[text.slot] = memberText(element, row.kind, text.field);
    if (row.kind == Barrier)
        record.barrierType = element.typ;
    if (row.kind == Event)
        record.values = static_cast<const Handelse&>(element).Kolumner;
    return record;
}

bool RowReader::isCurrent(const RowRecord& record, const RowSource& row) const
{
    // Any difference of element or kind means the record was taken from something else.
    if (record.element != row.element || record.kind != row.kind)
        return false;
    const QUORObjekt& element = *row.element;
    if (!sameData(record.idnr, element.IDNRStr))
        return false;
    for (const TextColumn& text : textColumns_[row.kind])
        if (!sameData(record.texts[text.slot], memberText(element, row.kind, text.field)))
            return false;
    if (row.kind == Barrier && record.barrierType != element.typ)
        return false;
    // Values the record shares compare by address.
    return row.kind != Event || record.values == static_cast<const Handelse&>(element).Kolumner;
}

QString RowReader::identifier(const RowRecord& row) const
{
    // Non-event rows get the indent in front of their translated identifier.
    return identifiers_.translate(row.idnr, row.kind == Event ? QString() : indent_);
}

const QString& RowReader::barrierName(int type) const
{
    // The type is used directly as an index into the names, in the order the constructor stores
    // them. Any other type, for example 7, falls back to the fourth name.
    return type >= BarrierFunctional && type <= BarrierLacking ? barrierNames_[type] : barrierNames_[3];
}

QString RowReader::cellText(const RowRecord& row, int column) const
{
    // Column 0 is answered before the range check, since it is not one of the kind's fields.
    if (column == 0)
        return identifier(row);
    const QList<CellField>& fields = fields_[row.kind];
    // Column fields.size() is still valid, because it maps to the last field.
    if (column < 0 || column > fields.size())
        return {};
    const CellField& field = fields.at(column - 1);
    switch (field.field) {
    case Field::BarrierType:
        return barrierName(row.barrierType);
    case Field::EventValue:
        return row.values.value(field.key);
    default:
        break;
    }
    const int slot = slotOf(field.field);
    return slot < 0 ? QString() : row.texts[static_cast<size_t>(slot)];
}

QStringList RowReader::cells(const RowRecord& row) const
{
    const int count = cellCount(row.kind);
    QStringList cells;
    cells.reserve(count);
    for (int column = 0; column < count; ++column)
        cells.append(cellText(row, column));
    return cells;
}

QList<EventTableRow> build(const AnalysisDocument& doc)
{
    // A new reader is made for every call, so nothing is reused from an earlier build.
    const RowReader reader(doc);
    std::vector<RowSource> wanted;
    sources(doc, wanted);
    QList<EventTableRow> rows;
    for (const RowSource& source : wanted)
        rows.append({source.element, reader.cells(reader.record(source))});
    return rows;
}

} // namespace EventTableRows
} // namespace orlev
