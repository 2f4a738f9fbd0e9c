#include "storage/BackgroundWriter.h"

#include "ScriptedPlatform.h"
#include "storage/SaveFileCommit.h"
#include "ManualClock.h"
#include "TestSupport.h"
#include "WorkerGate.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <vector>

using namespace orlev;

Q_DECLARE_METATYPE(orlev::BackgroundWriter::Order)


class TestBackgroundWriter : public QObject {
    Q_OBJECT
private slots:
    void init();
    void newestTextForAFileWins();
    void postedWorkRunsInOrderOnTheWorker();
    void asHandedOverRunsJobsInTheirOrder();
    void writesGoWhilePackingRuns_data();
    void writesGoWhilePackingRuns();
    void packingNeverWaitsForAWrite_data();
    void packingNeverWaitsForAWrite();
    void editAfterAPauseIsWrittenAtOnce_data();
    void editAfterAPauseIsWrittenAtOnce();
    void burstWritesAreSpacedByTheirCost_data();
    void burstWritesAreSpacedByTheirCost();
    void writeComesDueWithNoWordToTheWorker();
    void newestWriteGoesWhilePackingIsBehind_data();
    void newestWriteGoesWhilePackingIsBehind();
    void outcomesArriveThroughTheEventLoop();
    void failedWriteKeepsTheFileAndSaysWhy();
    void cancelDropsQueuedWritesAndTheirOutcomes();
    void cancelDropsAnOutcomeNotYetDelivered();
    void cancelLeavesTheWriteUnderWayToEnd();
    void workThatThrowsSkipsItsFinish();
    void makingThatThrowsMadeNothing();
    void writesWithNoPathEachFailAndSaySo();
    void writingThatThrowsIsAFailedWrite_data();
    void writingThatThrowsIsAFailedWrite();
    void outcomeThatThrowsIsTold_data();
    void outcomeThatThrowsIsTold();
    void writersNest();

private:
    QString pathOf(const QString& name) const { return QDir(folder_->path()).filePath(name); }
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<ScriptedPlatform> platform_;
};

void TestBackgroundWriter::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    platform_ = std::make_unique<ScriptedPlatform>();
    platform_->installAsCurrent();
}

void TestBackgroundWriter::newestTextForAFileWins()
{
    BackgroundWriter& writer = BackgroundWriter::instance();
    const QString first = pathOf(QStringLiteral("first.quoh"));
    const QString second = pathOf(QStringLiteral("second.quoh"));
    QStringList told;
    const auto noteAs = [&told](const QString& name) {
        return [&told, name](bool written, const QString&) {
            told << name + (written ? QStringLiteral(" written") : QStringLiteral(" failed"));
        };
    };
    {
        test::WorkerGate gate(writer);
        writer.write(first, "state 1", noteAs(QStringLiteral("1")));
        writer.write(second, "other", noteAs(QStringLiteral("other")));
        writer.write(first, "state 2", noteAs(QStringLiteral("2")));
        writer.write(first, "state 3", noteAs(QStringLiteral("3")));
    }
    writer.finish(first);
    writer.finish(second);
    QCOMPARE(test::fileBytes(first), QByteArray("state 3"));
    QCOMPARE(test::fileBytes(second), QByteArray("other"));
    // The newest text kept the first one's place in the queue; the texts it
    // replaced were never written, so their outcomes never come.
    QCOMPARE(told, QStringList({"3 written", "other written"}));
    // Only the two files: no temporary file is left beside them.
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({"first.quoh", "second.quoh"}));
}

void TestBackgroundWriter::postedWorkRunsInOrderOnTheWorker()
{
    BackgroundWriter& writer = BackgroundWriter::instance();
    QThread* const uiThread = QThread::currentThread();
    QList<int> ran;            // touched only on the worker
    QList<int> finished;       // touched only on the UI thread
    QList<bool> ranOnUiThread; // touched only on the worker
    QList<bool> finishedOnUiThread;
    for (int job = 1; job <= 3; ++job) {
        writer.post(
            [&, job] {
                ran << job;
                ranOnUiThread << (QThread::currentThread() == uiThread);
            },
            [&, job] {
                finished << job;
                finishedOnUiThread << (QThread::currentThread() == uiThread);
            });
    }
    writer.post([&] { ran << 4; }); // no finish
    writer.finishAll();
    QCOMPARE(ran, QList<int>({1, 2, 3, 4}));
    QCOMPARE(ranOnUiThread, QList<bool>({false, false, false}));
    QCOMPARE(finished, QList<int>({1, 2, 3}));
    QCOMPARE(finishedOnUiThread, QList<bool>({true, true, true}));
}

