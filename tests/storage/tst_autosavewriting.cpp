#include "document/AnalysisDocument.h"
#include "model/Handelse.h"
#include "window/HandelseFonster.h"
#include "ScriptedPlatform.h"
#include "storage/Autosave.h"
#include "storage/AutosaveTemporaries.h"
#include "storage/BackgroundWriter.h"
#include "storage/DocumentXml.h"
#include "storage/UndoHistory.h"
#include "strings/DynStrings.h"

#include "CommandWindow.h"
#include "FileSizeLimit.h"
#include "ManualClock.h"
#include "ReadOnlyFolder.h"
#include "SampleAnalysis.h"
#include "TestSupport.h"
#include "WorkerGate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>

#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>

using namespace orlev;

// The autosave file is written by the background writer while the user goes
// on editing: it ends up holding the newest state, and a write that fails is
// told on the UI thread, once.
class TestAutosaveWriting : public QObject {
    Q_OBJECT
private slots:
    void init();
    void fileAfterABurstHoldsTheStateShown_data();
    void fileAfterABurstHoldsTheStateShown();
    void burstInAWindowIsWrittenAtThePaceOfItsWrites();
    void failedWriteIsToldOnce_data();
    void failedWriteIsToldOnce();
    void fileThatCannotBeMadeIsToldWithWhy_data();
    void fileThatCannotBeMadeIsToldWithWhy();
    void outcomeOfAClosedDocumentIsDropped();
    void writingThatThrowsIsToldAsAFailedWrite();

private:
    std::unique_ptr<ScriptedPlatform> platform_;
};

void TestAutosaveWriting::init()
{
    platform_ = std::make_unique<ScriptedPlatform>();
    platform_->installAsCurrent();
}

void TestAutosaveWriting::fileAfterABurstHoldsTheStateShown_data()
{
    // c = change, u = undo, r = redo; with the worker held the whole burst
    // waits in the queue at once, without it the writes overlap the edits.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("held");
    const QString burst = QStringLiteral("cccccccccc" "uuu" "cc" "uu" "r" "ccccc" "uuuuu" "rr");
    QTest::newRow("held, ends on redo") << burst << true;
    QTest::newRow("running, ends on redo") << burst << false;
    QTest::newRow("held, ends on undo") << burst + QStringLiteral("u") << true;
    QTest::newRow("held, ends on a change") << burst + QStringLiteral("c") << true;
    QTest::newRow("running, ends on a change") << burst + QStringLiteral("uc") << false;
}

void TestAutosaveWriting::fileAfterABurstHoldsTheStateShown()
{
    QFETCH(QString, steps);
    QFETCH(bool, held);
    auto doc = test::newWindowDocument();
    test::buildSampleAnalysis(*doc);
    {
        std::optional<test::WorkerGate> gate;
        if (held)
            gate.emplace(BackgroundWriter::instance());
        for (const QChar step : steps) {
            if (step == QLatin1Char('c'))
                test::recordAChange(*doc);
            else if (step == QLatin1Char('u'))
                UndoPrevState(*doc);
            else
                UndoNextState(*doc);
        }
    }
    QCOMPARE(QString::fromUtf8(test::autosavedBytes(*doc)), doc->undoState(doc->undoPoint()));
    QVERIFY(platform_->messages.isEmpty());
    QCOMPARE(QDir(platform_->documentsFolder()).entryList(QDir::Files | QDir::Hidden),
             QStringList({QFileInfo(doc->autosparfil).fileName(),
                          QFileInfo(Autosave::lockPathFor(doc->autosparfil)).fileName()}));
}

