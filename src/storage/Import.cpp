/*
 * Turns a delimited text file into events and adds them to an analysis document. importFile reads
 * the file, refuses a file whose rows are laid out like the program's own table export, and
 * reports the row and column counts. It then hands the rows to buildEvents, which makes one event
 * per row through makeEvent, with an optional deviation, an optional barrier and one cause per
 * non-empty cause field. Rows that carry only a description become text boxes, each attached to
 * the first event. The events are then added to the document and renumbered.
 */
#include "storage/Import.h"

#include "storage/OutputFiles.h"
#include "document/AnalysisDocument.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "platform/Platform.h"
#include "storage/ImportText.h"
#include "storage/TableExportLayout.h"
#include "core/WrittenForms.h"
#include "strings/DynStrings.h"


namespace orlev::Import {

namespace {

// Field numbers of an event row.
constexpr int kTitleField = 1;
constexpr int kDescriptionField = 2;
constexpr int kExpectedOutcomeField = 3;
constexpr int kRealOutcomeField = 4;
constexpr int kBarrierField = 5;
// Every field from this one to the end of the row is read as a cause title.
constexpr int kFirstCauseField = 6;
// A cause's description is its field number less this.
constexpr int kCauseNumberOffset = 4;
// Where an imported text box stands below its event.
constexpr int kTextBoxY = 50;

// Field `number` of a row, without the characters a document cannot hold.
QString fieldText(const QStringList& fields, int number)
{
    return WrittenForms::withoutXmlIllegal(ImportText::field(fields, number));
}

// A row with neither title nor description is not a text-box row, so makeEvent reads it as an
// event.
bool isTextBoxRow(const QStringList& fields)
{
    return ImportText::field(fields, kTitleField).isEmpty()
        && !ImportText::field(fields, kDescriptionField).isEmpty();
}

std::unique_ptr<Handelse> makeEvent(const QStringList& fields, const QStringList& columnNames,
                                    int spacing)
{
    auto event = std::make_unique<Handelse>(fieldText(fields, kTitleField));
    event->DefineKolumner(columnNames);
    event->beskrivning = fieldText(fields, kDescriptionField);
    event->PlaceraMig(spacing);

    const QString expected = fieldText(fields, kExpectedOutcomeField);
    const QString real = fieldText(fields, kRealOutcomeField);
    // A deviation is made only when at least one outcome is given; a row with both empty gets
    // none.
    if (!expected.isEmpty() || !real.isEmpty()) {
        auto deviation = std::make_unique<Avvikelse>(QString(), event.get());
        deviation->forvantatUtfall = expected;
        deviation->verkligtUtfall = real;
        event->SetAvvikelse(std::move(deviation));
    }

    const QString barrierTitle = fieldText(fields, kBarrierField);
    if (!barrierTitle.isEmpty())
        event->SetBarriar(std::make_unique<Barriar>(barrierTitle, event.get()));

    // Empty cause fields are skipped, but numbering still follows the field's position. Field 6
    // gives "2", and field 9 gives "5" even when fields 7 and 8 are empty.
    for (int j = kFirstCauseField; j <= fields.size(); ++j) {
        const QString causeTitle = fieldText(fields, j);
        if (causeTitle.isEmpty())
            continue;
        auto cause = std::make_unique<Orsak>(causeTitle, event.get());
        cause->beskrivning = QString::number(j - kCauseNumberOffset);
        event->AddOrsak(std::move(cause));
    }
    return event;
}

// Attaches a text box to `owner`, placed under `current` (the event of the
// latest event row) as the import places every text box.
void addTextBox(Handelse& owner, const Handelse& current, const QString& text)
{
    auto textBox = std::make_unique<Fritext>(text, &owner);
    // X and width follow the latest event row, not the owner, so each box lines up under the event
    // row it came after.
    textBox->Xpos = current.Xpos;
    textBox->Ypos = kTextBoxY;
    textBox->w = current.w;
    owner.AddFritext(std::move(textBox));
}

} // namespace

std::vector<std::unique_ptr<Handelse>> buildEvents(const QList<QStringList>& rows,
                                                   const QStringList& columnNames, int spacing)
{
    std::vector<std::unique_ptr<Handelse>> events;
    QStringList earlyTextBoxes; // text-box rows before the first event row
    for (const QStringList& fields : rows) {
        // Every text box belongs to the first event. Boxes that come before it wait in
        // earlyTextBoxes until that event exists.
        if (isTextBoxRow(fields)) {
            const QString text = fieldText(fields, kDescriptionField);
            if (events.empty())
                earlyTextBoxes.append(text);
            else
                addTextBox(*events.front(), *events.back(), text);
            continue;
        }
        events.push_back(makeEvent(fields, columnNames, spacing));
        // As soon as the first event exists, the waiting boxes are placed under it.
        if (events.size() == 1) {
            for (const QString& text : std::as_const(earlyTextBoxes))
                addTextBox(*events.front(), *events.front(), text);
            earlyTextBoxes.clear();
        }
    }
    // A file of text-box rows alone still yields one event, made from no fields, to hold its
    // boxes.
    if (events.empty() && !earlyTextBoxes.isEmpty()) {
        events.push_back(makeEvent(QStringList(), columnNames, spacing));
        for (const QString& text : std::as_const(earlyTextBoxes))
            addTextBox(*events.front(), *events.front(), text);
    }
    return events;
}

QString summaryMessage(int rows, int columns)
{
    // Reads as the row count, a text, the column count, then a closing text.
    return QString::number(rows) + DynStrings::strDiaImport1() + QString::number(columns)
        + DynStrings::strDiaImport2();
}

bool importFile(AnalysisDocument& document, const QString& path, QWidget* parent)
{
    QString text;
    QString error;
    if (!ImportText::readFile(path, text, error)) {
        OutputFiles::reportFailure(parent, DynStrings::strErrorOpenRead(), path, error);
        return false;
    }
    const QList<QStringList> rows = ImportText::rows(text);
    // A table the export wrote has a row per element, not per event: read
    // as events it would give an analysis made of headings and identifiers.
    if (TableExportLayout::isTableExport(rows)) {
        OutputFiles::reportFailure(parent, DynStrings::strErrorImportTableExport(), path,
                                   DynStrings::strImportLayout());
        return false;
    }
    // The column count is the width of the first row only.
    const int columns = int(rows.front().size());
    Platform::instance().showMessage(parent, summaryMessage(int(rows.size()), columns));

    // Events take the document's column names and its spacing parameter.
    auto events = buildEvents(rows, document.HKolumnNamn, document.DokumentParametrar.distans());
    for (auto& event : events)
        document.AddHandelse(std::move(event), -1);
    // Renumbering runs once, after every imported event has been added.
    document.RenumberAll();
    return true;
}

} // namespace orlev::Import
