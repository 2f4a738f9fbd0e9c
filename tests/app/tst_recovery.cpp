#include "app/App.h"
#include "editing/DocumentSession.h"
#include "app/AutosaveRecovery.h"
#include "document/AnalysisDocument.h"
#include "ScriptedPlatform.h"
#include "storage/Autosave.h"
#include "storage/BackgroundWriter.h"
#include "strings/DynStrings.h"
#include "window/HandelseFonster.h"
#include "window/HandelseFonsterCommands.h"
#include "commands/HMenuBar.h"
#include "model/Handelse.h"
#include "AppTestCase.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <memory>

using namespace orlev;

namespace {

const QString kFirst = QStringLiteral("autosaved_ORLEV-data_20260101120000.quoh");
const QString kSecond = QStringLiteral("autosaved_ORLEV-data_20260101120000_2.quoh");

QDateTime at(const QString& text)
{
    return QDateTime::fromString(text, Qt::ISODate);
}

QStringList titles(const HandelseFonster& window)
{
    QStringList list;
    for (const auto& event : window.document().Handelserna)
        list << event->namn;
    return list;
}

} // namespace

class TestRecovery : public test::AppTestCase {
    Q_OBJECT
private slots:
    void init() { startApp(); }
    void cleanup() { stopApp(); }

    void twoAutosaveFilesAndNotes();
    void otherNamesAreLeftAlone();
    void shortestNameIsRecovered();
    void damagedAutosaveIsKeptWithMessage();
    void repairedAutosaveStaysOpenAndIsKept();
    void emptyAutosaveIsRemovedSilently();
    void fileOfARunningWindowIsSkipped();
    void recoveredWorkAsksWhereToSave();
    void noDocumentsFolderRecoversNothing();
    void recoveryIsToldOnce_data();
    void recoveryIsToldOnce();
    void recoveredWorkIsNotCoveredByANewDocument();
    void nothingRecoveredStartsWithANewDocument();
    void crashesBringBackExactlyTheUnsavedWork();
    void leftBehindTemporariesGoAtStart_data();
    void leftBehindTemporariesGoAtStart();

private:
    QString documents() const { return platform_->documentsFolder(); }
    void place(const QString& dataFile, const QString& name,
               const QDateTime& written = QDateTime());
    // Ends every document window the way a crash does: nothing is closed, so
    // each autosave file stays (its lock goes with the process).
    void crash();
    // A new run: a new application object that starts as the program does.
    void restart();
    QStringList folderEntries() const;
};

void TestRecovery::place(const QString& dataFile, const QString& name, const QDateTime& written)
{
    QFile file(QDir(documents()).filePath(name));
    QVERIFY(file.open(QIODevice::NewOnly));
    QVERIFY(file.write(test::dataAsCurrentVersion(dataFile)) > 0);
    file.flush();
    if (written.isValid())
        QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
}

void TestRecovery::crash()
{
    // The work handed to the background writer before the crash is on disk
    // (a crash in the middle of the writes is the kill test's subject).
    BackgroundWriter::instance().finishAll();
    for (HandelseFonster* window : app_->documentWindows())
        delete window;
}

void TestRecovery::restart()
{
    app_ = std::make_unique<App>();
    platform_->messages.clear();
    app_->Event_Open();
    QVERIFY(app_->openAtStart({}));
}

QStringList TestRecovery::folderEntries() const
{
    return QDir(documents()).entryList(QDir::Files, QDir::Name);
}

