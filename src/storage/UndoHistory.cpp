#include "storage/UndoHistory.h"

#include "document/AnalysisDocument.h"
#include "platform/Platform.h"
#include "storage/Autosave.h"
#include "storage/DocumentXml.h"
#include "strings/DynStrings.h"

#include <QLockFile>

#include <new>

namespace orlev {

namespace {

// Compression keeps a long history small; level 1 costs little per change.
constexpr int kCompressionLevel = 1;

void storeState(AnalysisDocument& doc, QByteArray packed)
{
    packed.squeeze(); // the compressor's working room is not kept with the state
    const int last = doc.undoStateCount() - 1;
    if (doc.undoPoint == last) {
        doc.undoStates.push_back(std::move(packed));
        doc.undoPoint = last + 1;
    } else {
        doc.undoPoint += 1;
        doc.undoStates.resize(static_cast<size_t>(doc.undoPoint) + 1);
        doc.undoStates[static_cast<size_t>(doc.undoPoint)] = std::move(packed);
    }
}

void writeAutosave(AnalysisDocument& doc, const QDateTime& moment, const QByteArray& text)
{
    Platform& platform = Platform::instance();
    if (doc.autosparfil.isEmpty()) {
        const QString folder = platform.documentsFolder();
        if (folder.isEmpty()) {
            platform.showMessage(doc.messageParent, QStringLiteral("No document folder!"));
            return;
        }
        doc.autosparfil = Autosave::create(folder, moment, doc.autosaveLock);
        if (doc.autosparfil.isEmpty()) {
            if (!doc.autosaveFailureTold) {
                platform.showMessage(doc.messageParent, DynStrings::strErrorAutosave()
                                                            + QLatin1Char('\n') + folder);
                doc.autosaveFailureTold = true;
            }
            return;
        }
    }
    QString error;
    if (Autosave::write(doc.autosparfil, text, &error)) {
        doc.autosaveFailureTold = false;
        return;
    }
    // Told once until a write succeeds again: every change would repeat it.
    if (!doc.autosaveFailureTold) {
        platform.showMessage(doc.messageParent, DynStrings::strErrorAutosave() + QLatin1Char('\n')
                                                    + doc.autosparfil + QLatin1Char('\n') + error);
        doc.autosaveFailureTold = true;
    }
}

// Shows the state at undoPoint. The event columns are taken exactly as the
// state had them, so undoing a new user column removes it again.
// When memory runs out on the way the document stays as it was, the user is
// told, and the result is false.
bool showCurrentState(AnalysisDocument& doc)
{
    const QStringList names = doc.HKolumnNamn;
    const QList<bool> shown = doc.HKolumnAktiv;
    const QList<bool> drawn = doc.HKolumnRitas;
    bool readerTold = false;
    try {
        const QString text = doc.undoState(doc.undoPoint);
        if (!text.isEmpty()) { // a state is never empty: it could not be unpacked
            doc.HKolumnNamn.clear();
            doc.HKolumnAktiv.clear();
            doc.HKolumnRitas.clear();
            readerTold = true;
            if (DokFromXML(doc, text) != ReadOutcome::Unreadable)
                return true;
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
    const bool possible = direction < 0 ? doc.canUndo() : doc.canRedo();
    if (possible) {
        doc.undoPoint += direction;
        if (!showCurrentState(doc)) {
            doc.undoPoint -= direction;
            return;
        }
        AutosaveShownState(doc);
    } else {
        Platform::instance().beep();
    }
    doc.setChanged(true);
    doc.notifyStateChanged();
}

// Records the document as it now is as a new state; with `autosave` the
// autosave file is written too and the document marked changed. The document
// is serialised once for both.
void recordState(AnalysisDocument& doc, bool autosave)
{
    try {
        const QDateTime moment = Platform::instance().now();
        const QByteArray text = documentXmlText(doc);
        storeState(doc, qCompress(text, kCompressionLevel));
        if (autosave) {
            writeAutosave(doc, moment, text);
            doc.setChanged(true);
        }
        doc.notifyStateChanged();
    } catch (const std::bad_alloc&) {
        Platform::instance().showMessage(
            doc.messageParent, DynStrings::strErrorUndo1()
                                   + QString::number(doc.undoStateCount() - 1)
                                   + DynStrings::strErrorUndo2() + QLatin1Char('\n'));
    }
}

} // namespace

void UndoSaveState(AnalysisDocument& doc)
{
    recordState(doc, true);
}

void AutosaveShownState(AnalysisDocument& doc)
{
    try {
        writeAutosave(doc, Platform::instance().now(),
                      qUncompress(doc.undoStates.at(static_cast<size_t>(doc.undoPoint))));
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

void RestartUndoHistory(AnalysisDocument& doc)
{
    doc.undoPoint = -1;
    recordState(doc, false);
}

} // namespace orlev
