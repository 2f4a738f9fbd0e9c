// Undo states made of shared per-event chunks: recording one edit, an Undo
// and a Redo step (without a window and with one, whose afterRead refills
// its table), the old way of showing a state (reading its whole text) on
// the same document, and the memory 100 undo states hold after 100 edits of
// varied text, as a multiple of the file.
#include "BenchAnalysis.h"

#include "document/AnalysisDocument.h"
#include "editing/DocumentSession.h"
#include "model/Handelse.h"
#include "ScriptedPlatform.h"
#include "storage/BackgroundWriter.h"
#include "storage/DocumentXml.h"
#include "storage/UndoHistory.h"
#include "window/HandelseFonster.h"

#include <cstdio>

namespace orlev {

namespace {

// Median-free and simple: the fastest of `runs` edit + record + undo + redo
// rounds, each part timed on its own.
struct StepTimes {
    // Each field starts at 1e9 ms, so the first measured round always replaces it through
    // std::min; a field still at 1e9 means no round measured it.
    double record = 1e9;
    double undo = 1e9;
    double redo = 1e9;
};

// Every round edits, records, undoes and redoes in that order, so the undo steps back over the
// state just recorded and the redo steps forward over it again, and the next round's edit starts
// from the edited document.
template <typename Edit>
StepTimes timeSteps(AnalysisDocument& doc, int runs, Edit edit)
{
    StepTimes best;
    for (int i = 0; i < runs; ++i) {
        edit(i);
        best.record = std::min(best.record, fastestMs(1, [&] { UndoSaveState(doc); }));
        best.undo = std::min(best.undo, fastestMs(1, [&] { UndoPrevState(doc); }));
        best.redo = std::min(best.redo, fastestMs(1, [&] { UndoNextState(doc); }));
    }
    return best;
}

// Needs a non-empty document: the index is size/2, so 100 events edit event 50. Each round writes
// a different title, so every recorded state differs from the one before.
void titleEdit(AnalysisDocument& doc, int i)
{
    doc.Handelserna[doc.Handelserna.size() / 2]->namn = QStringLiteral("Title edit %1").arg(i);
}

// Inserts at size/2 (index 50 of 100 events) and renumbers, so the document grows by one event per
// round and the middle moves with it.
void insertInMiddle(AnalysisDocument& doc, int i)
{
    doc.AddHandelse(std::make_unique<Handelse>(QStringLiteral("Inserted %1").arg(i), nullptr),
                    static_cast<int>(doc.Handelserna.size() / 2));
    doc.RenumberAll();
}

} // namespace

// Prints one row per events count and edit kind (3 × 2 = 6 rows), plus an extra line for each
// title-edit row.
void benchUndo()
{
    ScriptedPlatform platform;
    platform.installAsCurrent();
    std::printf("\nUndo states (fastest of 5; ms)\n");
    std::printf("%7s %-7s %8s %8s %8s %12s %10s %10s %12s %10s\n", "events", "edit", "record",
                "undo", "redo", "full reread", "win undo", "win redo", "100 states", "x file");
    for (const int events : {100, 1000, 5000}) {
        for (const bool insert : {false, true}) {
            AnalysisDocument doc;
            buildBenchAnalysis(doc, events);
            // The history is restarted only once the document is fully built, before any timed
            // edit.
            RestartUndoHistory(doc);
            const auto edit = [&](int i) { insert ? insertInMiddle(doc, i) : titleEdit(doc, i); };
            const StepTimes steps = timeSteps(doc, 5, edit);
            // The text is written once, outside the timed lambda, so the reread figure covers only
            // reading it into a fresh document.
            const QString text = QString::fromUtf8(documentXmlText(doc));
            const double reread = fastestMs(3, [&] {
                AnalysisDocument other;
                DokFromXML(other, text);
            });

            // A second document of the same size, held by a window; here recording is left
            // untimed, so windowed.record stays at 1e9 and is not printed.
            HandelseFonster window;
            buildBenchAnalysis(window.document(), events);
            window.session().apply(ChangeKind::Restructured, [] { return true; });
            RestartUndoHistory(window.document());
            StepTimes windowed;
            for (int i = 0; i < 3; ++i) {
                insert ? insertInMiddle(window.document(), i) : titleEdit(window.document(), i);
                UndoSaveState(window.document());
                windowed.undo = std::min(windowed.undo, fastestMs(1, [&] { UndoPrevState(window.document()); }));
                windowed.redo = std::min(windowed.redo, fastestMs(1, [&] { UndoNextState(window.document()); }));
            }

            // The parts of a write are measured only for the title document: fingerprinting every
            // event, writing the whole text, and writing chunks against the history's last written
            // state.
            if (!insert) {
                const double hashing = fastestMs(5, [&] {
                    for (const auto& event : doc.Handelserna)
                        eventFingerprint(*event);
                });
                const double whole = fastestMs(5, [&] { documentXmlText(doc); });
                const double chunked = fastestMs(5, [&] { writeDocumentChunks(doc, doc.history.lastWritten); });
                std::printf("%7d parts: hashing pass %.2f ms, whole write %.2f ms, chunked write %.2f ms\n",
                            events, hashing, whole, chunked);
            }

            // A third, fresh document takes 100 recorded edits of differing descriptions. The
            // event index is i*37 modulo the size, so with 100 events edit 3 lands on event 11.
            // For i = 5 the text is "Edit 5: the valve was late at 1035".
            AnalysisDocument history;
            buildBenchAnalysis(history, events);
            RestartUndoHistory(history);
            for (int i = 0; i < 100; ++i) {
                Handelse& target = *history.Handelserna[static_cast<size_t>(i * 37) % history.Handelserna.size()];
                target.beskrivning = QStringLiteral("Edit %1: the %2 was %3 at %4")
                                         .arg(i)
                                         .arg(QStringLiteral("operator valve pump alarm").split(' ').at(i % 4))
                                         .arg(i % 3 ? QStringLiteral("late") : QStringLiteral("not checked"))
                                         .arg(1000 + 7 * i);
                UndoSaveState(history);
            }
            BackgroundWriter::instance().finishAll(); // packing runs on the worker
            // Bytes in MB; held divided by the size of the document's own written text gives the
            // "x file" column.
            const double held = history.history.heldBytes() / 1e6;
            const double file = documentXmlText(history).size() / 1e6;
            std::printf("%7d %-7s %8.2f %8.2f %8.2f %12.1f %10.1f %10.1f %9.2f MB %10.2f\n", events,
                        insert ? "insert" : "title", steps.record, steps.undo, steps.redo, reread,
                        windowed.undo, windowed.redo, held, held / file);
            // Flushed after each row so results appear while the larger sizes are still running.
            std::fflush(stdout);
        }
    }
}

} // namespace orlev
