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

#include <QHash>

#include <array>
#include <utility>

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

    // Same texts for the same element: everything a row shows besides its
    // element's own fields.
    bool readsAlike(const RowReader& other) const
    {
        return fields_ == other.fields_ && barrierNames_ == other.barrierNames_ && indent_ == other.indent_
               && identifiers_ == other.identifiers_;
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

// Calls `visit(element, kind)` for a cause, then for its sub-causes, depth
// first.
template <typename Visit>
void visitCause(Orsak& cause, const Visit& visit)
{
    visit(cause, Cause);
    for (const auto& subCause : cause.Orsaker)
        visitCause(*subCause, visit);
}

// Calls `visit(element, kind)` for each element of `event` that has a row, in
// row order: the event, its text boxes, its deviation, its barrier and its
// causes.
template <typename Visit>
void visitEvent(Handelse& event, const Visit& visit)
{
    visit(event, Event);
    for (const auto& textBox : event.Fritexter)
        visit(*textBox, TextBox);
    if (event.HarAvvikelse())
        visit(*event.Avvikelsen, Deviation);
    if (event.HarBarriar())
        visit(*event.Barriaren, Barrier);
    for (const auto& cause : event.Orsaker)
        visitCause(*cause, visit);
}

// Each cell is read from its field, so a tab or the record separator inside
// a title, description or factor stays in its cell instead of shifting or
// splitting.
void appendEventRows(const RowReader& reader, Handelse& event, QList<EventTableRow>& rows)
{
    visitEvent(event, [&](QUORObjekt& element, Kind kind) { rows.append(reader.row(element, kind)); });
}

// Whether `rows` still show the elements of `event`, in order.
bool sameElements(Handelse& event, const QList<EventTableRow>& rows)
{
    qsizetype index = 0;
    bool same = true;
    visitEvent(event, [&](QUORObjekt& element, Kind) {
        same = same && index < rows.size() && rows.at(index).element == &element;
        ++index;
    });
    return same && index == rows.size();
}

} // namespace

QList<EventTableRow> build(const AnalysisDocument& doc)
{
    const RowReader reader(doc);
    QList<EventTableRow> rows;
    for (const auto& event : doc.Handelserna)
        appendEventRows(reader, *event, rows);
    return rows;
}

struct RowCache::Kept {
    struct Event {
        Fingerprint fingerprint;
        QList<EventTableRow> rows;
    };
    explicit Kept(RowReader reader) : reader(std::move(reader)) {}
    RowReader reader;
    QHash<const Handelse*, Event> events;
};

RowCache::RowCache() = default;
RowCache::~RowCache() = default;

void RowCache::clear()
{
    kept_.reset();
}

QList<EventTableRow> RowCache::build(const AnalysisDocument& doc, const std::vector<Fingerprint>& fingerprints)
{
    auto next = std::make_unique<Kept>(RowReader(doc));
    const bool counted = fingerprints.size() == doc.Handelserna.size();
    // Rows read with other translations or columns are of no use.
    if (kept_ && (!counted || !kept_->reader.readsAlike(next->reader)))
        kept_.reset();
    next->events.reserve(static_cast<qsizetype>(doc.Handelserna.size()));
    rebuilt_ = 0;
    QList<EventTableRow> rows;
    size_t index = 0;
    for (const auto& event : doc.Handelserna) {
        const Fingerprint fingerprint = counted ? fingerprints[index++] : Fingerprint{};
        Kept::Event entry{fingerprint, {}};
        const auto known = kept_ ? kept_->events.constFind(event.get()) : QHash<const Handelse*, Kept::Event>::const_iterator{};
        if (kept_ && known != kept_->events.cend() && known->fingerprint == fingerprint
            && sameElements(*event, known->rows)) {
            entry.rows = known->rows;
        } else {
            appendEventRows(next->reader, *event, entry.rows);
            ++rebuilt_;
        }
        rows.append(entry.rows);
        if (counted)
            next->events.insert(event.get(), std::move(entry));
    }
    kept_ = counted ? std::move(next) : nullptr;
    return rows;
}

} // namespace EventTableRows
} // namespace orlev
