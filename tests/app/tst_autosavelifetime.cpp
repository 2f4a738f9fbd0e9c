#include "commands/HMenuBar.h"
#include "editing/DocumentSession.h"
#include "commands/MessageDialog.h"
#include "storage/Autosave.h"
#include "storage/DocumentXml.h"
#include "strings/DynStrings.h"
#include "window/HandelseFonsterCommands.h"

#include "AppTestCase.h"
#include "FileSizeLimit.h"
#include "CommandWindow.h"
#include "HeldMakings.h"
#include "SampleAnalysis.h"
#include "TestSupport.h"
#include "WorkerGate.h"

#include <QDir>
#include <QLockFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <new>

using namespace orlev;

// Saving, closing and quitting never leave an autosave file behind, even
// while the background writer still holds writes for it: a write that lands
// after its file was removed would bring the file back, and the next start
// would offer saved or abandoned work as recovered.
class TestAutosaveLifetime : public test::AppTestCase {
    Q_OBJECT
private slots:
    void init() { startApp(); }
    void cleanup() { stopApp(); }
    void noAutosaveFileIsLeftBehind_data();
    void noAutosaveFileIsLeftBehind();
    void nothingWaitsForAnAutosaveWriteUnderWay_data();
    void nothingWaitsForAnAutosaveWriteUnderWay();
    void letGoFileGoesWithoutWaitingForPacking();
    void firstChangeDoesNotWaitForTheDocumentsFolder_data();
    void firstChangeDoesNotWaitForTheDocumentsFolder();
    void aFileMadeUnderTheNextNameLeavesTheFirstOneAlone_data();
    void aFileMadeUnderTheNextNameLeavesTheFirstOneAlone();
    void aMakingThatRunsOutOfMemoryIsToldAndTriedAgain();
    void recoveredWorkKeepsItsFileUntilTheNewOneIsWritten_data();
    void recoveredWorkKeepsItsFileUntilTheNewOneIsWritten();
    void writerEndsWithTheApplication();

private:
    HandelseFonster* editedWindow();
    bool run(HandelseFonster& window, const QString& command)
    {
        return windowMenus(window)->dispatch(command);
    }
};

HandelseFonster* TestAutosaveLifetime::editedWindow()
{
    HandelseFonster* window = app_->Event_NewDocument();
    for (int i = 0; i < 3; ++i) {
        test::changeDocument(*window);
    }
    return window;
}

void TestAutosaveLifetime::noAutosaveFileIsLeftBehind_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("save") << "save";
    QTest::newRow("save as") << "save as";
    QTest::newRow("close unchanged after save") << "save, close";
    QTest::newRow("quit while writes are queued") << "quit";
    QTest::newRow("quit, saving while writes are queued") << "quit, saving";
    QTest::newRow("window close while writes are queued") << "close";
}