// Run as handed over (how the program once ran, for the benchmark), every
// job waits for the ones handed over before it, writes and posted work
// alike, on the one thread, each text in the place of the first one waiting
// for its file.
void TestBackgroundWriter::asHandedOverRunsJobsInTheirOrder()
{
    test::ManualClock clock;
    ApplicationWriter owner({}, BackgroundWriter::Order::AsHandedOver, clock.source());
    BackgroundWriter& writer = owner.writer();
    const QString a = pathOf(QStringLiteral("a.quoh"));
    const QString b = pathOf(QStringLiteral("b.quoh"));
    QStringList told;
    const auto noteWrite = [&](const QString& path) {
        return [&told, path](bool written, const QString&) {
            told << QFileInfo(path).baseName() + QStringLiteral(": ")
                        + (written ? QString::fromUtf8(test::fileBytes(path)) : QStringLiteral("failed"));
        };
    };
    const auto noteWork = [&](const QString& name) { return [&told, name] { told << name; }; };
    {
        test::WorkerGate gate(writer);
        writer.post([] {}, noteWork(QStringLiteral("work 1")));
        writer.write(a, "1", noteWrite(a));
        writer.post([] {}, noteWork(QStringLiteral("work 2")));
        writer.write(b, "b", noteWrite(b));
        writer.write(a, "2", noteWrite(a));
    }
    writer.finishAll();
    QCOMPARE(told, QStringList({"work 1", "a: 2", "work 2", "b: b"}));
}

void TestBackgroundWriter::writesGoWhilePackingRuns_data()
{
    QTest::addColumn<BackgroundWriter::Order>("order");
    QTest::addColumn<QByteArray>("seenBySecondStep");
    QTest::addColumn<QStringList>("ran");
    QTest::newRow("paced") << BackgroundWriter::Order::Paced << QByteArray("newest")
                           << QStringList({"file work", "written", "stepped work", "later work"});
    QTest::newRow("as handed over") << BackgroundWriter::Order::AsHandedOver << QByteArray()
                                    << QStringList({"stepped work", "later work", "file work", "written"});
}

// Posted work (packing) under way in steps, more of it queued: a write
// handed over meanwhile, and file work (a file let go), go at once on the
// writing thread, however long packing takes, so what a crash can take does
// not grow with it; posted work handed over later still waits for the last
// step. Run as handed over, they wait for all of it.
void TestBackgroundWriter::writesGoWhilePackingRuns()
{
    QFETCH(BackgroundWriter::Order, order);
    QFETCH(QByteArray, seenBySecondStep);
    QFETCH(QStringList, ran);
    const bool paced = order == BackgroundWriter::Order::Paced;
    test::ManualClock clock;
    const auto wrote = std::make_shared<QSemaphore>();
    ApplicationWriter owner(
        [wrote](const QString& path, const QByteArray& bytes, QString* reason) {
            const bool written = writeBytesSafely(path, bytes, reason);
            wrote->release();
            return written;
        },
        order, clock.source());
    BackgroundWriter& writer = owner.writer();
    const QString path = pathOf(QStringLiteral("a.quoh"));
    // The steps own their share of the semaphores, as the gate's job does.
    const auto entered = std::make_shared<QSemaphore>();
    const auto open = std::make_shared<QSemaphore>();
    const auto letGo = qScopeGuard([open] { open->release(); });
    int steps = 0;
    QByteArray seen;
    QStringList told;
    writer.postInSteps(
        [&steps, &seen, path, entered, open] {
            if (++steps == 1) {
                entered->release();
                open->acquire();
                return true;
            }
            seen = test::fileBytes(path);
            return false;
        },
        [&told] { told << QStringLiteral("stepped work"); });
    writer.post([] {}, [&told] { told << QStringLiteral("later work"); });
    QVERIFY(entered->tryAcquire(1, std::chrono::milliseconds(test::kWriterWaitLimit).count()));
    const auto fileWorkRan = std::make_shared<QSemaphore>();
    writer.runFileJob([fileWorkRan] { fileWorkRan->release(); }, [&told] { told << QStringLiteral("file work"); });
    writer.write(path, "newest", [&told](bool written, const QString&) {
        told << (written ? QStringLiteral("written") : QStringLiteral("failed"));
    });
    if (paced) {
        QVERIFY2(wrote->tryAcquire(1, std::chrono::milliseconds(test::kWriterWaitLimit).count()),
                 "the write waited for the step under way");
        QVERIFY2(fileWorkRan->tryAcquire(1, 0), "the file work waited for the step under way");
        // The write has run, but its outcome is queued only once the writing
        // thread is back from it: until then the packing let go below could
        // end first, and the two threads' outcomes keep no order between
        // them. What the writer keeps is the order in which its jobs ended.
        QVERIFY2(writer.waitUntilNoWriteIsDue(test::kWriterWaitLimit), "the write never ended");
    }
    open->release();
    writer.finishAll();
    QCOMPARE(steps, 2);
    QCOMPARE(seen, seenBySecondStep);
    QCOMPARE(told, ran);
    QCOMPARE(test::fileBytes(path), QByteArray("newest"));
}