// Edits in a window, each moving every event, while every autosave write
// takes 200 ms on the test clock: the first edit after a pause is on disk at
// once; while the edits keep coming every 100 ms, the file is written as
// often as the writes' own cost allows, and no edit waits longer than the
// write under way, the spacing and its own write; once they stop, the
// newest state reaches the file with no further edit.
void TestAutosaveWriting::burstInAWindowIsWrittenAtThePaceOfItsWrites()
{
    using std::chrono::milliseconds;
    constexpr milliseconds kWriteTakes{200};
    constexpr milliseconds kEditsEvery{100};
    constexpr int kEdits = 12;
    const milliseconds longestWait = (BackgroundWriter::kWaitPerWriteTime + 2) * kWriteTakes + kEditsEvery;
    test::ManualClock clock;
    const BackgroundWriter::TimeSource now = clock.source();
    std::atomic<int> writes{0};
    ApplicationWriter owner(
        [&](const QString& path, const QByteArray& bytes, QString* reason) {
            ++writes;
            clock.advanceUnseen(kWriteTakes);
            return Autosave::replaceContent(path, bytes, reason);
        },
        BackgroundWriter::Order::Paced, now);
    BackgroundWriter& writer = owner.writer();
    QPointer<HandelseFonster> window = test::showCommandWindow();
    const auto closeWindow = qScopeGuard([&window] { test::discardWindow(window); });
    test::showAnalysis(*window, &test::buildSampleAnalysis);
    QVERIFY(test::triggerCommand(*window, "AnalysdelGles"));
    AnalysisDocument& doc = window->document();
    const QString path = doc.autosparfil;
    Autosave::finishWrites(doc);
    clock.advance(std::chrono::minutes(1), writer); // a pause

    const auto stateShown = [&doc] { return doc.undoState(doc.undoPoint()).toUtf8(); };
    QList<QByteArray> states; // of each edit
    QList<BackgroundWriter::Clock::time_point> made;
    for (int edit = 0; edit < kEdits; ++edit) {
        QVERIFY(test::triggerCommand(*window, edit % 2 == 0 ? "AnalysdelIhop" : "AnalysdelGles"));
        states << stateShown();
        made << now();
        QVERIFY(test::nothingDue(writer));
        if (edit == 0) // the file was not written for long
            QCOMPARE(test::fileBytes(path), states.first());
        // The edits after the one the file holds wait for the disk.
        const qsizetype onDisk = states.lastIndexOf(test::fileBytes(path));
        QVERIFY(onDisk >= 0);
        if (onDisk < edit) {
            const auto waited = now() - made.at(onDisk + 1);
            QVERIFY2(waited <= longestWait, qPrintable(QStringLiteral("edit %1 waited %2 ms")
                                                           .arg(onDisk + 1)
                                                           .arg(std::chrono::duration_cast<milliseconds>(waited).count())));
        }
        clock.advance(kEditsEvery, writer);
    }
    const int writtenInBurst = writes;

    // Nothing more is handed over: the newest state comes due by itself.
    clock.advance(longestWait, writer);
    QVERIFY(test::nothingDue(writer));
    QCOMPARE(test::fileBytes(path), stateShown());
    QVERIFY(writes <= writtenInBurst + 1);
    QVERIFY(platform_->messages.isEmpty());
}

void TestAutosaveWriting::failedWriteIsToldOnce_data()
{
    QTest::addColumn<QString>("cause");
    QTest::newRow("a folder took the file's place") << "folder in place";
    QTest::newRow("the Documents folder became read-only") << "read-only";
    // The new content is larger than the room left: the write stops part-way.
    QTest::newRow("the disk filled up") << "disk full";
}

// Several changes fail to reach the disk: the user hears of it once, with the
// file and the system's reason; once a write succeeds again, a later failure
// is told again. The message comes through the UI thread's event loop.
void TestAutosaveWriting::failedWriteIsToldOnce()
{
    QFETCH(QString, cause);
    const bool folderInPlace = cause == QLatin1String("folder in place");
    auto doc = test::newWindowDocument();
    test::recordAChange(*doc);
    const QString path = doc->autosparfil;
    const QByteArray lastWritten = test::autosavedBytes(*doc);
    const QStringList filesWritten = QDir(platform_->documentsFolder()).entryList(QDir::Files | QDir::Hidden);
    std::optional<test::ReadOnlyFolder> readOnly;
    std::optional<test::FileSizeLimit> diskFull;
    const auto breakWriting = [&] {
        if (folderInPlace)
            return QFile::remove(path) && QDir().mkdir(path);
        if (cause == QLatin1String("read-only"))
            return readOnly.emplace(platform_->documentsFolder()).active();
        return diskFull.emplace(static_cast<rlim_t>(lastWritten.size())).active();
    };
    const auto mendWriting = [&] {
        readOnly.reset();
        diskFull.reset();
        return !folderInPlace || QDir().rmdir(path);
    };
    if (!breakWriting()) {
        mendWriting();
        QSKIP("writing cannot be stopped here");
    }
    for (int i = 0; i < 3; ++i)
        test::recordAChange(*doc);
    test::runEventsUntilWorkerCaughtUp(BackgroundWriter::instance());
    QVERIFY(mendWriting());
    QCOMPARE(platform_->messages.size(), 1);
    const QStringList lines = platform_->messages.first().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), DynStrings::strErrorAutosave());
    QCOMPARE(lines.at(1), path);
    QVERIFY(!lines.at(2).isEmpty());
    if (cause == QLatin1String("disk full"))
        QCOMPARE(lines.at(2), test::FileSizeLimit::systemReason());
    if (!folderInPlace) { // the file keeps the last state that was written whole, nothing beside it
        QCOMPARE(test::fileBytes(path), lastWritten);
        QCOMPARE(QDir(platform_->documentsFolder()).entryList(QDir::Files | QDir::Hidden), filesWritten);
    }

    test::recordAChange(*doc);
    QCOMPARE(QString::fromUtf8(test::autosavedBytes(*doc)), doc->undoState(doc->undoPoint()));
    QCOMPARE(platform_->messages.size(), 1);

    QVERIFY(breakWriting());
    test::recordAChange(*doc);
    test::recordAChange(*doc);
    test::runEventsUntilWorkerCaughtUp(BackgroundWriter::instance());
    QVERIFY(mendWriting());
    QCOMPARE(platform_->messages.size(), 2);
}