void TestRecovery::twoAutosaveFilesAndNotes()
{
    place(QStringLiteral("documents/complete.quoh"), kFirst, at("2026-01-01T12:00:10"));
    place(QStringLiteral("documents/no-events.quoh"), kSecond, at("2026-01-02T08:30:00"));
    QVERIFY(test::writeFileBytes(QDir(documents()).filePath(QStringLiteral("notes.txt")), "keep me"));

    app_->Event_Open();

    const QList<HandelseFonster*> windows = app_->documentWindows();
    QCOMPARE(windows.size(), 2);
    // In the folder's listing order: the document with events came first.
    QVERIFY(!windows.at(0)->document().Handelserna.empty());
    QVERIFY(windows.at(1)->document().Handelserna.empty());
    for (HandelseFonster* window : windows) {
        QVERIFY(window->isVisible());
        QVERIFY(window->document().isChanged());
        QVERIFY(window->document().dokumentfil.isEmpty());
        QCOMPARE(window->document().title, DynStrings::strUntitled());
    }
    // Told once, with how many and from when.
    QCOMPARE(platform_->messages,
             QStringList{QStringLiteral("Unsaved work from an earlier session was recovered. "
                                        "Documents: 2\nLast autosaved: 2026-01-01 12:00 – 2026-01-02 08:30")});

    // The recovered files are gone, notes.txt stays, and each reopened window
    // keeps its own new autosave file.
    const QStringList entries = folderEntries();
    QVERIFY(!entries.contains(kFirst));
    QVERIFY(!entries.contains(kSecond));
    QVERIFY(entries.contains(QStringLiteral("notes.txt")));
    QStringList autosaves;
    for (const QString& name : entries) {
        if (Autosave::isAutosaveName(name))
            autosaves << name;
    }
    QCOMPARE(autosaves.size(), 2);
    QCOMPARE(QFileInfo(windows.at(0)->document().autosparfil).fileName(), autosaves.at(0));
    QVERIFY(autosaves.contains(QFileInfo(windows.at(1)->document().autosparfil).fileName()));
}

void TestRecovery::otherNamesAreLeftAlone()
{
    place(QStringLiteral("documents/complete.quoh"), QStringLiteral("autosaved_ORLEV-data_x.txt"));
    place(QStringLiteral("documents/complete.quoh"),
          QStringLiteral("old autosaved_ORLEV-data_1.quoh"));
    app_->recoverAutosavedDocuments();
    QVERIFY(app_->documentWindows().isEmpty());
    QVERIFY(folderEntries().contains(QStringLiteral("autosaved_ORLEV-data_x.txt")));
    QVERIFY(folderEntries().contains(QStringLiteral("old autosaved_ORLEV-data_1.quoh")));
}

void TestRecovery::shortestNameIsRecovered()
{
    const QString name = QStringLiteral("autosaved_ORLEV-data_.quoh");
    QCOMPARE(name.size(), 26);
    place(QStringLiteral("documents/complete.quoh"), name);
    QCOMPARE(app_->recoverAutosavedDocuments().size(), 1);
    QVERIFY(!folderEntries().contains(name));
}

void TestRecovery::damagedAutosaveIsKeptWithMessage()
{
    place(QStringLiteral("damaged/not-xml.quoh"), kFirst);
    QVERIFY(app_->recoverAutosavedDocuments().isEmpty());
    QVERIFY(app_->documentWindows().isEmpty());
    QVERIFY(folderEntries().contains(kFirst));
    QVERIFY(!platform_->messages.isEmpty());
    QVERIFY(platform_->messages.last().startsWith(DynStrings::strErrorRecoveryKept()));
    QVERIFY(platform_->messages.last().contains(kFirst));
    // A second start finds the damaged file again; nothing was lost.
    QCOMPARE(collectAutosaveFiles(documents()).size(), 1);
}

void TestRecovery::repairedAutosaveStaysOpenAndIsKept()
{
    place(QStringLiteral("damaged/control-character.quoh"), kFirst);
    const QList<HandelseFonster*> windows = app_->recoverAutosavedDocuments();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(int(windows.first()->document().Handelserna.size()), 1);
    QVERIFY(windows.first()->document().isChanged());
    QVERIFY(windows.first()->document().dokumentfil.isEmpty());
    QVERIFY(folderEntries().contains(kFirst));
    // The repair, then that the file was kept, then what was recovered.
    const QStringList told = platform_->messages;
    QVERIFY(told.size() >= 2);
    QVERIFY(told.at(told.size() - 2).startsWith(DynStrings::strErrorRecoveryKept()));
    QVERIFY(told.last().startsWith(DynStrings::strRecovered1() + QStringLiteral("1\n")));
}