void TestBackgroundWriter::packingNeverWaitsForAWrite_data()
{
    QTest::addColumn<int>("files"); // whose writes wait, the first one's under way
    QTest::newRow("one write under way") << 1;
    QTest::newRow("three files' writes due, the first under way") << 3;
}

// A write under way is held as on a disk that has stopped answering, and
// others wait behind it: packing handed over meanwhile, which holds the
// states it packs unpacked until it runs, runs all the same, every step of
// it, while the writes are still held.
void TestBackgroundWriter::packingNeverWaitsForAWrite()
{
    QFETCH(int, files);
    constexpr int kSteps = 3;
    test::HeldWrites held;
    BackgroundWriter& writer = held.writer();
    for (int file = 0; file < files; ++file)
        writer.write(pathOf(QStringLiteral("%1.quoh").arg(file)), "text");
    QVERIFY(held.hurryUntilOneIsHeld());
    const auto packed = std::make_shared<QSemaphore>();
    std::atomic<int> steps{0};
    writer.postInSteps([&steps, packed] {
        if (++steps < kSteps)
            return true;
        packed->release();
        return false;
    });
    QVERIFY2(packed->tryAcquire(1, std::chrono::milliseconds(test::kWriterWaitLimit).count()),
             qPrintable(QStringLiteral("packing waited for the write held, after %1 steps").arg(steps.load())));
    QVERIFY(!held.heldTooLong());
    held.release();
    writer.finishAll();
    QCOMPARE(steps.load(), kSteps);
    for (int file = 0; file < files; ++file)
        QCOMPARE(test::fileBytes(pathOf(QStringLiteral("%1.quoh").arg(file))), QByteArray("text"));
}

void TestBackgroundWriter::editAfterAPauseIsWrittenAtOnce_data()
{
    constexpr int kWrote = 200; // ms the file's last write took
    constexpr int kSpacing = BackgroundWriter::kWaitPerWriteTime * kWrote;
    QTest::addColumn<int>("lastWriteTook"); // ms; below 0: the file was never written
    QTest::addColumn<int>("sinceItEnded");  // ms before the new text comes
    QTest::addColumn<int>("waits");         // ms the new text waits to be written
    QTest::newRow("a file not written before") << -1 << 0 << 0;
    QTest::newRow("the last write long over") << kWrote << 60'000 << 0;
    QTest::newRow("the last write over by its own cost") << kWrote << kSpacing << 0;
    QTest::newRow("the last write just over") << kWrote << kSpacing / 4 << kSpacing - kSpacing / 4;
    // One slow write (a busy disk's flush) does not stretch the spacing.
    constexpr int kLongest = int(BackgroundWriter::kLongestSpacing.count());
    QTest::newRow("the last write slow and just over") << 6 * kLongest << kLongest / 4 << kLongest - kLongest / 4;
}

// A single text for a file (an edit after a pause) is written as soon as
// the writer has it, with no time waited for a newer one, unless the file's
// last write ended less than that write's own cost (or the longest spacing,
// where that is less) ago: then it is written once that time is over, and
// not before.
void TestBackgroundWriter::editAfterAPauseIsWrittenAtOnce()
{
    QFETCH(int, lastWriteTook);
    QFETCH(int, sinceItEnded);
    QFETCH(int, waits);
    using std::chrono::milliseconds;
    test::ManualClock clock;
    std::atomic<int> writes{0};
    ApplicationWriter owner(
        [&](const QString& path, const QByteArray& bytes, QString* reason) {
            if (writes++ == 0 && lastWriteTook > 0)
                clock.advanceUnseen(milliseconds(lastWriteTook));
            return writeBytesSafely(path, bytes, reason);
        },
        BackgroundWriter::Order::Paced, clock.source());
    BackgroundWriter& writer = owner.writer();
    const QString path = pathOf(QStringLiteral("a.quoh"));
    QByteArray before;
    if (lastWriteTook >= 0) {
        before = "earlier";
        writer.write(path, before);
        QVERIFY(test::noWriteDue(writer));
        QCOMPARE(writes.load(), 1);
    }
    clock.advance(milliseconds(sinceItEnded), writer);

    writer.write(path, "newest");
    QVERIFY(test::noWriteDue(writer));
    if (waits > 0) {
        QCOMPARE(test::fileBytes(path), before);
        clock.advance(milliseconds(waits - 1), writer);
        QVERIFY(test::noWriteDue(writer));
        QCOMPARE(test::fileBytes(path), before);
        clock.advance(milliseconds(1), writer);
        QVERIFY(test::noWriteDue(writer));
    }
    QCOMPARE(test::fileBytes(path), QByteArray("newest"));
}