void TestAutosaveWriting::fileThatCannotBeMadeIsToldWithWhy_data()
{
    QTest::addColumn<QString>("cause");
    QTest::newRow("the Documents folder is read-only") << "read-only";
    // Files can be made there, but hold nothing: as on a full disk.
    QTest::newRow("no file can grow") << "no room";
}

// The first change of a document finds no autosave file can be made in the
// Documents folder: the user is told the folder and the system's reason.
void TestAutosaveWriting::fileThatCannotBeMadeIsToldWithWhy()
{
    QFETCH(QString, cause);
    const QString folder = platform_->documentsFolder();
    auto doc = test::newWindowDocument();
    {
        std::optional<test::ReadOnlyFolder> readOnly;
        std::optional<test::FileSizeLimit> noRoom;
        if (cause == QLatin1String("read-only") ? !readOnly.emplace(folder).active()
                                                 : !noRoom.emplace(0).active())
            QSKIP("making files cannot be stopped here");
        test::recordAChange(*doc);
        test::recordAChange(*doc);
        // The writer makes the file, and finds out it cannot.
        QVERIFY(test::runEventsUntilWorkerCaughtUp(BackgroundWriter::instance()));
    }
    QVERIFY(doc->autosparfil.isEmpty());
    QCOMPARE(platform_->messages.size(), 1);
    const QStringList lines = platform_->messages.first().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), DynStrings::strErrorAutosave());
    QCOMPARE(lines.at(1), folder);
    if (cause == QLatin1String("no room"))
        QCOMPARE(lines.at(2), test::FileSizeLimit::systemReason());
    else
        QVERIFY(!lines.at(2).isEmpty());
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A document that ends before its write's outcome arrives is not touched by it.
void TestAutosaveWriting::outcomeOfAClosedDocumentIsDropped()
{
    auto doc = test::newWindowDocument();
    test::recordAChange(*doc);
    const QString path = doc->autosparfil;
    // The first write lands before its file is taken away, so the next one fails.
    Autosave::finishWrites(*doc);
    QVERIFY(QFile::remove(path) && QDir().mkdir(path));
    {
        test::WorkerGate gate(BackgroundWriter::instance());
        test::recordAChange(*doc);
        doc.reset();
    }
    test::runEventsUntilWorkerCaughtUp(BackgroundWriter::instance());
    QVERIFY(platform_->messages.isEmpty());
    QVERIFY(QDir().rmdir(path));
}

// The writing of the autosave file throws (a fault below the writer, not a
// refusal of the disk): the user is told as of any failed write, with the
// exception's words, and the program goes on; the next write that works
// brings the file up to date.
void TestAutosaveWriting::writingThatThrowsIsToldAsAFailedWrite()
{
    std::atomic<bool> failing{true};
    ApplicationWriter writer([&failing](const QString& path, const QByteArray& bytes, QString* reason) {
        if (failing)
            throw std::runtime_error("the disk controller went away");
        return Autosave::replaceContent(path, bytes, reason);
    });
    auto doc = test::newWindowDocument();
    test::recordAChange(*doc);
    test::recordAChange(*doc);
    test::runEventsUntilWorkerCaughtUp(BackgroundWriter::instance());
    QCOMPARE(platform_->messages,
             QStringList({DynStrings::strErrorAutosave() + QLatin1Char('\n') + doc->autosparfil
                          + QStringLiteral("\nthe disk controller went away")}));
    QCOMPARE(test::fileBytes(doc->autosparfil), QByteArray());
    failing = false;
    test::recordAChange(*doc);
    QCOMPARE(QString::fromUtf8(test::autosavedBytes(*doc)), doc->undoState(doc->undoPoint()));
    QCOMPARE(platform_->messages.size(), 1);
}

QTEST_MAIN(TestAutosaveWriting)
#include "tst_autosavewriting.moc"