void TestRecovery::emptyAutosaveIsRemovedSilently()
{
    // Left by a run that died between making its autosave file and writing it.
    const QString empty = QDir(documents()).filePath(kFirst);
    QVERIFY(test::writeFileBytes(empty, QByteArray()));
    QVERIFY(QFileInfo(empty).exists() && QFileInfo(empty).size() == 0);
    // An empty file that a running instance holds is not touched.
    const QString held = QDir(documents()).filePath(kSecond);
    QVERIFY(test::writeFileBytes(held, QByteArray()));
    QLockFile lock(Autosave::lockPathFor(held));
    QVERIFY(lock.tryLock(0));

    QVERIFY(app_->recoverAutosavedDocuments().isEmpty());
    QVERIFY(app_->documentWindows().isEmpty());
    QVERIFY(platform_->messages.isEmpty());
    QVERIFY(!QFile::exists(empty));
    QVERIFY(!QFile::exists(Autosave::lockPathFor(empty)));
    QVERIFY(QFile::exists(held));
}

void TestRecovery::fileOfARunningWindowIsSkipped()
{
    place(QStringLiteral("documents/complete.quoh"), kFirst);
    QLockFile held(Autosave::lockPathFor(QDir(documents()).filePath(kFirst)));
    QVERIFY(held.tryLock(0));
    QVERIFY(app_->recoverAutosavedDocuments().isEmpty());
    QVERIFY(folderEntries().contains(kFirst));
    QVERIFY(platform_->messages.isEmpty());
}

void TestRecovery::recoveredWorkAsksWhereToSave()
{
    place(QStringLiteral("documents/complete.quoh"), kFirst);
    const QList<HandelseFonster*> recovered = app_->recoverAutosavedDocuments();
    QCOMPARE(recovered.size(), 1);
    platform_->queueSaveFile(QString());
    windowMenus(*recovered.first())->dispatch(QStringLiteral("FileSave"));
    QCOMPARE(platform_->saveFileProposals.size(), 1);
    QVERIFY(!Autosave::isAutosaveName(platform_->saveFileProposals.first()));
    QVERIFY(recovered.first()->document().isChanged());
}

void TestRecovery::noDocumentsFolderRecoversNothing()
{
    platform_->setDocumentsFolder(QString());
    QVERIFY(app_->recoverAutosavedDocuments().isEmpty());
    QVERIFY(platform_->messages.isEmpty());
}

void TestRecovery::recoveryIsToldOnce_data()
{
    QTest::addColumn<QList<QDateTime>>("written");
    QTest::addColumn<QString>("told");
    const QString told = QStringLiteral("Unsaved work from an earlier session was recovered. Documents: ");
    QTest::newRow("one") << QList<QDateTime>{at("2026-03-04T05:06:59")}
                         << told + QStringLiteral("1\nLast autosaved: 2026-03-04 05:06");
    QTest::newRow("two in one minute")
        << QList<QDateTime>{at("2026-03-04T05:06:59"), at("2026-03-04T05:06:00")}
        << told + QStringLiteral("2\nLast autosaved: 2026-03-04 05:06");
    QTest::newRow("three, newest first")
        << QList<QDateTime>{at("2026-03-05T00:00:00"), at("2025-12-31T23:59:00"), at("2026-01-01T00:00:00")}
        << told + QStringLiteral("3\nLast autosaved: 2025-12-31 23:59 – 2026-03-05 00:00");
}