void TestBackgroundWriter::burstWritesAreSpacedByTheirCost_data()
{
    QTest::addColumn<int>("writeTakes");  // ms, on the test clock
    QTest::addColumn<int>("packingStepsPerEdit"); // steps of packing posted with each edit
    // One text every 100 ms for three seconds.
    QTest::newRow("writes quicker than the edits") << 20 << 0;
    QTest::newRow("writes as slow as the edits") << 100 << 0;
    QTest::newRow("writes slower than the edits") << 300 << 0;
    // Spaced by the longest spacing, not by their cost.
    QTest::newRow("writes slower than a second") << 1200 << 0;
    QTest::newRow("packing in steps posted with every edit") << 100 << 3;
}

// A burst of texts for one file, one every 100 ms, while each write takes
// its time on the test clock (and, in one row, each text comes with packing
// in steps, as an edit of a large document does): the first text is
// written at once; every later write starts no sooner after the one before
// ended than kWaitPerWriteTime times what that one took, or the longest
// spacing where that is less, so the writes take a bounded share of the
// time however slow they are, and writes the newest text there is; no text
// waits longer than the write under way, the spacing and its own write,
// whatever packing there is; the newest text is written after the burst
// with nothing more handed over, and nothing after it.
void TestBackgroundWriter::burstWritesAreSpacedByTheirCost()
{
    QFETCH(int, writeTakes);
    QFETCH(int, packingStepsPerEdit);
    using std::chrono::milliseconds;
    using Clock = BackgroundWriter::Clock;
    constexpr milliseconds kEditsEvery{100};
    constexpr milliseconds kBurst{3000};
    constexpr milliseconds kTick{10}; // how often the test looks
    const milliseconds took{writeTakes};
    const auto spacingAfter = [](Clock::duration write) {
        return std::min<Clock::duration>(BackgroundWriter::kWaitPerWriteTime * write, BackgroundWriter::kLongestSpacing);
    };
    const Clock::duration longestWait = 2 * took + spacingAfter(took) + kTick;
    test::ManualClock clock;
    const BackgroundWriter::TimeSource now = clock.source();
    struct Written {
        int text;
        Clock::time_point began;
        Clock::time_point ended;
    };
    std::mutex mutex;
    std::vector<Written> written; // filled on the worker
    std::atomic<int> stepsRun{0};
    ApplicationWriter owner(
        [&](const QString& path, const QByteArray& bytes, QString* reason) {
            const Clock::time_point began = now();
            clock.advanceUnseen(took);
            {
                const std::lock_guard<std::mutex> lock(mutex);
                written.push_back(Written{bytes.toInt(), began, now()});
            }
            return writeBytesSafely(path, bytes, reason);
        },
        BackgroundWriter::Order::Paced, now);
    BackgroundWriter& writer = owner.writer();
    const auto writtenSoFar = [&] {
        const std::lock_guard<std::mutex> lock(mutex);
        return written;
    };
    const QString path = pathOf(QStringLiteral("a.quoh"));
    std::vector<Clock::time_point> handedOver; // of each text
    const Clock::time_point start = now();
    // A text comes every 100 ms, or on the next look when the worker took
    // longer, as keys typed ahead come to a busy window.
    for (Clock::time_point next = start; now() - start < kBurst; clock.advance(kTick, writer)) {
        if (now() >= next) {
            handedOver.push_back(now());
            writer.write(path, QByteArray::number(static_cast<int>(handedOver.size()) - 1));
            if (packingStepsPerEdit > 0) {
                writer.postInSteps([&stepsRun, packingStepsPerEdit, steps = 0]() mutable {
                    ++stepsRun;
                    return ++steps < packingStepsPerEdit;
                });
            }
            next = std::max(next + kEditsEvery, now());
        }
        QVERIFY(test::nothingDue(writer));
    }
    const int newest = static_cast<int>(handedOver.size()) - 1;
    const Clock::time_point lastHandedOver = handedOver.back();
    // Nothing more is handed over: the newest text comes due by itself.
    while (now() - lastHandedOver < 3 * longestWait) {
        clock.advance(kTick, writer);
        QVERIFY(test::nothingDue(writer));
    }

    const std::vector<Written> writes = writtenSoFar();
    QVERIFY(!writes.empty());
    QCOMPARE(writes.back().text, newest);
    QCOMPARE(stepsRun.load(), packingStepsPerEdit * (newest + 1));
    QVERIFY(writes.front().began == handedOver.front());
    for (size_t w = 0; w < writes.size(); ++w) {
        // The newest text there was when the write began (or just before,
        // when one came at that very moment).
        const auto before = std::lower_bound(handedOver.begin(), handedOver.end(), writes[w].began);
        const auto until = std::upper_bound(handedOver.begin(), handedOver.end(), writes[w].began);
        QVERIFY2(writes[w].text == static_cast<int>(until - handedOver.begin()) - 1
                     || writes[w].text == static_cast<int>(before - handedOver.begin()) - 1,
                 qPrintable(QStringLiteral("write %1 wrote text %2").arg(w).arg(writes[w].text)));
        if (w > 0) {
            const Clock::duration spacing = writes[w].began - writes[w - 1].ended;
            QVERIFY2(spacing >= spacingAfter(writes[w - 1].ended - writes[w - 1].began),
                     qPrintable(QStringLiteral("write %1 began %2 ms after the one before ended")
                                    .arg(w)
                                    .arg(std::chrono::duration_cast<milliseconds>(spacing).count())));
        }
    }
    for (int text = 0; text <= newest; ++text) {
        const auto covering = std::find_if(writes.begin(), writes.end(),
                                           [text](const Written& write) { return write.text >= text; });
        QVERIFY(covering != writes.end());
        const Clock::duration waited = covering->ended - handedOver[static_cast<size_t>(text)];
        QVERIFY2(waited <= longestWait,
                 qPrintable(QStringLiteral("text %1 waited %2 ms to be on disk")
                                .arg(text)
                                .arg(std::chrono::duration_cast<milliseconds>(waited).count())));
    }
    writer.finishAll();
    QCOMPARE(writtenSoFar().size(), writes.size());
    QCOMPARE(test::fileBytes(path), QByteArray::number(newest));
}

