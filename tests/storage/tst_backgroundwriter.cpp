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

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>

using namespace orlev;

Q_DECLARE_METATYPE(orlev::BackgroundWriter::Order)


class TestBackgroundWriter : public QObject {
    Q_OBJECT
private slots:
    void init();
    void newestTextForAFileWins();
    void postedWorkRunsInOrderOnTheWorker();
    void dueWritesTakeTurnsWithPostedWork_data();
    void dueWritesTakeTurnsWithPostedWork();
    void writeRunsBetweenStepsOfPostedWork_data();
    void writeRunsBetweenStepsOfPostedWork();
    void packingWaitsBehindOneWriteAtMost_data();
    void packingWaitsBehindOneWriteAtMost();
    void burstWritesItsNewestTextOnceTheEditsPause_data();
    void burstWritesItsNewestTextOnceTheEditsPause();
    void writeComesDueWithNoWordToTheWorker();
    void slowWritesOfAFileKeepToAShareOfTheTime();
    void outcomesArriveThroughTheEventLoop();
    void failedWriteKeepsTheFileAndSaysWhy();
    void cancelDropsQueuedWritesAndTheirOutcomes();
    void cancelDropsAnOutcomeNotYetDelivered();
    void cancelLeavesTheWriteUnderWayToEnd();
    void workThatThrowsSkipsItsFinish();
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

void TestBackgroundWriter::dueWritesTakeTurnsWithPostedWork_data()
{
    QTest::addColumn<BackgroundWriter::Order>("order");
    QTest::addColumn<QStringList>("ran");
    QTest::newRow("paced") << BackgroundWriter::Order::Paced
                           << QStringList({"a: 2", "work 1", "b: b", "work 2"});
    QTest::newRow("as handed over") << BackgroundWriter::Order::AsHandedOver
                                    << QStringList({"work 1", "a: 2", "work 2", "b: b"});
}

// Writes that are due and posted work wait together: a write goes first
// (each text in the place of the first one waiting for its file), then
// the two kinds take turns, each kind in the order it was handed over. Run
// as handed over, the jobs keep the order they came in.
void TestBackgroundWriter::dueWritesTakeTurnsWithPostedWork()
{
    QFETCH(BackgroundWriter::Order, order);
    QFETCH(QStringList, ran);
    test::ManualClock clock;
    ApplicationWriter owner({}, order, clock.source());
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
        clock.advance(BackgroundWriter::kLongestWait, writer);
    }
    writer.finishAll();
    QCOMPARE(told, ran);
}

void TestBackgroundWriter::writeRunsBetweenStepsOfPostedWork_data()
{
    QTest::addColumn<BackgroundWriter::Order>("order");
    QTest::addColumn<QByteArray>("seenBySecondStep");
    QTest::addColumn<QStringList>("ran");
    QTest::newRow("paced") << BackgroundWriter::Order::Paced << QByteArray("newest")
                                  << QStringList({"written", "stepped work", "later work"});
    QTest::newRow("as handed over") << BackgroundWriter::Order::AsHandedOver << QByteArray()
                                    << QStringList({"stepped work", "later work", "written"});
}

// A write that comes due while posted work is under way in steps runs
// before the next step, so it waits for one step, not for the whole work;
// posted work handed over later still waits for the last step.
void TestBackgroundWriter::writeRunsBetweenStepsOfPostedWork()
{
    QFETCH(BackgroundWriter::Order, order);
    QFETCH(QByteArray, seenBySecondStep);
    QFETCH(QStringList, ran);
    test::ManualClock clock;
    ApplicationWriter owner({}, order, clock.source());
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
    entered->acquire(); // the worker is in the first step
    writer.write(path, "newest", [&told](bool written, const QString&) {
        told << (written ? QStringLiteral("written") : QStringLiteral("failed"));
    });
    clock.advance(BackgroundWriter::kQuiet, writer);
    open->release();
    writer.finishAll();
    QCOMPARE(steps, 2);
    QCOMPARE(seen, seenBySecondStep);
    QCOMPARE(told, ran);
    QCOMPARE(test::fileBytes(path), QByteArray("newest"));
}

void TestBackgroundWriter::packingWaitsBehindOneWriteAtMost_data()
{
    QTest::addColumn<bool>("oneFile"); // else three files, their writes due at once
    QTest::newRow("three files' writes due at once") << false;
    // Someone waits for the file all along, so each text is due at once.
    QTest::newRow("one file's newer text due during each write") << true;
}

