/*
 * Measures saving, opening, recording one undo state and the memory of a 100-state undo history on
 * bench analyses of three sizes. For each size the analysis is built once and written to a file in
 * a temporary folder. Every later step reads that same file back, and each size prints one row of
 * the table.
 */
#include "BenchAnalysis.h"
#include "UndoMemory.h"

#include "document/AnalysisDocument.h"
#include "model/Handelse.h"
#include "ScriptedPlatform.h"
#include "storage/DocumentFiles.h"
#include "storage/DocumentXml.h"
#include "storage/UndoHistory.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace orlev {

// Open, save, one undo state with its autosave write, and the memory held by
// 100 undo states, at 100, 1,000 and 5,000 events.
void benchStorage()
{
    ScriptedPlatform platform; // private Documents folder, no dialogs
    platform.installAsCurrent();
    QTemporaryDir dir;
    std::printf("\nStorage (fastest of 3 runs; ms, memory in MB)\n");
    std::printf("%8s %10s %9s %9s %9s %12s %14s %14s\n", "events", "elements", "file MB",
                "open", "save", "undo state", "100 states MB", "text per state");
    for (const int events : {100, 1000, 5000}) {
        AnalysisDocument source;
        buildBenchAnalysis(source, events);
        const QString path = QDir(dir.path()).filePath(QStringLiteral("bench%1.quoh").arg(events));
        // The size is read after this timing, so it is that of the last of the three writes.
        const double save = fastestMs(3, [&] { WriteToFile(source, path); });
        const double fileMb = QFileInfo(path).size() / 1e6;

        const double open = fastestMs(3, [&] {
            AnalysisDocument doc;
            ReadFile(doc, path);
        });

        AnalysisDocument doc;
        ReadFile(doc, path);
        // Counting up gives each timed run a different title, so every recorded state follows a
        // real change.
        int step = 0;
        const double undoState = fastestMs(3, [&] {
            doc.Handelserna[0]->namn = QStringLiteral("Edit %1").arg(++step);
            UndoSaveState(doc);
        });

        // A fresh read keeps the three states timed above out of this history.
        AnalysisDocument history;
        ReadFile(history, path);
        for (int i = 0; i < 100; ++i) {
            // The index wraps at the event count: at 100 events, edit 37 changes event 37; at
            // 5,000, only the first 100 events are edited.
            history.Handelserna[static_cast<size_t>(i) % history.Handelserna.size()]->namn =
                QStringLiteral("Edit %1").arg(i);
            UndoSaveState(history);
        }
        const qint64 held = undoHistoryBytes(history.history);
        const qint64 textSize = documentXmlText(history).size();
        std::printf("%8d %10d %9.2f %9.1f %9.1f %12.1f %14.2f %11.2f MB\n", events, events * 9,
                    fileMb, open, save, undoState, held / 1e6, textSize / 1e6);
        Q_UNUSED(platform);
    }
}

} // namespace orlev