// The file's last write took 200 ms (on the test clock) and a newer text
// came while it ran: the worker, told nothing more, notices by itself when
// the spacing is over and writes it.
void TestBackgroundWriter::writeComesDueWithNoWordToTheWorker()
{
    using std::chrono::milliseconds;
    constexpr milliseconds kTook{200};
    test::ManualClock clock;
    QSemaphore inFirst;
    QSemaphore secondHandedOver;
    QSemaphore secondWritten;
    ApplicationWriter owner(
        [&](const QString& path, const QByteArray& bytes, QString* reason) {
            if (bytes == "first") {
                inFirst.release();
                secondHandedOver.acquire();
                clock.advanceUnseen(kTook);
            }
            const bool written = writeBytesSafely(path, bytes, reason);
            if (bytes == "second")
                secondWritten.release();
            return written;
        },
        BackgroundWriter::Order::Paced, clock.source());
    const QString path = pathOf(QStringLiteral("a.quoh"));
    // The first write ends, whatever happens here.
    auto letFirstEnd = qScopeGuard([&secondHandedOver] { secondHandedOver.release(); });
    bool firstEnded = false;
    owner.writer().write(path, "first", [&firstEnded](bool, const QString&) { firstEnded = true; });
    constexpr int kLimit = std::chrono::milliseconds(test::kWriterWaitLimit).count();
    QVERIFY2(inFirst.tryAcquire(1, kLimit), "the first text was not written at once");
    owner.writer().write(path, "second");
    letFirstEnd.dismiss();
    secondHandedOver.release();
    // Its outcome comes once the worker noted when the write ended.
    QTRY_VERIFY_WITH_TIMEOUT(firstEnded, kLimit);
    QCOMPARE(test::fileBytes(path), QByteArray("first"));
    clock.advanceUnseen(BackgroundWriter::kWaitPerWriteTime * kTook);
    QVERIFY2(secondWritten.tryAcquire(1, kLimit), "the second text was not written once its time came");
    QCOMPARE(test::fileBytes(path), QByteArray("second"));
}