// Packing waits in steps while writes keep coming due, as fast as they are
// written: after each write a step of the packing has its turn, so the
// packing goes on beside the writes instead of after them all, holding the
// states it packs unpacked meanwhile.
void TestBackgroundWriter::packingWaitsBehindOneWriteAtMost()
{
    QFETCH(bool, oneFile);
    constexpr int kTexts = 3;
    test::ManualClock clock;
    std::mutex mutex;
    QStringList ran; // filled on the worker
    QSemaphore inWrite;
    QSemaphore mayEnd;
    const auto note = [&](const QString& what) {
        const std::lock_guard<std::mutex> lock(mutex);
        ran << what;
    };
    ApplicationWriter owner(
        [&](const QString& path, const QByteArray& bytes, QString* reason) {
            note(QFileInfo(path).baseName() + QStringLiteral(": ") + QString::fromUtf8(bytes));
            if (oneFile) { // the next text comes while this one is written
                inWrite.release();
                mayEnd.acquire();
            }
            return writeBytesSafely(path, bytes, reason);
        },
        BackgroundWriter::Order::Paced, clock.source());
    BackgroundWriter& writer = owner.writer();
    int steps = 0; // counted on the worker
    const QStringList names = oneFile ? QStringList({"a"}) : QStringList({"a", "b", "c"});
    {
        test::WorkerGate gate(writer);
        writer.postInSteps([&] {
            note(QStringLiteral("step %1").arg(++steps));
            return steps < kTexts;
        });
        for (const QString& name : names)
            writer.write(pathOf(name), "1");
        clock.advance(BackgroundWriter::kLongestWait, writer);
    }
    if (oneFile) {
        for (int text = 2; text <= kTexts; ++text) {
            inWrite.acquire(); // the write before is under way
            writer.write(pathOf(names.first()), QByteArray::number(text));
            writer.afterWrites({});
            mayEnd.release();
        }
        inWrite.acquire();
        mayEnd.release();
    }
    writer.finishAll();
    const QStringList expected = oneFile ? QStringList({"a: 1", "step 1", "a: 2", "step 2", "a: 3", "step 3"})
                                         : QStringList({"a: 1", "step 1", "b: 1", "step 2", "c: 1", "step 3"});
    const std::lock_guard<std::mutex> lock(mutex);
    QCOMPARE(ran, expected);
}

void TestBackgroundWriter::burstWritesItsNewestTextOnceTheEditsPause_data()
{
    QTest::addColumn<int>("texts");
    QTest::addColumn<int>("writtenDuringBurst");
    // One text every 100 ms, each the newest a pause shorter than the
    // one a write waits for.
    QTest::newRow("a burst shorter than the longest wait") << 8 << 0;
    // 4 s: the text of 2.9 s is written at 3.0 s, the first one not
    // written having waited the longest a text waits then.
    QTest::newRow("a burst longer than the longest wait") << 40 << 1;
}

// A burst of texts for one file, each coming before the one before could
// come due: none is written while they keep coming, save the newest when
// the first one not yet written has waited the longest a text waits; the
// newest of them is written once they pause, with nothing more handed over,
// and nothing after it.
void TestBackgroundWriter::burstWritesItsNewestTextOnceTheEditsPause()
{
    QFETCH(int, texts);
    QFETCH(int, writtenDuringBurst);
    constexpr std::chrono::milliseconds kSpacing{100};
    QVERIFY(kSpacing < BackgroundWriter::kQuiet);
    test::ManualClock clock;
    std::mutex mutex;
    QList<QByteArray> written; // filled on the worker
    ApplicationWriter owner(
        [&](const QString& path, const QByteArray& bytes, QString* reason) {
            {
                const std::lock_guard<std::mutex> lock(mutex);
                written << bytes;
            }
            return writeBytesSafely(path, bytes, reason);
        },
        BackgroundWriter::Order::Paced, clock.source());
    BackgroundWriter& writer = owner.writer();
    const QString path = pathOf(QStringLiteral("a.quoh"));
    const auto writtenSoFar = [&] {
        const std::lock_guard<std::mutex> lock(mutex);
        return written;
    };
    for (int text = 1; text <= texts; ++text) {
        const QByteArray newest = "text " + QByteArray::number(text);
        const qsizetype before = writtenSoFar().size();
        writer.write(path, newest);
        clock.advance(kSpacing, writer); // the time until the next text
        test::waitForPostedWork(writer);
        const QList<QByteArray> now = writtenSoFar();
        // Anything written is the newest text there was.
        QVERIFY(now.size() == before || (now.size() == before + 1 && now.last() == newest));
    }
    QCOMPARE(writtenSoFar().size(), writtenDuringBurst);

    clock.advance(BackgroundWriter::kQuiet, writer);
    test::waitForPostedWork(writer);
    const QByteArray last = "text " + QByteArray::number(texts);
    QCOMPARE(writtenSoFar().size(), writtenDuringBurst + 1);
    QCOMPARE(writtenSoFar().last(), last);
    QCOMPARE(test::fileBytes(path), last);
    writer.finishAll();
    QCOMPARE(writtenSoFar().size(), writtenDuringBurst + 1);
}

