#include "window/EventTableRows.h"

#include "core/BarrierTypes.h"
#include "document/AnalysisDocument.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "model/TranslatedIdentifiers.h"
#include "window/EventTableColumns.h"

#include <array>

namespace orlev {
namespace EventTableRows {

namespace {

using EventTableColumns::CellField;
using EventTableColumns::Field;

enum Kind { Event, TextBox, Deviation, Barrier, Cause, KindCount };

// What one build needs that does not depend on the row: each kind's cell
// fields, the translated kind letters and the barrier type names. Looking
// them up per row was most of the cost of a refill.
class RowReader {
public:
    explicit RowReader(const AnalysisDocument& doc)
        : barrierNames_{BarrierTypeToText(BarrierFunctional), BarrierTypeToText(BarrierBroken),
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

    EventTableRow row(QUORObjekt& element, Kind kind) const
    {
        EventTableRow row{&element,
                          {identifiers_.translate(element.IDNRStr, kind == Event ? QString() : indent_)}};
        row.cells.reserve(fields_[kind].size() + 1);
        for (const CellField& field : fields_[kind])
            row.cells.append(field.field == Field::BarrierType ? barrierName(element.typ)
                                                                : EventTableColumns::readField(element, field));
        return row;
    }

private:
    const QString& barrierName(int type) const
    {
        return type >= BarrierFunctional && type <= BarrierLacking ? barrierNames_[type] : barrierNames_[3];
    }

    TranslatedIdentifiers identifiers_;
    const QString indent_ = EventTableColumns::attachedIndent();
    std::array<QString, 4> barrierNames_;
    std::array<QList<CellField>, KindCount> fields_;
};

// A cause's row, then the rows of its sub-causes, depth first. Each cell is
// read from its field, so a tab or the record separator inside a title,
// description or factor stays in its cell instead of shifting or splitting.
void appendCauseRows(const RowReader& reader, Orsak& cause, QList<EventTableRow>& rows)
{
    rows.append(reader.row(cause, Cause));
    for (const auto& subCause : cause.Orsaker)
        appendCauseRows(reader, *subCause, rows);
}

} // namespace

QList<EventTableRow> build(const AnalysisDocument& doc)
{
    const RowReader reader(doc);
    QList<EventTableRow> rows;
    for (const auto& event : doc.Handelserna) {
        rows.append(reader.row(*event, Event));
        for (const auto& textBox : event->Fritexter)
            rows.append(reader.row(*textBox, TextBox));
        if (event->HarAvvikelse())
            rows.append(reader.row(*event->Avvikelsen, Deviation));
        if (event->HarBarriar())
            rows.append(reader.row(*event->Barriaren, Barrier));
        for (const auto& cause : event->Orsaker)
            appendCauseRows(reader, *cause, rows);
    }
    return rows;
}

} // namespace EventTableRows
} // namespace orlev