void TestBackgroundWriter::newestWriteGoesWhilePackingIsBehind_data()
{
    QTest::addColumn<int>("writeTakes"); // ms, on the test clock
    QTest::addColumn<int>("edits");      // in the burst, each with packing
    QTest::newRow("quick writes") << 100 << 6;
    QTest::newRow("slow writes") << 400 << 18;
    QTest::newRow("a write slower than the longest spacing") << 3000 << 18;
}

// Edits come far faster than packing goes (here it does not go at all,
// held as on a machine busy with other work): the file was written just
// before, and a burst of edits hands over their texts and their packing.
// The newest text is written once the spacing after the file's last write
// is over, not a moment sooner and not later, with all the packing still
// waiting: no edit waits for packing.
void TestBackgroundWriter::newestWriteGoesWhilePackingIsBehind()
{
    QFETCH(int, writeTakes);
    QFETCH(int, edits);
    using std::chrono::milliseconds;
    constexpr int kStepsPerEdit = 3;
    const milliseconds took{writeTakes};
    const milliseconds spacing = std::min<milliseconds>(BackgroundWriter::kWaitPerWriteTime * took,
                                                        BackgroundWriter::kLongestSpacing);
    test::ManualClock clock;
    ApplicationWriter owner(
        [&](const QString& path, const QByteArray& bytes, QString* reason) {
            clock.advanceUnseen(took);
            return writeBytesSafely(path, bytes, reason);
        },
        BackgroundWriter::Order::Paced, clock.source());
    BackgroundWriter& writer = owner.writer();
    const QString path = pathOf(QStringLiteral("a.quoh"));
    std::atomic<int> steps{0};
    test::WorkerGate packingHeld(writer, test::WorkerGate::Holds::Packing);
    writer.write(path, "0");
    QVERIFY(test::noWriteDue(writer));
    QCOMPARE(test::fileBytes(path), QByteArray("0"));
    for (int edit = 1; edit <= edits; ++edit) {
        writer.write(path, QByteArray::number(edit));
        writer.postInSteps([&steps, left = kStepsPerEdit]() mutable {
            ++steps;
            return --left > 0;
        });
    }
    clock.advance(spacing - milliseconds(1), writer);
    QVERIFY(test::noWriteDue(writer));
    QCOMPARE(test::fileBytes(path), QByteArray("0"));
    clock.advance(milliseconds(1), writer);
    QVERIFY(test::noWriteDue(writer));
    QCOMPARE(test::fileBytes(path), QByteArray::number(edits));
    QCOMPARE(steps.load(), 0);
    packingHeld.release();
    writer.finishAll();
    QCOMPARE(steps.load(), edits * kStepsPerEdit);
}

void TestBackgroundWriter::outcomesArriveThroughTheEventLoop()
{
    BackgroundWriter& writer = BackgroundWriter::instance();
    const QString path = pathOf(QStringLiteral("a.quoh"));
    int told = 0;
    writer.write(path, "text", [&told](bool written, const QString&) { told += written ? 1 : 100; });
    QVERIFY(test::runEventsUntilWorkerCaughtUp(writer));
    QCOMPARE(told, 1);
    QCOMPARE(test::fileBytes(path), QByteArray("text"));
}