// Writing a file takes a second (a large document on a busy disk). While
// edits keep coming, its next text waits until ten times that has passed,
// not just the longest a text waits otherwise, so the burst's writes take a
// tenth of the worker's time at most and packing the rest; once the edits
// pause, the newest text is written as soon as for any file.
// On the program's own clock, with nothing else handed over and no one
// waiting for the file: the worker sees by itself when a write comes due.
void TestBackgroundWriter::writeComesDueWithNoWordToTheWorker()
{
    QSemaphore written;
    ApplicationWriter owner([&written](const QString& path, const QByteArray& bytes, QString* reason) {
        const auto ended = qScopeGuard([&written] { written.release(); });
        return writeBytesSafely(path, bytes, reason);
    });
    const QString path = pathOf(QStringLiteral("a.quoh"));
    owner.writer().write(path, "text");
    written.acquire();
    QCOMPARE(test::fileBytes(path), QByteArray("text"));
}

void TestBackgroundWriter::slowWritesOfAFileKeepToAShareOfTheTime()
{
    using std::chrono::milliseconds;
    constexpr milliseconds kWriteTakes{1000};
    constexpr milliseconds kSpacing{100};
    const milliseconds share = BackgroundWriter::kBurstTimePerWriteTime * kWriteTakes;
    QVERIFY(share > BackgroundWriter::kLongestWait + kSpacing);
    QVERIFY(kSpacing < BackgroundWriter::kQuiet);
    test::ManualClock clock;
    const QString path = pathOf(QStringLiteral("slow.quoh"));
    std::atomic<int> writes{0};
    ApplicationWriter owner(
        [&](const QString& file, const QByteArray& bytes, QString* reason) {
            ++writes;
            clock.advanceUnseen(kWriteTakes);
            return writeBytesSafely(file, bytes, reason);
        },
        BackgroundWriter::Order::Paced, clock.source());
    BackgroundWriter& writer = owner.writer();
    writer.write(path, "first");
    clock.advance(BackgroundWriter::kQuiet, writer);
    test::waitForPostedWork(writer);
    QCOMPARE(writes.load(), 1);

    // A burst longer than the longest wait, shorter than the share.
    QByteArray newest;
    for (milliseconds waited{0}; waited < BackgroundWriter::kLongestWait + kSpacing; waited += kSpacing) {
        newest = QByteArray::number(waited.count());
        writer.write(path, newest);
        clock.advance(kSpacing, writer);
        test::waitForPostedWork(writer);
    }
    QCOMPARE(writes.load(), 1);
    QCOMPARE(test::fileBytes(path), QByteArray("first"));

    clock.advance(BackgroundWriter::kQuiet, writer);
    test::waitForPostedWork(writer);
    QCOMPARE(writes.load(), 2);
    QCOMPARE(test::fileBytes(path), newest);
}

void TestBackgroundWriter::outcomesArriveThroughTheEventLoop()
{
    BackgroundWriter& writer = BackgroundWriter::instance();
    const QString path = pathOf(QStringLiteral("a.quoh"));
    int told = 0;
    writer.write(path, "text", [&told](bool written, const QString&) { told += written ? 1 : 100; });
    test::runEventsUntilWorkerCaughtUp(writer);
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
    QSemaphore writeEnded;
    writer.post([&writeEnded] { writeEnded.release(); });
    writeEnded.acquire(); // the write has ended; its outcome waits for the UI thread
    writer.cancel(path);
    test::runEventsUntilWorkerCaughtUp(writer);
    QCOMPARE(told, 0);
}

// Letting a file go never waits for its write under way, which the disk may
// hold up for long: cancel returns while it is held. That write ends by
// itself, with what follows it on the worker but without its outcome, and
// work posted after the cancel runs once it has ended, where the file may go.
void TestBackgroundWriter::cancelLeavesTheWriteUnderWayToEnd()
{
    test::HeldWrites held;
    BackgroundWriter& writer = held.writer();
    const QString path = pathOf(QStringLiteral("let go.quoh"));
    int told = 0;
    std::atomic<bool> followed{false};
    writer.write(
        path, {QByteArray("late")}, [&told](bool, const QString&) { ++told; },
        [&followed](bool written) { followed = written; });
    QVERIFY(held.hurryUntilOneIsHeld());
    writer.cancel(path);
    QVERIFY2(!held.heldTooLong(), "cancel waited for the write under way");
    std::atomic<bool> foundWritten{false};
    writer.post([&foundWritten, path] { foundWritten = QFile::remove(path); });
    QVERIFY(!QFile::exists(path));
    held.release();
    test::runEventsUntilWorkerSettled(writer);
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

// A write with no path names no file: it takes no other job's place (not a
// posted job's, whose path is empty too, nor another such write's), and each
// reports its failure. Such a write is due at once and takes turns with
// the posted work like any due write.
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
        writer.post([&workRan] { workRan = true; }, [&told] { told << QStringLiteral("work finished"); });
        writer.write(QString(), "first", noteAs(QStringLiteral("first")));
        writer.write(QString(), "second", noteAs(QStringLiteral("second")));
        writer.write(path, "named", noteAs(QStringLiteral("named")));
    }
    writer.finishAll();
    QVERIFY(workRan);
    QCOMPARE(told, QStringList({"first failed", "work finished", "second failed", "named written"}));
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
    test::runEventsUntilWorkerCaughtUp(writer);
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
        test::runEventsUntilWorkerCaughtUp(writer);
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