// However many documents come back, the user is told once: how many, and
// from when.
void TestRecovery::recoveryIsToldOnce()
{
    QFETCH(QList<QDateTime>, written);
    QFETCH(QString, told);
    for (int i = 0; i < written.size(); ++i)
        place(QStringLiteral("documents/complete.quoh"),
              QStringLiteral("autosaved_ORLEV-data_2026010112000%1.quoh").arg(i), written.at(i));
    QCOMPARE(app_->recoverAutosavedDocuments().size(), written.size());
    QCOMPARE(platform_->messages, QStringList{told});
    // Recovered again after a crash, the work keeps its own time.
    crash();
    platform_->messages.clear();
    QCOMPARE(app_->recoverAutosavedDocuments().size(), written.size());
    QCOMPARE(platform_->messages, QStringList{told});
}

// At start-up the recovered windows are what the user comes back to: no new
// empty document covers them, and the last of them is the active window.
void TestRecovery::recoveredWorkIsNotCoveredByANewDocument()
{
    place(QStringLiteral("documents/complete.quoh"), kFirst);
    place(QStringLiteral("documents/no-events.quoh"), kSecond);
    app_->Event_Open();
    QVERIFY(app_->openAtStart({}));
    const QList<HandelseFonster*> windows = app_->documentWindows();
    QCOMPARE(windows.size(), 2);
    for (HandelseFonster* window : windows)
        QVERIFY(window->document().isChanged());
    QVERIFY(QTest::qWaitForWindowActive(windows.last()));
}

void TestRecovery::nothingRecoveredStartsWithANewDocument()
{
    app_->Event_Open();
    QVERIFY(app_->openAtStart({}));
    const QList<HandelseFonster*> windows = app_->documentWindows();
    QCOMPARE(windows.size(), 1);
    QVERIFY(!windows.first()->document().isChanged());
    QVERIFY(platform_->messages.isEmpty());
}

// Windows of every kind, then a crash, twice in a row: exactly the documents
// with unsaved work come back, each once, and the user is told each time.
// Untouched new windows, opened files that were not changed and saved work
// leave nothing behind.
void TestRecovery::crashesBringBackExactlyTheUnsavedWork()
{
    QTemporaryDir files;
    const QString plan = files.filePath(QStringLiteral("plan.quoh"));
    const QString site = files.filePath(QStringLiteral("site.quoh"));
    const QString saved = files.filePath(QStringLiteral("saved.quoh"));
    QVERIFY(test::writeFileBytes(plan, test::dataAsCurrentVersion(QStringLiteral("documents/complete.quoh"))));
    QVERIFY(test::writeFileBytes(site, test::dataAsCurrentVersion(QStringLiteral("documents/complete.quoh"))));

    QVERIFY(app_->openAtStart({})); // an untouched new document
    HandelseFonster* typedInto = app_->Event_NewDocument();
    typedInto->document().AddHandelse(std::make_unique<Handelse>(QStringLiteral("Only in memory"), nullptr), -1);
    typedInto->session().apply(ChangeKind::Restructured, [] { return true; });
    QVERIFY(app_->Event_OpenDocument(plan)); // opened, not changed
    HandelseFonster* edited = app_->Event_OpenDocument(site);
    QVERIFY(edited);
    edited->document().Handelserna.at(0)->namn = QStringLiteral("Changed after opening");
    edited->session().apply(ChangeKind::Edited, [] { return true; });
    HandelseFonster* saver = app_->Event_NewDocument();
    saver->document().AddHandelse(std::make_unique<Handelse>(QStringLiteral("Saved"), nullptr), -1);
    saver->session().apply(ChangeKind::Restructured, [] { return true; });
    platform_->queueSaveFile(saved);
    QVERIFY(windowMenus(*saver)->dispatch(QStringLiteral("FileSaveAs")));
    QVERIFY(QFile::exists(saved));
    const QStringList expected = titles(*typedInto) + titles(*edited);
    QCOMPARE(app_->documentWindows().size(), 5);

    for (int run = 1; run <= 2; ++run) {
        crash();
        restart();
        const QList<HandelseFonster*> windows = app_->documentWindows();
        QCOMPARE(windows.size(), 2);
        QStringList shown;
        for (HandelseFonster* window : windows) {
            QVERIFY(window->document().isChanged());
            QVERIFY(window->document().dokumentfil.isEmpty());
            shown += titles(*window);
        }
        std::sort(shown.begin(), shown.end());
        QStringList wanted = expected;
        std::sort(wanted.begin(), wanted.end());
        QCOMPARE(shown, wanted);
        QCOMPARE(platform_->messages.size(), 1);
        QVERIFY(platform_->messages.first().startsWith(DynStrings::strRecovered1() + QStringLiteral("2\n")));
        // Each recovered document lives on in one autosave file of its own.
        QStringList autosaves;
        for (const QString& name : folderEntries()) {
            if (Autosave::isAutosaveName(name))
                autosaves << name;
        }
        QCOMPARE(autosaves.size(), 2);
    }
}