// A folder stands where the file should be: the rename cannot replace it.
void TestBackgroundWriter::failedWriteKeepsTheFileAndSaysWhy()
{
    BackgroundWriter& writer = BackgroundWriter::instance();
    const QString path = pathOf(QStringLiteral("taken.quoh"));
    QVERIFY(QDir().mkpath(path));
    QList<bool> outcomes;
    QString reason;
    writer.write(path, "text", [&](bool written, const QString& why) {
        outcomes << written;
        reason = why;
    });
    writer.finish(path);
    QCOMPARE(outcomes, QList<bool>({false}));
    QVERIFY(!reason.isEmpty());
    QVERIFY(QFileInfo(path).isDir());
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestBackgroundWriter::cancelDropsQueuedWritesAndTheirOutcomes()
{
    BackgroundWriter& writer = BackgroundWriter::instance();
    const QString dropped = pathOf(QStringLiteral("dropped.quoh"));
    const QString kept = pathOf(QStringLiteral("kept.quoh"));
    int told = 0;
    {
        test::WorkerGate gate(writer);
        writer.write(dropped, "late", [&told](bool, const QString&) { ++told; });
        writer.write(kept, "kept");
        writer.cancel(dropped); // returns at once: the job under way writes another file
    }
    writer.finishAll();
    QVERIFY(!QFile::exists(dropped));
    QCOMPARE(test::fileBytes(kept), QByteArray("kept"));
    QCOMPARE(told, 0);
}

void TestBackgroundWriter::cancelDropsAnOutcomeNotYetDelivered()
{
    BackgroundWriter& writer = BackgroundWriter::instance();
    const QString path = pathOf(QStringLiteral("written.quoh"));
    int told = 0;
    writer.write(path, "text", [&told](bool, const QString&) { ++told; });
    QVERIFY(test::noWriteDue(writer)); // the write has ended; its outcome waits for the UI thread
    writer.cancel(path);
    QVERIFY(test::runEventsUntilWorkerCaughtUp(writer));
    QCOMPARE(told, 0);
}

// Letting a file go never waits for its write under way, which the disk may
// hold up for long: cancel returns while it is held. That write ends by
// itself, with what follows it on the writing thread but without its
// outcome, and file work handed over after the cancel runs once it has
// ended, where the file may go.
void TestBackgroundWriter::cancelLeavesTheWriteUnderWayToEnd()
{
    test::HeldWrites held;
    BackgroundWriter& writer = held.writer();
    const QString path = pathOf(QStringLiteral("let go.quoh"));
    int told = 0;
    std::atomic<bool> followed{false};
    writer.write(
        path, {QByteArray("late")}, [&told](bool, const QString&) { ++told; },
        [&followed, path](const QString& file, bool written) { followed = written && file == path; });
    QVERIFY(held.hurryUntilOneIsHeld());
    writer.cancel(path);
    QVERIFY2(!held.heldTooLong(), "cancel waited for the write under way");
    std::atomic<bool> foundWritten{false};
    writer.runFileJob([&foundWritten, path] { foundWritten = QFile::remove(path); });
    QVERIFY(!QFile::exists(path));
    held.release();
    QVERIFY(test::runEventsUntilWorkerSettled(writer));
    QVERIFY(followed);
    QVERIFY(foundWritten);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(told, 0);
}

void TestBackgroundWriter::workThatThrowsSkipsItsFinish()
{
    BackgroundWriter& writer = BackgroundWriter::instance();
    QStringList finished;
    writer.post([] { throw std::bad_alloc(); }, [&] { finished << QStringLiteral("failed job"); });
    writer.post([] {}, [&] { finished << QStringLiteral("next job"); });
    writer.finishAll();
    QCOMPARE(finished, QStringList({"next job"}));
}

// A making that throws (memory running out) made no file: whoever asked
// hears so, as of any making that made none, and the writes for the file
// are dropped until it is let go; then they go again.
void TestBackgroundWriter::makingThatThrowsMadeNothing()
{
    BackgroundWriter& writer = BackgroundWriter::instance();
    const QString path = pathOf(QStringLiteral("a.quoh"));
    QStringList told;
    writer.make(path, []() -> QString { throw std::bad_alloc(); },
                [&told](const QString& made) { told << QStringLiteral("made '%1'").arg(made); });
    writer.write(path, "dropped", [&told](bool, const QString&) { told << QStringLiteral("dropped write"); });
    writer.finishAll();
    QCOMPARE(told, QStringList{"made ''"});
    QVERIFY(!QFileInfo::exists(path));

    writer.cancel(path);
    writer.write(path, "written");
    writer.finish(path);
    QCOMPARE(test::fileBytes(path), QByteArray("written"));
}

// A write with no path names no file: it takes no other job's place (not
// file work's, which names no file either, nor another such write's), and
// each reports its failure. Such a write is due at once, after the file
// work waiting, like any due write.
void TestBackgroundWriter::writesWithNoPathEachFailAndSaySo()
{
    BackgroundWriter& writer = BackgroundWriter::instance();
    const QString path = pathOf(QStringLiteral("named.quoh"));
    QStringList told;
    QStringList reasons;
    const auto noteAs = [&](const QString& name) {
        return [&told, &reasons, name](bool written, const QString& reason) {
            told << name + (written ? QStringLiteral(" written") : QStringLiteral(" failed"));
            reasons << reason;
        };
    };
    bool workRan = false;
    {
        test::WorkerGate gate(writer);
        writer.runFileJob([&workRan] { workRan = true; }, [&told] { told << QStringLiteral("work finished"); });
        writer.write(QString(), "first", noteAs(QStringLiteral("first")));
        writer.write(QString(), "second", noteAs(QStringLiteral("second")));
        writer.write(path, "named", noteAs(QStringLiteral("named")));
    }
    writer.finishAll();
    QVERIFY(workRan);
    QCOMPARE(told, QStringList({"work finished", "first failed", "second failed", "named written"}));
    QVERIFY(!reasons.at(0).isEmpty());
    QVERIFY(!reasons.at(1).isEmpty());
    QCOMPARE(test::fileBytes(path), QByteArray("named"));
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden), QStringList({"named.quoh"}));
}

