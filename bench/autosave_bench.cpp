// What the autosave file costs behind a burst of edits on a large document:
// edits that move every event (more and less space between the events, by
// turns, as Ctrl+Shift+G and Ctrl+Shift+F do), the next one coming a set
// time after the one before or at once when that took longer, as keys typed
// ahead of a busy window do. For each burst, side by side, the worker as it
// once ran (every job in the order handed over, each write as soon as its
// turn came, so packing went first, on one thread) and as the program runs
// it (packing on a thread of its own; a write goes at once when the file was
// not just written, and a burst's writes are spaced by their own cost,
// capped):
//
// - lag: from the last edit being handled to its state being on disk in the
//   window's autosave file (a crash in that time brings back work a burst
//   old);
// - unwritten: the longest any edit of the burst waited, from being handled,
//   until its state or a later one was on disk: what a crash in the middle
//   of the burst could lose at most;
// - peak: the process's peak resident memory during the burst and until the
//   worker is idle. Each burst runs in a child process of its own (this
//   program again), which opens the document, lets the worker settle, and
//   starts the kernel's peak afresh (clear_refs) before the first edit, so
//   neither order inherits the heap the other grew;
// - written: the bytes of the states written to the autosave file, counted
//   where the writer hands them to the file writing, and how many writes;
// - packing: the worker's CPU seconds in the steps that pack the burst's
//   undo states.
//
// The bursts run three times: on the machine as it is; with two threads of
// this program that only spin for every CPU, as on a machine loaded by other
// work; and with the disk busy, a thread of this program writing a file on
// the same file system as the autosave files and flushing it to disk
// without pause, as another program's writing does.
#include "BenchText.h"
#include "BenchWindows.h"
#include "ResidentMemory.h"

#include "CommandWindow.h"
#include "ScriptedPlatform.h"
#include "TestSupport.h"

#include "document/AnalysisDocument.h"
#include "storage/AutosaveTemporaries.h"
#include "storage/BackgroundWriter.h"
#include "storage/ChunkCompression.h"
#include "window/HandelseFonster.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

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
    double unwritten = 0;  // the longest an edit waited for its state or a later one on disk
    double openMiB = 0;    // resident when the burst began
    double peakMiB = 0;    // the peak from then on
    double writtenMB = 0;  // bytes of the states written
    int writes = 0;
    double packingCpu = 0;   // seconds the worker spent in packing steps
    bool holdsState = false; // the file holds the state shown in the end
};

BackgroundWriter::Order orderNamed(const QString& name)
{
    return name == QLatin1String("old") ? BackgroundWriter::Order::AsHandedOver
                                        : BackgroundWriter::Order::Paced;
}

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

// Tells the states of a burst apart without keeping them: their length and
// bytes taken at 256 places spread over them (every edit moves every event,
// so two states differ nearly everywhere). Two states alike here are alike
// for what a crash leaves: the file holding one holds the other.
struct TextKey {
    qsizetype size = -1;
    quint64 sampled = 0;
    bool operator==(const TextKey& other) const { return size == other.size && sampled == other.sampled; }
};

TextKey keyOf(const std::vector<QByteArray>& pieces)
{
    constexpr int kSamples = 256;
    constexpr qsizetype kSampleBytes = 16;
    TextKey key;
    key.size = 0;
    for (const QByteArray& piece : pieces)
        key.size += piece.size();
    quint64 hash = 1469598103934665603ULL; // FNV-1a
    size_t piece = 0;
    qsizetype pieceStart = 0;
    for (int sample = 0; sample < kSamples && key.size > kSampleBytes; ++sample) {
        const qsizetype from = (key.size - kSampleBytes) * sample / (kSamples - 1);
        for (qsizetype at = from; at < from + kSampleBytes; ++at) {
            while (at >= pieceStart + pieces[piece].size())
                pieceStart += pieces[piece++].size();
            hash = (hash ^ static_cast<unsigned char>(pieces[piece][at - pieceStart])) * 1099511628211ULL;
        }
    }
    key.sampled = hash;
    return key;
}

struct EditTimes {
    double began = 0;   // ms from the burst's start
    double handled = 0;
    TextKey state;      // of the state it recorded
};

struct WriteTimes {
    double began = 0;
    double ended = 0;
    TextKey text;
};

// The longest an edit waited, from being handled, for its state or a later
// one to be on disk. A write holds the state of the newest edit with its
// text that began before the write did (the text is taken when the write
// starts); infinity when an edit never got there.
double longestUnwritten(const std::vector<EditTimes>& edits, const std::vector<WriteTimes>& writes)
{
    constexpr double kNever = std::numeric_limits<double>::infinity();
    std::vector<double> onDisk(edits.size(), kNever);
    for (const WriteTimes& write : writes) {
        int held = -1;
        for (int edit = 0; edit < static_cast<int>(edits.size()); ++edit) {
            if (edits[edit].began < write.began && edits[edit].state == write.text)
                held = edit;
        }
        for (int edit = 0; edit <= held; ++edit)
            onDisk[edit] = std::min(onDisk[edit], write.ended);
    }
    double longest = 0;
    for (size_t edit = 0; edit < edits.size(); ++edit)
        longest = std::max(longest, onDisk[edit] - edits[edit].handled);
    return longest;
}