void TestAutosaveLifetime::noAutosaveFileIsLeftBehind()
{
    QFETCH(QString, ending);
    QTemporaryDir saved;
    const QString savedFile = saved.filePath(QStringLiteral("saved.quoh"));
    QPointer<HandelseFonster> window;
    QPointer<HandelseFonster> other;
    {
        // Every write of the edits below waits in the queue while the
        // document is saved, closed or the program quits.
        test::WorkerGate gate(BackgroundWriter::instance());
        window = editedWindow();
        QVERIFY(!window->document().autosparfil.isEmpty()); // its making waits too
        if (ending == QLatin1String("save")) {
            window->document().dokumentfil = savedFile;
            QVERIFY(run(*window, QStringLiteral("FileSave")));
        } else if (ending.startsWith(QLatin1String("save"))) {
            platform_->queueSaveFile(savedFile);
            QVERIFY(run(*window, QStringLiteral("FileSaveAs")));
            if (ending.endsWith(QLatin1String("close")))
                QVERIFY(window->close()); // unchanged: no question
        } else if (ending.startsWith(QLatin1String("quit"))) {
            other = editedWindow();
            const bool saving = ending.endsWith(QLatin1String("saving"));
            platform_->queueDialogResult(dialogFonster::kNoResultCode); // the newest window first
            platform_->queueDialogResult(saving ? int(QDialog::Accepted) : dialogFonster::kNoResultCode);
            if (saving)
                platform_->queueSaveFile(savedFile);
            QVERIFY(app_->FileQuit_Action());
            QVERIFY(app_->documentWindows().isEmpty());
        } else {
            platform_->queueDialogResult(dialogFonster::kNoResultCode);
            QVERIFY(window->close());
        }
        QCOMPARE(platform_->unansweredRequests, 0);
    }
    BackgroundWriter::instance().finishAll();
    QCOMPARE(QDir(platform_->documentsFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(platform_->messages.isEmpty());
    if (ending != QLatin1String("quit") && ending != QLatin1String("close"))
        QVERIFY(QFile::exists(savedFile));
}

void TestAutosaveLifetime::nothingWaitsForAnAutosaveWriteUnderWay_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Save") << "save";
    QTest::newRow("Save As") << "save as";
    QTest::newRow("Close, Don't Save") << "close";
    QTest::newRow("a start that recovers work") << "start";
}

// The Documents folder may be slow or stop answering. A Save, a close or a
// start never waits there for an autosave write the user did not ask for:
// each returns while that write is still under way. The autosave file it
// lets go, and its lock, stay until the write has ended (the lock keeps its
// name from other windows and its work from other runs meanwhile), then go;
// recovered work's file goes once the work's own autosave file holds it.
void TestAutosaveLifetime::nothingWaitsForAnAutosaveWriteUnderWay()
{
    QFETCH(QString, command);
    const QDir documents(platform_->documentsFolder());
    QTemporaryDir saved;
    const QString savedFile = saved.filePath(QStringLiteral("saved.quoh"));
    const QString left = documents.filePath(QStringLiteral("autosaved_ORLEV-data_20260101120000.quoh"));
    const QDateTime leftWritten = QDateTime::fromString(QStringLiteral("2026-01-01T12:00:10"), Qt::ISODate);
    const bool start = command == QLatin1String("start");
    if (start) {
        QVERIFY(test::writeFileBytes(left, test::dataAsCurrentVersion(QStringLiteral("documents/complete.quoh")),
                                     leftWritten));
    }
    test::HeldWrites held;
    QPointer<HandelseFonster> window;
    QString autosave; // the file whose write is held
    if (start) {
        app_->Event_Open();
        QVERIFY2(!held.heldTooLong(), "the start waited for the recovered work's autosave write");
        QCOMPARE(app_->documentWindows().size(), 1);
        window = app_->documentWindows().first();
        QVERIFY(window->document().isChanged());
        autosave = window->document().autosparfil;
        QVERIFY(QFile::exists(left));
        QVERIFY(held.hurryUntilOneIsHeld());
        QVERIFY(QFile::exists(left)); // the work's own file does not hold it yet
    } else {
        window = editedWindow();
        autosave = window->document().autosparfil;
        QVERIFY(held.hurryUntilOneIsHeld());
        if (command == QLatin1String("save")) {
            window->document().dokumentfil = savedFile;
            QVERIFY(run(*window, QStringLiteral("FileSave")));
        } else if (command == QLatin1String("save as")) {
            platform_->queueSaveFile(savedFile);
            QVERIFY(run(*window, QStringLiteral("FileSaveAs")));
        } else {
            platform_->queueDialogResult(dialogFonster::kNoResultCode);
            QVERIFY(window->close());
        }
        QVERIFY2(!held.heldTooLong(), "the command waited for the autosave write under way");
        QCOMPARE(platform_->unansweredRequests, 0);
        if (command == QLatin1String("close")) {
            QVERIFY(app_->documentWindows().isEmpty());
        } else {
            QVERIFY(!window->document().isChanged());
            QVERIFY(window->document().autosparfil.isEmpty());
            QCOMPARE(test::fileBytes(savedFile), documentXmlText(window->document()));
        }
        // Nothing can write the file yet: it stays, and keeps its lock.
        QVERIFY(QFile::exists(autosave));
        QVERIFY(QFile::exists(Autosave::lockPathFor(autosave)));
    }
    QVERIFY(!autosave.isEmpty());

    held.release();
    test::runEventsUntilWorkerSettled(held.writer());
    QVERIFY(!held.heldTooLong());
    QVERIFY2(platform_->messages.size() == (start ? 1 : 0), qPrintable(platform_->messages.join('|')));
    QStringList expected;
    if (start) {
        // The work in its own file, as last autosaved by the run that left it.
        expected << QFileInfo(autosave).fileName() << QFileInfo(Autosave::lockPathFor(autosave)).fileName();
        expected.sort();
        QCOMPARE(test::fileBytes(autosave), documentXmlText(window->document()));
        QCOMPARE(QFileInfo(autosave).lastModified(), leftWritten);
    }
    QCOMPARE(documents.entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

// Packing undo states falls behind (held here, as on a machine busy with
// other work) while a write of the autosave file is under way: a Save lets
// the file go, and the file and its lock are gone as soon as that write has
// ended, with all the packing still waiting. A crash then brings nothing
// back that is saved.
void TestAutosaveLifetime::letGoFileGoesWithoutWaitingForPacking()
{
    QTemporaryDir saved;
    const QString savedFile = saved.filePath(QStringLiteral("saved.quoh"));
    test::HeldWrites held;
    QPointer<HandelseFonster> window = editedWindow();
    QVERIFY(held.hurryUntilOneIsHeld());
    const QString autosave = held.writer().fileOf(window->document().autosparfil);
    test::WorkerGate packing(held.writer(), test::WorkerGate::Holds::Packing);
    for (int i = 0; i < 3; ++i)
        test::changeDocument(*window); // more packing, and a newer text, queued
    window->document().dokumentfil = savedFile;
    QVERIFY(run(*window, QStringLiteral("FileSave")));
    QVERIFY(window->document().autosparfil.isEmpty());
    // The write under way still holds it.
    QVERIFY(QFile::exists(autosave));
    QVERIFY(QFile::exists(Autosave::lockPathFor(autosave)));

    held.release();
    QVERIFY2(test::noWriteDue(held.writer()), "the removal waited for the packing held");
    QVERIFY(!held.heldTooLong());
    QVERIFY(!QFile::exists(autosave));
    QVERIFY(!QFile::exists(Autosave::lockPathFor(autosave)));
    packing.release();
    QVERIFY(test::runEventsUntilWorkerSettled(held.writer()));
    QCOMPARE(QDir(platform_->documentsFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QVERIFY2(platform_->messages.isEmpty(), qPrintable(platform_->messages.join('|')));
}

void TestAutosaveLifetime::firstChangeDoesNotWaitForTheDocumentsFolder_data()
{
    QTest::addColumn<QString>("folder"); // what stands where Documents should be
    QTest::newRow("a folder still to be made") << "missing";
    QTest::newRow("a folder whose first name is taken") << "name taken";
    QTest::newRow("a file: no folder can be made") << "file";
}

// The Documents folder may stop answering (a network share whose server went
// quiet): the first change of a document returns while the writer, which
// makes the folder, the autosave file and its lock, is held there. Nothing
// is made meanwhile, and every window goes on working; once the writer goes
// on, the file is made and holds the work, under the next name where the
// first was taken on disk, or where none can be made the user is told, once
// however many changes follow.
void TestAutosaveLifetime::firstChangeDoesNotWaitForTheDocumentsFolder()
{
    QFETCH(QString, folder);
    QTemporaryDir base;
    const QString documents = base.filePath(folder == QLatin1String("file") ? QStringLiteral("Documents")
                                                                            : QStringLiteral("home/Documents"));
    if (folder == QLatin1String("file"))
        QVERIFY(test::writeFileBytes(documents, "not a folder"));
    platform_->setDocumentsFolder(documents);
    const QDateTime moment = QDateTime::fromString(QStringLiteral("2026-03-01T10:20:30"), Qt::ISODate);
    platform_->setNow(moment);
    const QString first = QDir(documents).filePath(QStringLiteral("autosaved_ORLEV-data_20260301102030.quoh"));
    const QByteArray leftBehind = "left behind";
    if (folder == QLatin1String("name taken")) {
        QVERIFY(QDir().mkpath(documents));
        QVERIFY(test::writeFileBytes(first, leftBehind));
    }
    BackgroundWriter& writer = BackgroundWriter::instance();
    QPointer<HandelseFonster> window = app_->Event_NewDocument();
    QPointer<HandelseFonster> other = app_->Event_NewDocument();
    {
        test::WorkerGate folderHeld(writer, test::WorkerGate::Holds::Writing);
        test::changeDocument(*window);
        QCOMPARE(window->document().autosparfil, first);
        // Nothing was made on the way.
        if (folder == QLatin1String("missing"))
            QVERIFY(!QFileInfo::exists(QFileInfo(documents).path()));
        if (folder == QLatin1String("name taken"))
            QCOMPARE(QDir(documents).entryList(QDir::Files | QDir::Hidden), QStringList({QFileInfo(first).fileName()}));
        // The other window goes on working, and asks for a name of its own.
        test::changeDocument(*other);
        QVERIFY(!other->document().autosparfil.isEmpty());
        QVERIFY(other->document().autosparfil != first);
    }
    QVERIFY(test::runEventsUntilWorkerSettled(writer));
    test::changeDocument(*window);
    test::changeDocument(*window);
    QVERIFY(test::runEventsUntilWorkerSettled(writer));
    AnalysisDocument& doc = window->document();
    if (folder == QLatin1String("file")) {
        QVERIFY(doc.autosparfil.isEmpty());
        QVERIFY(other->document().autosparfil.isEmpty());
        // Told once, with the folder, however many changes followed.
        QCOMPARE(platform_->messages.size(), 2); // once for each window
        QVERIFY(platform_->messages.first().startsWith(DynStrings::strErrorAutosave() + QLatin1Char('\n') + documents));
        QCOMPARE(test::fileBytes(documents), QByteArray("not a folder"));
        return;
    }
    QVERIFY2(platform_->messages.isEmpty(), qPrintable(platform_->messages.join('|')));
    const QString made = doc.autosparfil;
    if (folder == QLatin1String("name taken")) {
        QVERIFY(made != first);
        QCOMPARE(test::fileBytes(first), leftBehind);
        QVERIFY(!QFileInfo::exists(Autosave::lockPathFor(first)));
    } else {
        QCOMPARE(made, first);
        QCOMPARE(QFileInfo(documents).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }
    QCOMPARE(test::fileBytes(made), documentXmlText(doc));
    QVERIFY(QFileInfo::exists(Autosave::lockPathFor(made)));
    QCOMPARE(QFileInfo(made).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    QCOMPARE(test::fileBytes(other->document().autosparfil), documentXmlText(other->document()));

    // A save lets go of it, and of its lock.
    QTemporaryDir saved;
    doc.dokumentfil = saved.filePath(QStringLiteral("saved.quoh"));
    QVERIFY(run(*window, QStringLiteral("FileSave")));
    QVERIFY(test::runEventsUntilWorkerSettled(writer));
    QVERIFY(!QFileInfo::exists(made));
    QVERIFY(!QFileInfo::exists(Autosave::lockPathFor(made)));
}

void TestAutosaveLifetime::aFileMadeUnderTheNextNameLeavesTheFirstOneAlone_data()
{
    // Who has the file of the name the window asked for: "a running copy"
    // (its lock held), or "a crashed run" (work not yet recovered, no lock).
    QTest::addColumn<QString>("owner");
    // What the window does while its own file is made under the next name:
    // "save" (the file is let go while it is being made), or "change" (once
    // the file is made, before the window has heard of it).
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("a running copy's file, a Save while it is made") << "a running copy" << "save";
    QTest::newRow("a crashed run's work, a Save while it is made") << "a crashed run" << "save";
    QTest::newRow("a running copy's file, a change before the window hears") << "a running copy" << "change";
    QTest::newRow("a crashed run's work, a change before the window hears") << "a crashed run" << "change";
}

// The name a window asks for is taken on disk, by another copy's work or
// by work a crash left for the next start: the writer makes the window's
// file under the next name. Whatever the window does before it hears so
// (the removal of the file it lets go, a write of a new change), it reaches
// the file made for it, and the other file stays as it was.
void TestAutosaveLifetime::aFileMadeUnderTheNextNameLeavesTheFirstOneAlone()
{
    QFETCH(QString, owner);
    QFETCH(QString, meanwhile);
    const QDir documents(platform_->documentsFolder());
    platform_->setNow(QDateTime::fromString(QStringLiteral("2026-03-01T10:20:30"), Qt::ISODate));
    const QString first = documents.filePath(QStringLiteral("autosaved_ORLEV-data_20260301102030.quoh"));
    const QString next = documents.filePath(QStringLiteral("autosaved_ORLEV-data_20260301102030_2.quoh"));
    const QByteArray otherWork = test::dataAsCurrentVersion(QStringLiteral("documents/complete.quoh"));
    QVERIFY(test::writeFileBytes(first, otherWork));
    const std::unique_ptr<QLockFile> othersLock = Autosave::lockOf(first);
    if (owner == QLatin1String("a running copy"))
        QVERIFY(othersLock->tryLock(0));
    const QByteArray othersLockBytes = test::fileBytes(Autosave::lockPathFor(first));

    BackgroundWriter& writer = BackgroundWriter::instance();
    QPointer<HandelseFonster> window = app_->Event_NewDocument();
    AnalysisDocument& doc = window->document();
    QTemporaryDir saved;
    {
        test::HeldMakings held;
        test::changeDocument(*window);
        QCOMPARE(doc.autosparfil, first);
        QVERIFY2(held.oneIsHeld(), "the window's file was never made");
        if (meanwhile == QLatin1String("save")) {
            doc.dokumentfil = saved.filePath(QStringLiteral("saved.quoh"));
            QVERIFY(run(*window, QStringLiteral("FileSave")));
            QVERIFY(doc.autosparfil.isEmpty());
        } else {
            held.release();
            // Made, and the word of it on its way to the window, which has
            // not had it yet: its events have not turned.
            QVERIFY(test::noWriteDue(writer));
            QCOMPARE(doc.autosparfil, first);
            test::changeDocument(*window);
        }
    }
    QVERIFY(test::runEventsUntilWorkerSettled(writer));

    QCOMPARE(test::fileBytes(first), otherWork);
    QCOMPARE(test::fileBytes(Autosave::lockPathFor(first)), othersLockBytes);
    QVERIFY2(platform_->messages.isEmpty(), qPrintable(platform_->messages.join('|')));
    if (meanwhile == QLatin1String("save")) {
        QVERIFY2(!QFileInfo::exists(next), "the file made for the saved work was left behind");
        QVERIFY(!QFileInfo::exists(Autosave::lockPathFor(next)));
        QVERIFY(QFileInfo::exists(doc.dokumentfil));
        return;
    }
    QCOMPARE(doc.autosparfil, next);
    QCOMPARE(test::fileBytes(next), documentXmlText(doc));
}

// Memory that runs out while the window's autosave file is made is a failed
// making: the user is told, once however many changes fail so, the window
// has no autosave file, and the next change tries again.
void TestAutosaveLifetime::aMakingThatRunsOutOfMemoryIsToldAndTriedAgain()
{
    std::atomic<int> failing{2}; // the makings that run out of memory
    const test::MakingHook outOfMemory([&failing] {
        if (failing.fetch_sub(1) > 0)
            throw std::bad_alloc();
    });
    BackgroundWriter& writer = BackgroundWriter::instance();
    QPointer<HandelseFonster> window = app_->Event_NewDocument();
    AnalysisDocument& doc = window->document();
    const QString told = DynStrings::strErrorAutosave() + QLatin1Char('\n') + platform_->documentsFolder()
                         + QLatin1Char('\n') + DynStrings::strErrorMemory();

    test::changeDocument(*window);
    QVERIFY(test::runEventsUntilWorkerSettled(writer));
    QCOMPARE(platform_->messages, QStringList{told});
    QVERIFY(doc.autosparfil.isEmpty());
    QCOMPARE(QDir(platform_->documentsFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());

    test::changeDocument(*window);
    QVERIFY(test::runEventsUntilWorkerSettled(writer));
    QCOMPARE(platform_->messages.size(), 1);
    QVERIFY(doc.autosparfil.isEmpty());

    test::changeDocument(*window);
    QVERIFY(test::runEventsUntilWorkerSettled(writer));
    QCOMPARE(platform_->messages.size(), 1);
    QVERIFY(!doc.autosparfil.isEmpty());
    QCOMPARE(test::fileBytes(doc.autosparfil), documentXmlText(doc));
    QVERIFY(doc.autosaveLock);
}

void TestAutosaveLifetime::recoveredWorkKeepsItsFileUntilTheNewOneIsWritten_data()
{
    QTest::addColumn<QString>("next"); // what the window's next autosave write meets
    QTest::newRow("the next write fails too") << "fails";
    QTest::newRow("the next write waits behind other work") << "waits";
}

// Recovered work is first written to an autosave file of its own; the file
// it came from may only go once that write has landed. The start does not
// wait for the write: it tells what was recovered. When the write then
// fails (here: the disk is full), the old file stays and the user is told.
// So it stays while the window's next write fails as well, or has not yet
// been done, and goes once one has landed.
void TestAutosaveLifetime::recoveredWorkKeepsItsFileUntilTheNewOneIsWritten()
{
    QFETCH(QString, next);
    const QString left = QDir(platform_->documentsFolder())
                             .filePath(QStringLiteral("autosaved_ORLEV-data_20260101120000.quoh"));
    const QByteArray work = test::dataAsCurrentVersion(QStringLiteral("documents/complete.quoh"));
    QVERIFY(test::writeFileBytes(left, work));
    const auto diskFull = [&work] { return std::make_unique<test::FileSizeLimit>(rlim_t(work.size() / 2)); };
    QList<HandelseFonster*> recovered;
    {
        const auto full = diskFull();
        if (!full->active())
            QSKIP("the file size cannot be limited here");
        recovered = app_->recoverAutosavedDocuments();
        QCOMPARE(platform_->messages.size(), 1);
        test::runEventsUntilWorkerSettled(BackgroundWriter::instance());
    }
    QCOMPARE(recovered.size(), 1);
    QVERIFY(recovered.first()->document().isChanged());
    QCOMPARE(test::fileBytes(left), work);
    const QStringList told = platform_->messages;
    QCOMPARE(told.size(), 3); // what was recovered, the failed write, the file kept
    QVERIFY(told.at(0).startsWith(DynStrings::strRecovered1() + QStringLiteral("1\n")));
    QVERIFY(told.at(1).startsWith(DynStrings::strErrorAutosave()));
    QVERIFY(told.at(1).endsWith(test::FileSizeLimit::systemReason()));
    QCOMPARE(told.at(2), DynStrings::strRecoveredNotAutosaved() + QLatin1Char(' ') + QDir::toNativeSeparators(left));

    HandelseFonster& window = *recovered.first();
    BackgroundWriter& writer = BackgroundWriter::instance();
    if (next == QLatin1String("fails")) {
        const auto full = diskFull();
        test::changeDocument(window);
        test::runEventsUntilWorkerCaughtUp(writer);
    } else {
        const test::WorkerGate gate(writer);
        test::changeDocument(window);
        QCOMPARE(test::fileBytes(left), work);
    }
    QCOMPARE(test::fileBytes(left), work);
    QCOMPARE(platform_->messages, told); // the failure was told once

    // A write that lands: the work is safe, and the file it came from goes.
    test::changeDocument(window);
    test::runEventsUntilWorkerSettled(writer);
    QVERIFY(!QFile::exists(left));
    QVERIFY(!QFile::exists(Autosave::lockPathFor(left)));
    QCOMPARE(test::fileBytes(window.document().autosparfil), documentXmlText(window.document()));
}

// The background writer lives as long as the application object: when that
// ends, the writes still queued are done and their outcomes told, and the
// worker thread has ended, all before QApplication goes.
void TestAutosaveLifetime::writerEndsWithTheApplication()
{
    BackgroundWriter& writer = BackgroundWriter::instance();
    const QString path = QDir(platform_->documentsFolder()).filePath(QStringLiteral("last.quoh"));
    QPointer<QThread> worker;
    bool told = false;
    {
        test::WorkerGate gate(writer); // everything below waits in the queue
        writer.post([&worker] { worker = QThread::currentThread(); });
        writer.write(path, "last", [&told](bool written, const QString&) { told = written; });
    }
    app_.reset();
    QVERIFY(told);
    QCOMPARE(test::fileBytes(path), QByteArray("last"));
    QVERIFY(worker.isNull());
}

QTEST_MAIN(TestAutosaveLifetime)
#include "tst_autosavelifetime.moc"
