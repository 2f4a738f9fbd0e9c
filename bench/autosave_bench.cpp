// How far the autosave file falls behind a burst of edits on a large
// document: 20 edits that move every event (more and less space between
// the events, by turns, as Ctrl+Shift+G and Ctrl+Shift+F do), the next one
// coming 150 ms after the one before or at once when that took longer, as
// keys typed ahead of a busy window do. What counts is the time from the last
// edit being handled to its state being on disk in the window's autosave
// file: a crash in that time brings back work a burst old. Each burst runs
// twice in one run, side by side: with the worker taking every job in the
// order it was handed over (as it once did, when the newest write waited
// behind the packing of earlier states) and with writes going first, as the
// program runs it.
#include "BenchText.h"
#include "BenchWindows.h"

#include "CommandWindow.h"
#include "ScriptedPlatform.h"
#include "TestSupport.h"

#include "document/AnalysisDocument.h"
#include "storage/AutosaveTemporaries.h"
#include "storage/BackgroundWriter.h"
#include "window/HandelseFonster.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <mutex>
#include <vector>

namespace orlev {

namespace {

constexpr int kEdits = 20;
constexpr int kEditSpacingMs = 150;

struct BurstFigures {
    double handled = 0;    // the last edit handled and shown, from the first one's start
    double lastOnDisk = 0; // its state on disk, from then (below 0: before it was shown)
    double workerIdle = 0; // every packing done too, from then
    int writes = 0;
    bool holdsState = false; // the file holds the state shown in the end
};

BurstFigures runBurst(const QString& path, BackgroundWriter::Order order)
{
    std::unique_ptr<HandelseFonster> window = openWindow(path);
    settle();
    BurstFigures figures;
    QElapsedTimer clock;
    std::mutex mutex;
    std::vector<double> writesEnded; // ms from the burst's start, on the worker
    {
        // The program's writing of autosave files, noting when each ended.
        const auto timedWriting = [&](const QString& file, const QByteArray& bytes, QString* reason) {
            const bool written = Autosave::replaceContent(file, bytes, reason);
            const std::lock_guard<std::mutex> lock(mutex);
            writesEnded.push_back(clock.nsecsElapsed() / 1e6);
            return written;
        };
        ApplicationWriter writer(timedWriting, order);
        clock.start();
        for (int edit = 0; edit < kEdits; ++edit) {
            test::triggerCommand(*window, edit % 2 == 0 ? "AnalysdelGles" : "AnalysdelIhop");
            QCoreApplication::processEvents();
            figures.handled = clock.nsecsElapsed() / 1e6;
            while (edit + 1 < kEdits && clock.elapsed() < (edit + 1) * kEditSpacingMs) {
                QCoreApplication::processEvents();
                QThread::msleep(2);
            }
        }
        writer.writer().finishAll();
        figures.workerIdle = clock.nsecsElapsed() / 1e6 - figures.handled;
    }
    QCoreApplication::processEvents();
    const std::lock_guard<std::mutex> lock(mutex);
    figures.writes = static_cast<int>(writesEnded.size());
    figures.lastOnDisk = writesEnded.empty() ? -1 : writesEnded.back() - figures.handled;
    const AnalysisDocument& doc = window->document();
    figures.holdsState = test::fileBytes(doc.autosparfil) == doc.history.lastWritten.joined();
    closeWindow(window);
    settle();
    return figures;
}

} // namespace

void benchAutosave()
{
    ScriptedPlatform platform; // private Documents folder for the autosave files, no dialogs
    platform.installAsCurrent();
    QTemporaryDir dir;
    std::printf("\nAutosave behind a burst of %d layout-moving edits, %d ms apart: ms from the last"
                " edit handled, each\nin order handed over | writes first\n",
                kEdits, kEditSpacingMs);
    std::printf("%8s %8s %15s %21s %19s %13s %s\n", "events", "file MB", "burst took",
                "last state on disk", "packing all done", "writes", "file");
    for (const int events : {300, 1000, 5000}) {
        BenchText text(19);
        const QString path = QDir(dir.path()).filePath(QStringLiteral("burst%1.quoh").arg(events));
        writeAsSaved(events, text, path);
        // The first burst on a document of a size pays for warming up
        // (the heap grows to hold the states): it is not counted.
        runBurst(path, BackgroundWriter::Order::WritesFirst);
        const BurstFigures before = runBurst(path, BackgroundWriter::Order::AsHandedOver);
        const BurstFigures after = runBurst(path, BackgroundWriter::Order::WritesFirst);
        std::printf("%8d %8.1f %7.0f |%6.0f %10.0f |%9.0f %9.0f |%8.0f %5d |%5d %s\n", events,
                    QFileInfo(path).size() / 1e6, before.handled, after.handled, before.lastOnDisk,
                    after.lastOnDisk, before.workerIdle, after.workerIdle, before.writes, after.writes,
                    before.holdsState && after.holdsState ? "ok" : "WRONG");
        std::fflush(stdout);
    }
}

} // namespace orlev
