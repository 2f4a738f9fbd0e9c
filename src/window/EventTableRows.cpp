#include "window/EventTableRows.h"

#include "core/BarrierTypes.h"
#include "document/AnalysisDocument.h"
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

void appendCause(Orsak& cause, std::vector<RowSource>& rows)
{
    rows.push_back({&cause, Cause});
    for (const auto& subCause : cause.Orsaker)
        appendCause(*subCause, rows);
}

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

const QString& emptyText()
{
    static const QString empty;
    return empty;
}

} // namespace

void sources(const AnalysisDocument& doc, std::vector<RowSource>& rows)
{
    rows.clear();
    for (const auto& event : doc.Handelserna)
        appendEvent(*event, rows);
}

RowReader::RowReader(const AnalysisDocument& doc)
    : indent_(EventTableColumns::attachedIndent()),
      barrierNames_{BarrierTypeToText(BarrierFunctional), BarrierTypeToText(BarrierBroken),
                    BarrierTypeToText(BarrierLacking), BarrierTypeToText(-1)}
{
    const int eventColumns = 3 + static_cast<int>(EventTableColumns::shownValueColumns(doc).size());
    const std::array<std::pair<const char*, int>, KindCount> kinds{
        {{"H", eventColumns}, {"T", 3}, {"A", 7}, {"B", 4}, {"O", 4}}};
    for (int kind = 0; kind < KindCount; ++kind) {
        const QString letter = QString::fromLatin1(kinds[kind].first);
        for (int column = 1; column < kinds[kind].second; ++column)
            fields_[kind].append(EventTableColumns::fieldAt(doc, letter, column));
    }
}

bool RowReader::readsAlike(const RowReader& other) const
{
    return fields_ == other.fields_ && barrierNames_ == other.barrierNames_ && indent_ == other.indent_
           && identifiers_ == other.identifiers_;
}

QString RowReader::identifier(const RowSource& row) const
{
    return identifiers_.translate(row.element->IDNRStr, row.kind == Event ? QString() : indent_);
}

const QString& RowReader::barrierName(int type) const
{
    return type >= BarrierFunctional && type <= BarrierLacking ? barrierNames_[type] : barrierNames_[3];
}

const QString& RowReader::cellText(const RowSource& row, int column, QString& scratch) const
{
    const CellField& field = fields_[row.kind].at(column - 1);
    const QUORObjekt& element = *row.element;
    switch (field.field) {
    case Field::BarrierType:
        return barrierName(element.typ);
    case Field::EventValue:
        // Only events have value fields.
        scratch = static_cast<const Handelse&>(element).Kolumner.value(field.key);
        return scratch;
    default:
        break;
    }
    // The kind is known, so the element is what its kind says.
    const auto* deviation = row.kind == Deviation ? static_cast<const Avvikelse*>(&element) : nullptr;
    const auto* cause = row.kind == Cause ? static_cast<const Orsak*>(&element) : nullptr;
    const QString* text = EventTableColumns::textField(element, deviation, cause, field.field);
    return text ? *text : emptyText();
}

QStringList RowReader::cells(const RowSource& row) const
{
    const int count = cellCount(row.kind);
    QStringList cells;
    cells.reserve(count);
    cells.append(identifier(row));
    QString scratch;
    for (int column = 1; column < count; ++column)
        cells.append(cellText(row, column, scratch));
    return cells;
}

QList<EventTableRow> build(const AnalysisDocument& doc)
{
    const RowReader reader(doc);
    std::vector<RowSource> wanted;
    sources(doc, wanted);
    QList<EventTableRow> rows;
    for (const RowSource& source : wanted)
        rows.append({source.element, reader.cells(source)});
    return rows;
}

} // namespace EventTableRows
} // namespace orlev