BurstFigures runBurst(const QString& path, BackgroundWriter::Order order, Burst burst)
{
    std::unique_ptr<HandelseFonster> window = openWindow(path);
    settle();
    BurstFigures figures;
    QElapsedTimer clock;
    std::mutex mutex;
    std::vector<WriteTimes> writes; // filled on the worker
    std::vector<EditTimes> edits;
    qint64 bytesWritten = 0;
    // The worker's CPU time in the packing steps, counted on the worker.
    double stepBegan = 0;
    std::atomic<double> packingCpu{0};
    setPackingStepHookForTesting([&stepBegan] { stepBegan = threadCpuSeconds(); },
                                 [&stepBegan, &packingCpu] {
                                     packingCpu = packingCpu + (threadCpuSeconds() - stepBegan);
                                 });
    {
        // The program's writing of autosave files, noting when each began and ended.
        const auto timedWriting = [&](const QString& file, const QByteArray& bytes, QString* reason) {
            const double began = clock.nsecsElapsed() / 1e6;
            const bool written = Autosave::replaceContent(file, bytes, reason);
            const double ended = clock.nsecsElapsed() / 1e6;
            const TextKey text = keyOf({bytes});
            const std::lock_guard<std::mutex> lock(mutex);
            writes.push_back(WriteTimes{began, ended, text});
            bytesWritten += bytes.size();
            return written;
        };
        ApplicationWriter writer(timedWriting, order);
        figures.openMiB = resident().now;
        if (!restartPeakResident())
            figures.openMiB = -1;
        clock.start();
        for (int edit = 0; edit < burst.edits; ++edit) {
            EditTimes times;
            times.began = clock.nsecsElapsed() / 1e6;
            test::triggerCommand(*window, edit % 2 == 0 ? "AnalysdelGles" : "AnalysdelIhop");
            QCoreApplication::processEvents();
            times.handled = clock.nsecsElapsed() / 1e6;
            times.state = keyOf(window->document().history.lastWritten.pieces);
            edits.push_back(times);
            figures.handled = times.handled;
            while (edit + 1 < burst.edits && clock.elapsed() < (edit + 1) * burst.spacingMs) {
                QCoreApplication::processEvents();
                QThread::msleep(2);
            }
        }
        writer.writer().finishAllWhenDue();
        figures.peakMiB = resident().peak;
    }
    setPackingStepHookForTesting({});
    QCoreApplication::processEvents();
    const std::lock_guard<std::mutex> lock(mutex);
    figures.writes = static_cast<int>(writes.size());
    figures.writtenMB = bytesWritten / 1e6;
    figures.lastOnDisk = writes.empty() ? -1 : writes.back().ended - figures.handled;
    figures.unwritten = longestUnwritten(edits, writes);
    figures.packingCpu = packingCpu;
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
    if (fields.size() != 9)
        return figures;
    figures.handled = fields[0].toDouble();
    figures.lastOnDisk = fields[1].toDouble();
    figures.unwritten = fields[2].toDouble();
    figures.openMiB = fields[3].toDouble();
    figures.peakMiB = fields[4].toDouble();
    figures.writtenMB = fields[5].toDouble();
    figures.writes = fields[6].toInt();
    figures.packingCpu = fields[7].toDouble();
    figures.holdsState = fields[8] == "ok";
    return figures;
}

// The load average over the last minute, as the kernel tells it.
QByteArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0) : QByteArray("?");
}