void TestRecovery::leftBehindTemporariesGoAtStart_data()
{
    QTest::addColumn<QString>("name"); // none: named by Qt, as the safe writer's temporary
    QTest::addColumn<bool>("held");    // a running process holds the lock of its autosave file
    QTest::addColumn<bool>("folder");  // a folder of that name, not a file
    QTest::addColumn<bool>("removed");
    QTest::newRow("temporary of an autosave file") << kFirst + ".zTpNEc" << false << false << true;
    QTest::newRow("temporary of a suffixed autosave file") << kSecond + ".AbCdEf" << false << false << true;
    QTest::newRow("temporary with digits") << kFirst + ".a1B2c3" << false << false << true;
    QTest::newRow("temporary named by Qt") << QString() << false << false << true;
    QTest::newRow("being written by a running instance") << kFirst + ".zTpNEc" << true << false << false;
    QTest::newRow("five characters") << kFirst + ".zTpNE" << false << false << false;
    QTest::newRow("seven characters") << kFirst + ".zTpNEcX" << false << false << false;
    QTest::newRow("a mark among the six") << kFirst + ".zT-NEc" << false << false << false;
    QTest::newRow("a folder of that name") << kFirst + ".zTpNEc" << false << true << false;
    QTest::newRow("a document's temporary") << "report.quoh.zTpNEc" << false << false << false;
    QTest::newRow("no time in the name")
        << "autosaved_ORLEV-data_.quoh.zTpNEc" << false << false << false;
    QTest::newRow("another extension")
        << "autosaved_ORLEV-data_20260101120000.txt.zTpNEc" << false << false << false;
    QTest::newRow("more before the prefix")
        << "old autosaved_ORLEV-data_20260101120000.quoh.zTpNEc" << false << false << false;
}

// A run killed while it replaced its autosave file (after the new content
// was written, before the rename) leaves the temporary file beside it. The
// next start deletes exactly those, and none that a running instance may be
// writing; nothing is told, and no lock file is left behind.
void TestRecovery::leftBehindTemporariesGoAtStart()
{
    QFETCH(QString, name);
    QFETCH(bool, held);
    QFETCH(bool, folder);
    QFETCH(bool, removed);
    if (name.isEmpty()) {
        QTemporaryFile named(QDir(documents()).filePath(kFirst + ".XXXXXX"));
        named.setAutoRemove(false);
        QVERIFY(named.open());
        name = QFileInfo(named.fileName()).fileName();
    }
    const QString path = QDir(documents()).filePath(name);
    if (folder)
        QVERIFY(QDir(documents()).mkdir(name));
    else
        QVERIFY(test::writeFileBytes(path, test::dataAsCurrentVersion(QStringLiteral("documents/complete.quoh"))));
    const QString autosave = QDir(documents()).filePath(kFirst);
    QLockFile lock(Autosave::lockPathFor(autosave));
    if (held)
        QVERIFY(lock.tryLock(0));

    app_->Event_Open();

    QCOMPARE(QFileInfo::exists(path), !removed);
    QVERIFY(app_->documentWindows().isEmpty());
    QVERIFY(platform_->messages.isEmpty());
    QCOMPARE(QFile::exists(Autosave::lockPathFor(autosave)), held);
}

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
