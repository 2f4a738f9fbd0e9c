#include "storage/UndoHistory.h"

#include "document/AnalysisDocument.h"
#include "document/TableColumnWidths.h"
#include "model/Handelse.h"
#include "model/TranslatedIdentifiers.h"
#include "platform/Platform.h"
#include "storage/Autosave.h"
#include "storage/DocumentXml.h"
#include "storage/StateRestore.h"
#include "strings/DynStrings.h"

#include <algorithm>
#include <new>
#include <optional>

namespace orlev {

namespace {

void writeAutosave(AnalysisDocument& doc, const QDateTime& moment, const std::vector<QByteArray>& text,
                   const QDateTime& writtenAt = QDateTime())
{
    if (doc.autosparfil.isEmpty()) {
        // The folder is not looked at here: it may be slow or not answer,
        // and the writer makes the file.
        Platform& platform = Platform::instance();
        const QString folder = platform.documentsFolderPath();
        if (folder.isEmpty()) {
            platform.showMessage(doc.messageParent, QStringLiteral("No document folder!"));
            return;
        }
        if (!Autosave::begin(doc, folder, moment))
            return;
    }
    Autosave::write(doc, text, writtenAt);
}

// Shows `target` by taking its head (settings and columns) and rebuilding
// only the events that differ from it: a zoom step, a dragged column or a
// Preferences change between the states is no reason to read every event
// again. The head is read as a full reading reads it, over the document's
// settings with the event columns taken wholly from the state. False, with
// the document as it was, when the state has to be read whole.
bool restoreHeadAndChangedEvents(AnalysisDocument& doc, const ChunkedText& target)
{
    if (target.chunks.size() < 2)
        return false;
    const AnalysisDocument::Head before = doc.head();
    AnalysisDocument::Head start = before;
    start.eventColumnNames.clear();
    start.eventColumnsShown.clear();
    start.eventColumnsDrawn.clear();
    const std::optional<AnalysisDocument::Head> head =
        readDocumentHead(start, target.chunks.front()->text() + target.chunks.back()->text());
    if (!head)
        return false;
    doc.setHead(*head);
    try {
        if (restoreChangedEvents(doc, target))
            return true;
    } catch (...) {
        doc.setHead(before);
        throw;
    }
    doc.setHead(before);
    return false;
}

// Shows the state at undoPoint: by rebuilding just the events that differ
// from it when it can, else by reading its whole text. The event columns are
// taken exactly as the state had them, so undoing a new user column removes
// it again. When memory runs out on the way (a chunk of the state that cannot
// be unpacked whole among it) the document stays as it was, the user is told,
// and the result is false: a state is shown whole or not at all.
//
// The table's column widths are how the user laid the table out, not a step
// of the work: Undo and Redo keep the widths there are now, whatever widths
// a state was recorded with (earlier states hold the widths from before a
// drag), each with its column wherever the state places it. For the step
// the document takes the state's head, widths and all, so a state that
// differs in nothing else is still shown by rebuilding only the events that
// changed; the kept widths are back when the step ends, before the views
// are told of it, so the table never shows the state's, and after a step
// that failed.
bool showCurrentState(AnalysisDocument& doc)
{
    const QStringList names = doc.HKolumnNamn;
    const QList<bool> shown = doc.HKolumnAktiv;
    const QList<bool> drawn = doc.HKolumnRitas;
    bool readerTold = false;
    // Ends after the columns are put back when the step fails.
    std::optional<TableColumnWidths::WidthsFollowColumns> widths;
    try {
        const ChunkedText& target = doc.history.state(doc.undoPoint());
        widths.emplace(doc);
        if (restoreHeadAndChangedEvents(doc, target))
            return true;
        WrittenText text = writtenTextOf(target, doc.history.lastWritten);
        const QByteArray whole = text.joined();
        if (!whole.isEmpty()) { // a state is never empty: it could not be unpacked
            doc.HKolumnNamn.clear();
            doc.HKolumnAktiv.clear();
            doc.HKolumnRitas.clear();
            readerTold = true;
            if (DokFromXML(doc, QString::fromUtf8(whole)) != ReadOutcome::Unreadable) {
                // The reader links no event forward; the state may.
                std::vector<Handelse*> events;
                for (const auto& event : doc.Handelserna)
                    events.push_back(event.get());
                linkLikeState(events, target);
                doc.history.lastWritten = std::move(text);
                return true;
            }
        }
    } catch (const std::bad_alloc&) {
        readerTold = false;
    }
    doc.HKolumnNamn = names;
    doc.HKolumnAktiv = shown;
    doc.HKolumnRitas = drawn;
    if (!readerTold)
        Platform::instance().showMessage(doc.messageParent, DynStrings::strErrorMemory());
    return false;
}

// Moves one state back (-1) or forward (+1), or beeps at the end of the history.
// The autosave file follows to the state shown: work recovered after a crash
// is what the user last saw, not a change they had taken back.
void stepThroughHistory(AnalysisDocument& doc, int direction)
{
    UndoStates& history = doc.history;
    const bool stepped = direction < 0 ? history.undo() : history.redo();
    if (!stepped) {
        // At the end of the history: nothing to take, nothing changes.
        Platform::instance().beep();
        return;
    }
    // The views rebuilt after the step show translated identifiers; the
    // language does not change within it.
    const PinnedIdentifierForms pinned;
    if (!showCurrentState(doc)) {
        if (direction < 0)
            history.redo();
        else
            history.undo();
        return;
    }
    AutosaveShownState(doc);
    doc.setChanged(true);
    doc.notifyStateChanged();
}

// Records the document as it now is as a new state; with `autosave` the
// autosave file is written too and the document marked changed. The document
// is serialised once for both, and only its changed events are written: the
// state shares every other chunk with the state before.
void recordState(AnalysisDocument& doc, bool autosave)
{
    try {
        const QDateTime moment = Platform::instance().now();
        WrittenText written = writeDocumentChunks(doc, doc.history.lastWritten);
        // A change that left the document as it was is no step: nothing is
        // recorded and the document is not marked changed.
        const bool recorded = doc.history.record(written.chunked);
        doc.history.lastWritten = std::move(written);
        if (!recorded)
            return;
        if (autosave) {
            writeAutosave(doc, moment, doc.history.lastWritten.pieces);
            doc.setChanged(true);
        }
        doc.notifyStateChanged();
    } catch (const std::bad_alloc&) {
        Platform::instance().showMessage(
            doc.messageParent, DynStrings::strErrorUndo1()
                                   + QString::number(doc.undoStateCount() - 1)
                                   + DynStrings::strErrorUndo2() + QLatin1Char('\n'));
        // The change stays in the document though no state holds it: marked
        // changed, the window asks to save it before it closes, as the
        // message tells the user to.
        if (autosave) {
            doc.setChanged(true);
            doc.notifyStateChanged();
        }
    }
}

} // namespace

void UndoSaveState(AnalysisDocument& doc)
{
    recordState(doc, true);
}

void AutosaveShownState(AnalysisDocument& doc, const QDateTime& writtenAt)
{
    try {
        const ChunkedText& shown = doc.history.state(doc.history.point());
        if (!doc.history.lastWritten.chunked.sameTextAs(shown))
            doc.history.lastWritten = writtenTextOf(shown, doc.history.lastWritten);
        writeAutosave(doc, Platform::instance().now(), doc.history.lastWritten.pieces, writtenAt);
    } catch (const std::exception&) {
        // Out of memory (or no state yet): the history still holds the
        // document, and the next change writes the file.
    }
}

void UndoPrevState(AnalysisDocument& doc)
{
    stepThroughHistory(doc, -1);
}

void UndoNextState(AnalysisDocument& doc)
{
    stepThroughHistory(doc, +1);
}

void RestoreShownState(AnalysisDocument& doc)
{
    if (doc.undoPoint() < 0)
        return;
    const ChunkedText& shown = doc.history.state(doc.undoPoint());
    try {
        // The first chunk is the head: settings that change unrecorded (the
        // zoom, the page setup) are no reason to read the events again.
        const ChunkedText current = documentChunks(doc, doc.history.lastWritten);
        const auto sameChunk = [](const ChunkPtr& a, const ChunkPtr& b) {
            return a->fingerprint() == b->fingerprint();
        };
        if (current.chunks.size() == shown.chunks.size()
            && std::equal(current.chunks.begin() + 1, current.chunks.end(), shown.chunks.begin() + 1,
                          sameChunk))
            return;
    } catch (const std::exception&) {
        // A document that cannot even be written is read back whole.
    }
    const PinnedIdentifierForms pinned;
    showCurrentState(doc);
    doc.notifyStateChanged();
}

void RestartUndoHistory(AnalysisDocument& doc)
{
    doc.history.restart();
    recordState(doc, false);
}

} // namespace orlev