// Two threads per CPU that only spin, for as long as it lives.
class BusyMachine {
public:
    BusyMachine()
    {
        const int threads = 2 * std::max(1, QThread::idealThreadCount());
        for (int thread = 0; thread < threads; ++thread) {
            threads_.emplace_back([this] {
                volatile quint64 turns = 0;
                while (!stop_.load(std::memory_order_relaxed))
                    turns = turns + 1;
            });
        }
    }
    ~BusyMachine()
    {
        stop_ = true;
        for (std::thread& thread : threads_)
            thread.join();
    }
    BusyMachine(const BusyMachine&) = delete;
    BusyMachine& operator=(const BusyMachine&) = delete;
    int threads() const { return static_cast<int>(threads_.size()); }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

// A thread that writes a file in `folder` and flushes it to disk without
// pause, for as long as it lives: a megabyte at a time, starting again at
// the beginning every 64 MB so the disk fills no further.
class BusyDisk {
public:
    explicit BusyDisk(const QString& folder)
    {
        const QString path = QDir(folder).filePath(QStringLiteral("busy disk"));
        thread_ = std::thread([this, path] {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                return;
            const QByteArray block(1024 * 1024, 'x');
            constexpr qint64 kWrapAt = 64LL * 1024 * 1024;
            while (!stop_.load(std::memory_order_relaxed)) {
                if (file.pos() >= kWrapAt)
                    file.seek(0);
                file.write(block);
                file.flush();
                ::fsync(file.handle());
                ++flushes_;
            }
            file.close();
            file.remove();
        });
    }
    ~BusyDisk()
    {
        stop_ = true;
        thread_.join();
    }
    BusyDisk(const BusyDisk&) = delete;
    BusyDisk& operator=(const BusyDisk&) = delete;
    long long flushes() const { return flushes_.load(); }

private:
    std::atomic<bool> stop_{false};
    std::atomic<long long> flushes_{0};
    std::thread thread_;
};

struct BurstDocument {
    int events;
    QString path;
};

void runBursts(const std::vector<BurstDocument>& documents, const char* machine)
{
    std::printf("\n%s (load average %s at the start)\n%7s %6s %8s %13s %13s %13s %5s %11s %21s %11s %s\n",
                machine, loadAverage().constData(), "events", "MB", "edits",
                "burst took s", "lag ms", "unwritten ms", "open", "peak MiB", "written MB (writes)",
                "packing s", "file");
    const Burst bursts[] = {{20, 150}, {60, 150}, {40, 350}};
    for (const BurstDocument& document : documents) {
        for (const Burst burst : bursts) {
            const BurstFigures before = burstInChild(document.path, QStringLiteral("old"), burst);
            const BurstFigures after = burstInChild(document.path, QStringLiteral("paced"), burst);
            std::printf("%7d %6.1f %3d x%3d %6.1f|%6.1f %6.0f|%6.0f %6.0f|%6.0f %5.0f %5.0f|%5.0f %5.0f (%2d)|%5.0f (%2d)"
                        " %5.1f|%5.1f %s\n",
                        document.events, QFileInfo(document.path).size() / 1e6, burst.edits, burst.spacingMs,
                        before.handled / 1e3, after.handled / 1e3, before.lastOnDisk, after.lastOnDisk,
                        before.unwritten, after.unwritten, after.openMiB, before.peakMiB, after.peakMiB,
                        before.writtenMB, before.writes, after.writtenMB, after.writes, before.packingCpu,
                        after.packingCpu, before.holdsState && after.holdsState ? "ok" : "WRONG");
            std::fflush(stdout);
        }
    }
    std::printf("(load average %s at the end)\n", loadAverage().constData());
    std::fflush(stdout);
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
    std::printf("%.1f %.1f %.1f %.1f %.1f %.1f %d %.2f %s\n", figures.handled, figures.lastOnDisk,
                figures.unwritten, figures.openMiB, figures.peakMiB, figures.writtenMB, figures.writes,
                figures.packingCpu, figures.holdsState ? "ok" : "WRONG");
    return 0;
}

void benchAutosave()
{
    QTemporaryDir dir;
    std::printf("\nAutosave behind bursts of layout-moving edits; each figure as the worker once ran | as"
                " it runs now.\nlag: ms from the last edit handled to its state on disk; unwritten: the"
                " longest ms an edit waited,\nfrom being handled, for its state or a later one on disk; peak:"
                " MiB resident at most (open: when\nthe burst began); written: MB of states written to the"
                " autosave file (writes); packing: the\nworker's CPU seconds packing the burst's undo"
                " states\n");
    std::vector<BurstDocument> documents;
    // ORLEV_BENCH_AUTOSAVE_SIZES=5000 measures only the sizes named.
    const QStringList only = qEnvironmentVariable("ORLEV_BENCH_AUTOSAVE_SIZES").split(
        QLatin1Char(','), Qt::SkipEmptyParts);
    for (const int events : {300, 1000, 5000}) {
        if (!only.isEmpty() && !only.contains(QString::number(events)))
            continue;
        BenchText text(19);
        const QString path = QDir(dir.path()).filePath(QStringLiteral("burst%1.quoh").arg(events));
        ScriptedPlatform platform;
        platform.installAsCurrent();
        writeAsSaved(events, text, path);
        documents.push_back(BurstDocument{events, path});
    }
    runBursts(documents, "On the machine as it is");
    {
        const BusyMachine busy;
        const QByteArray title = QByteArrayLiteral("With ") + QByteArray::number(busy.threads())
                                 + QByteArrayLiteral(" threads spinning, two for each of the ")
                                 + QByteArray::number(busy.threads() / 2) + QByteArrayLiteral(" CPUs");
        runBursts(documents, title.constData());
    }
    // The autosave files go to a temporary folder, as this one is made: on
    // the same file system.
    const BusyDisk disk(dir.path());
    runBursts(documents, "With a thread writing and flushing a file beside them without pause");
    std::printf("(%lld flushes of a megabyte meanwhile)\n", disk.flushes());
}

} // namespace orlev