void TestBackgroundWriter::writingThatThrowsIsAFailedWrite_data()
{
    QTest::addColumn<std::function<void()>>("fail");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a standard exception") << std::function<void()>([] {
        throw std::runtime_error("the disk went away");
    }) << QStringLiteral("the disk went away");
    QTest::newRow("out of memory") << std::function<void()>([] { throw std::bad_alloc(); })
                                   << QStringLiteral("Out of memory");
    QTest::newRow("anything else") << std::function<void()>([] { throw 42; })
                                   << QStringLiteral("Unexpected failure.");
}

// The file writing throws (here for one file): that write fails with the
// exception's words as its reason, like any failed write, and the worker
// goes on with the next.
void TestBackgroundWriter::writingThatThrowsIsAFailedWrite()
{
    QFETCH(std::function<void()>, fail);
    QFETCH(QString, reason);
    const QString broken = pathOf(QStringLiteral("broken.quoh"));
    const QString fine = pathOf(QStringLiteral("fine.quoh"));
    ApplicationWriter failing([&](const QString& path, const QByteArray& bytes, QString* why) {
        if (path == broken)
            fail();
        return writeBytesSafely(path, bytes, why);
    });
    BackgroundWriter& writer = BackgroundWriter::instance();
    QCOMPARE(&writer, &failing.writer());
    QStringList told;
    const auto note = [&told](bool written, const QString& why) {
        told << (written ? QStringLiteral("written") : why);
    };
    writer.write(broken, "lost", note);
    writer.write(fine, "kept", note);
    QVERIFY(test::runEventsUntilWorkerCaughtUp(writer));
    QCOMPARE(told, QStringList({reason, QStringLiteral("written")}));
    QVERIFY(!QFile::exists(broken));
    QCOMPARE(test::fileBytes(fine), QByteArray("kept"));
}

void TestBackgroundWriter::outcomeThatThrowsIsTold_data()
{
    QTest::addColumn<bool>("throughEventLoop"); // else the UI thread waits for the worker
    QTest::addColumn<bool>("ofPostedWork");     // else of a write
    QTest::newRow("write, event loop") << true << false;
    QTest::newRow("write, waited for") << false << false;
    QTest::newRow("posted work, event loop") << true << true;
    QTest::newRow("posted work, waited for") << false << true;
}

// An outcome runs on the UI thread, in the event loop or in a call that
// waits for the worker: when it throws, nothing escapes into either, the
// user is told what went wrong, and the outcomes after it still run.
void TestBackgroundWriter::outcomeThatThrowsIsTold()
{
    QFETCH(bool, throughEventLoop);
    QFETCH(bool, ofPostedWork);
    BackgroundWriter& writer = BackgroundWriter::instance();
    const QString path = pathOf(QStringLiteral("a.quoh"));
    const auto fail = [] { throw std::runtime_error("the outcome failed"); };
    QStringList ran;
    {
        test::WorkerGate gate(writer); // both outcomes come due together
        if (ofPostedWork)
            writer.post([] {}, fail);
        else
            writer.write(path, "text", [&fail](bool, const QString&) { fail(); });
        writer.write(pathOf(QStringLiteral("b.quoh")), "text",
                     [&ran](bool written, const QString&) { ran << (written ? "written" : "failed"); });
    }
    if (throughEventLoop)
        QVERIFY(test::runEventsUntilWorkerCaughtUp(writer));
    else
        writer.finishAll();
    QCOMPARE(ran, QStringList({"written"}));
    QCOMPARE(platform_->messages, QStringList({"the outcome failed"}));
}

// The application's writer is the one whose owner was made last and still
// lives; the one before comes back when it ends, after it finished its work.
void TestBackgroundWriter::writersNest()
{
    BackgroundWriter& outer = BackgroundWriter::instance();
    const QString path = pathOf(QStringLiteral("inner.quoh"));
    bool told = false;
    {
        ApplicationWriter inner;
        QCOMPARE(&BackgroundWriter::instance(), &inner.writer());
        inner.writer().write(path, "inner", [&told](bool written, const QString&) { told = written; });
    }
    QVERIFY(told);
    QCOMPARE(test::fileBytes(path), QByteArray("inner"));
    QCOMPARE(&BackgroundWriter::instance(), &outer);
}

QTEST_GUILESS_MAIN(TestBackgroundWriter)
#include "tst_backgroundwriter.moc"
