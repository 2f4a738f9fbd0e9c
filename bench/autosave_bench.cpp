// What the autosave file costs behind a burst of edits on a large document:
// edits that move every event (more and less space between the events, by
// turns, as Ctrl+Shift+G and Ctrl+Shift+F do), the next one coming a set
// time after the one before or at once when that took longer, as keys typed
// ahead of a busy window do. For each burst, side by side, the worker as it
// once ran (every job in the order handed over, each write as soon as its
// turn came, so packing went first) and as the program runs it (writes wait
// for the edits to pause and take turns with packing):
//
// - lag: from the last edit being handled to its state being on disk in the
//   window's autosave file (a crash in that time brings back work a burst
//   old);
// - peak: the process's peak resident memory during the burst and until the
//   worker is idle. Each burst runs in a child process of its own (this
//   program again), which opens the document, lets the worker settle, and
//   starts the kernel's peak afresh (clear_refs) before the first edit, so
//   neither order inherits the heap the other grew;
// - written: the bytes of the states written to the autosave file, counted
//   where the writer hands them to the file writing, and how many writes.
#include "BenchText.h"
#include "BenchWindows.h"
#include "ResidentMemory.h"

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
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <mutex>
#include <vector>

namespace orlev {

namespace {

const char* const kChildOption = "--autosave-burst";

struct Burst {
    int edits;
    int spacingMs;
};

struct BurstFigures {
    double handled = 0;    // the last edit handled and shown, from the first one's start
    double lastOnDisk = 0; // its state on disk, from then (below 0: before it was shown)
    double openMiB = 0;    // resident when the burst began
    double peakMiB = 0;    // the peak from then on
    double writtenMB = 0;  // bytes of the states written
    int writes = 0;
    bool holdsState = false; // the file holds the state shown in the end
};

BackgroundWriter::Order orderNamed(const QString& name)
{
    return name == QLatin1String("old") ? BackgroundWriter::Order::AsHandedOver
                                        : BackgroundWriter::Order::Paced;
}

BurstFigures runBurst(const QString& path, BackgroundWriter::Order order, Burst burst)
{
    std::unique_ptr<HandelseFonster> window = openWindow(path);
    settle();
    BurstFigures figures;
    QElapsedTimer clock;
    std::mutex mutex;
    std::vector<double> writesEnded; // ms from the burst's start, on the worker
    qint64 bytesWritten = 0;
    {
        // The program's writing of autosave files, noting when each ended.
        const auto timedWriting = [&](const QString& file, const QByteArray& bytes, QString* reason) {
            const bool written = Autosave::replaceContent(file, bytes, reason);
            const std::lock_guard<std::mutex> lock(mutex);
            writesEnded.push_back(clock.nsecsElapsed() / 1e6);
            bytesWritten += bytes.size();
            return written;
        };
        ApplicationWriter writer(timedWriting, order);
        figures.openMiB = resident().now;
        if (!restartPeakResident())
            figures.openMiB = -1;
        clock.start();
        for (int edit = 0; edit < burst.edits; ++edit) {
            test::triggerCommand(*window, edit % 2 == 0 ? "AnalysdelGles" : "AnalysdelIhop");
            QCoreApplication::processEvents();
            figures.handled = clock.nsecsElapsed() / 1e6;
            while (edit + 1 < burst.edits && clock.elapsed() < (edit + 1) * burst.spacingMs) {
                QCoreApplication::processEvents();
                QThread::msleep(2);
            }
        }
        writer.writer().finishAllWhenDue();
        figures.peakMiB = resident().peak;
    }
    QCoreApplication::processEvents();
    const std::lock_guard<std::mutex> lock(mutex);
    figures.writes = static_cast<int>(writesEnded.size());
    figures.writtenMB = bytesWritten / 1e6;
    figures.lastOnDisk = writesEnded.empty() ? -1 : writesEnded.back() - figures.handled;
    const AnalysisDocument& doc = window->document();
    figures.holdsState = test::fileBytes(doc.autosparfil) == doc.history.lastWritten.joined();
    closeWindow(window);
    return figures;
}

// Runs one burst in a child process and reads its figures back.
BurstFigures burstInChild(const QString& path, const QString& order, Burst burst)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kChildOption), path, order, QString::number(burst.edits),
                 QString::number(burst.spacingMs)});
    BurstFigures figures;
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return figures;
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    if (fields.size() != 7)
        return figures;
    figures.handled = fields[0].toDouble();
    figures.lastOnDisk = fields[1].toDouble();
    figures.openMiB = fields[2].toDouble();
    figures.peakMiB = fields[3].toDouble();
    figures.writtenMB = fields[4].toDouble();
    figures.writes = fields[5].toInt();
    figures.holdsState = fields[6] == "ok";
    return figures;
}

} // namespace

int runAutosaveBurstChild(const QStringList& arguments)
{
    if (arguments.size() != 6 || arguments[1] != QLatin1String(kChildOption))
        return -1; // not a child's command line
    ScriptedPlatform platform; // private Documents folder for the autosave files, no dialogs
    platform.installAsCurrent();
    const BurstFigures figures = runBurst(arguments[2], orderNamed(arguments[3]),
                                          Burst{arguments[4].toInt(), arguments[5].toInt()});
    std::printf("%.1f %.1f %.1f %.1f %.1f %d %s\n", figures.handled, figures.lastOnDisk, figures.openMiB,
                figures.peakMiB, figures.writtenMB, figures.writes, figures.holdsState ? "ok" : "WRONG");
    return 0;
}

void benchAutosave()
{
    QTemporaryDir dir;
    std::printf("\nAutosave behind bursts of layout-moving edits; each figure as the worker once ran | as"
                " it runs now.\nlag: ms from the last edit handled to its state on disk; peak: MiB resident"
                " at most (open: when the burst began);\nwritten: MB of states written to the autosave"
                " file (writes)\n");
    std::printf("%7s %6s %8s %15s %15s %9s %19s %21s %s\n", "events", "MB", "edits", "burst took", "lag",
                "open", "peak", "written (writes)", "file");
    const Burst bursts[] = {{20, 150}, {60, 150}, {40, 300}};
    for (const int events : {300, 1000, 5000}) {
        BenchText text(19);
        const QString path = QDir(dir.path()).filePath(QStringLiteral("burst%1.quoh").arg(events));
        {
            ScriptedPlatform platform;
            platform.installAsCurrent();
            writeAsSaved(events, text, path);
        }
        for (const Burst burst : bursts) {
            const BurstFigures before = burstInChild(path, QStringLiteral("old"), burst);
            const BurstFigures after = burstInChild(path, QStringLiteral("paced"), burst);
            std::printf("%7d %6.1f %3d x%3d %7.0f|%6.0f %7.0f|%6.0f %4.0f|%4.0f %9.0f|%8.0f %7.0f (%2d)|%5.0f (%2d) %s\n",
                        events, QFileInfo(path).size() / 1e6, burst.edits, burst.spacingMs, before.handled,
                        after.handled, before.lastOnDisk, after.lastOnDisk, before.openMiB, after.openMiB,
                        before.peakMiB, after.peakMiB, before.writtenMB, before.writes, after.writtenMB,
                        after.writes, before.holdsState && after.holdsState ? "ok" : "WRONG");
            std::fflush(stdout);
        }
    }
}

} // namespace orlev
