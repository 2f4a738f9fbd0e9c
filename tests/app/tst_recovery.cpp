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

// The lock of an autosave file: none, one a run that ended left behind, or
// one a running instance holds.
enum class LockLeft { None, Stale, Held };
// What a file beside an autosave file holds: a whole document newer than
// the autosave file, or older; the first half of one; nothing; the autosave
// file's own bytes; a text that is no document; or it is a folder.
enum class Content { Newer, Older, CutOff, Empty, SameAsAutosave, Note, Folder };
// What a start makes of it.
enum class Fate { Kept, Removed, Recovered };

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

Q_DECLARE_METATYPE(LockLeft)
Q_DECLARE_METATYPE(Content)
Q_DECLARE_METATYPE(Fate)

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
    void onlyTemporariesTheProgramLeftAreTouched_data();
    void onlyTemporariesTheProgramLeftAreTouched();

private:
    QString documents() const { return platform_->documentsFolder(); }
    void place(const QString& dataFile, const QString& name,
               const QDateTime& written = QDateTime());
    // Writes `bytes` as the file at `path`, last written at `written`.
    void putFile(const QString& path, const QByteArray& bytes, const QDateTime& written);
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

void TestRecovery::putFile(const QString& path, const QByteArray& bytes, const QDateTime& written)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
    file.flush();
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

void TestRecovery::onlyTemporariesTheProgramLeftAreTouched_data()
{
    QTest::addColumn<QString>("name"); // none: named by Qt, as the safe writer names its temporary
    QTest::addColumn<bool>("autosave"); // the autosave file the name goes with is there
    QTest::addColumn<LockLeft>("lock"); // of that autosave file
    QTest::addColumn<Content>("content");
    QTest::addColumn<Fate>("fate");
    const QString temporary = kFirst + ".zTpNEc";

    // No lock left by a run that ended: whatever their names, the program
    // cannot tell it made these.
    for (const char* suffix : {".backup", ".broken", ".Copy12"}) {
        const Content content = qstrcmp(suffix, ".broken") == 0 ? Content::CutOff : Content::Newer;
        QTest::addRow("%s beside its autosave file", suffix)
            << kFirst + suffix << true << LockLeft::None << content << Fate::Kept;
        QTest::addRow("%s alone", suffix) << kFirst + suffix << false << LockLeft::None << content << Fate::Kept;
    }
    QTest::newRow("a temporary's name, no lock left")
        << temporary << true << LockLeft::None << Content::CutOff << Fate::Kept;
    QTest::newRow("named by Qt, no lock left") << QString() << true << LockLeft::None << Content::CutOff
                                               << Fate::Kept;

    // A run ended while it held the autosave file.
    QTest::newRow("cut off") << temporary << true << LockLeft::Stale << Content::CutOff << Fate::Removed;
    QTest::newRow("cut off, of a suffixed autosave file")
        << kSecond + ".AbCdEf" << true << LockLeft::Stale << Content::CutOff << Fate::Removed;
    QTest::newRow("cut off, named by Qt") << QString() << true << LockLeft::Stale << Content::CutOff
                                          << Fate::Removed;
    QTest::newRow("empty") << temporary << true << LockLeft::Stale << Content::Empty << Fate::Removed;
    QTest::newRow("whole and newer") << temporary << true << LockLeft::Stale << Content::Newer
                                     << Fate::Recovered;
    QTest::newRow("whole and newer, named by Qt")
        << QString() << true << LockLeft::Stale << Content::Newer << Fate::Recovered;
    QTest::newRow("whole and newer, of a suffixed autosave file")
        << kSecond + ".AbCdEf" << true << LockLeft::Stale << Content::Newer << Fate::Recovered;
    QTest::newRow("whole and newer, no autosave file")
        << temporary << false << LockLeft::Stale << Content::Newer << Fate::Kept;
    QTest::newRow("cut off, no autosave file")
        << temporary << false << LockLeft::Stale << Content::CutOff << Fate::Kept;
    QTest::newRow("whole, older than its autosave file")
        << temporary << true << LockLeft::Stale << Content::Older << Fate::Kept;
    QTest::newRow("a copy of the autosave file")
        << kFirst + ".backup" << true << LockLeft::Stale << Content::SameAsAutosave << Fate::Kept;
    QTest::newRow("a note under a temporary's name")
        << temporary << true << LockLeft::Stale << Content::Note << Fate::Kept;
    QTest::newRow(".Copy12, whole and newer")
        << kFirst + ".Copy12" << true << LockLeft::Stale << Content::Newer << Fate::Kept;
    QTest::newRow(".broken, cut off")
        << kFirst + ".broken" << true << LockLeft::Stale << Content::CutOff << Fate::Removed;
    QTest::newRow("digits among the six")
        << kFirst + ".a1B2c3" << true << LockLeft::Stale << Content::CutOff << Fate::Kept;
    QTest::newRow("five characters") << kFirst + ".zTpNE" << true << LockLeft::Stale << Content::CutOff
                                     << Fate::Kept;
    QTest::newRow("seven characters") << kFirst + ".zTpNEcX" << true << LockLeft::Stale << Content::CutOff
                                      << Fate::Kept;
    QTest::newRow("a mark among the six") << kFirst + ".zT-NEc" << true << LockLeft::Stale
                                          << Content::CutOff << Fate::Kept;
    QTest::newRow("a folder of that name") << temporary << true << LockLeft::Stale << Content::Folder
                                           << Fate::Kept;
    QTest::newRow("no time in the name") << "autosaved_ORLEV-data_.quoh.zTpNEc" << true << LockLeft::Stale
                                         << Content::CutOff << Fate::Kept;
    QTest::newRow("another extension") << "autosaved_ORLEV-data_20260101120000.txt.zTpNEc" << true
                                       << LockLeft::None << Content::CutOff << Fate::Kept;
    QTest::newRow("more before the prefix") << "old autosaved_ORLEV-data_20260101120000.quoh.zTpNEc" << true
                                            << LockLeft::None << Content::CutOff << Fate::Kept;
    QTest::newRow("a document's temporary") << "report.quoh.zTpNEc" << true << LockLeft::None
                                            << Content::CutOff << Fate::Kept;

    // A running instance holds the autosave file: its temporary may be
    // being written.
    QTest::newRow("cut off, being written") << temporary << true << LockLeft::Held << Content::CutOff
                                            << Fate::Kept;
    QTest::newRow("whole and newer, being written")
        << temporary << true << LockLeft::Held << Content::Newer << Fate::Kept;
}

// A run killed while it replaced its autosave file can leave the safe
// writer's temporary beside it. The next start touches only such a file the
// program can tell it made (its name, beside its autosave file, whose lock a
// run that ended left behind): one holding a whole, newer document is
// recovered in place of the autosave file, one cut off goes. Every other
// file stays as it was, whatever its name, and so does everything a running
// instance holds.
void TestRecovery::onlyTemporariesTheProgramLeftAreTouched()
{
    QFETCH(QString, name);
    QFETCH(bool, autosave);
    QFETCH(LockLeft, lock);
    QFETCH(Content, content);
    QFETCH(Fate, fate);
    const QDir folder(documents());
    if (name.isEmpty()) {
        QTemporaryFile named(folder.filePath(kFirst + ".XXXXXX"));
        named.setAutoRemove(false);
        QVERIFY(named.open());
        name = QFileInfo(named.fileName()).fileName();
    }
    const QString path = folder.filePath(name);
    const QString owner = path.left(path.lastIndexOf(QLatin1Char('.')));
    const QByteArray autosaved = test::dataAsCurrentVersion(QStringLiteral("documents/complete.quoh"));
    QByteArray newer = autosaved;
    newer.replace("<namn>Pump stopped", "<namn>Last step autosaved");
    const QByteArray held = content == Content::CutOff          ? newer.left(newer.size() / 2)
                            : content == Content::SameAsAutosave ? autosaved
                            : content == Content::Note           ? QByteArray("Keep this copy.\n")
                            : content == Content::Empty          ? QByteArray()
                                                                 : newer;
    if (autosave)
        putFile(owner, autosaved, at("2026-01-01T12:00:10"));
    if (content == Content::Folder)
        QVERIFY(folder.mkdir(name));
    else
        putFile(path, held, at(content == Content::Older ? "2026-01-01T11:00:00" : "2026-01-01T12:05:00"));
    QLockFile running(Autosave::lockPathFor(owner));
    if (lock == LockLeft::Held)
        QVERIFY(running.tryLock(0));
    if (lock == LockLeft::Stale)
        QVERIFY(test::leaveStaleLock(Autosave::lockPathFor(owner)));

    app_->Event_Open();

    if (fate == Fate::Kept && content == Content::Folder)
        QVERIFY(QFileInfo(path).isDir());
    else if (fate == Fate::Kept)
        QCOMPARE(test::fileBytes(path), held);
    else
        QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(QFile::exists(Autosave::lockPathFor(owner)), lock == LockLeft::Held);
    // The autosave file is recovered unless a running instance holds it, and
    // goes once it was read cleanly.
    const bool recovers = autosave && Autosave::isAutosaveName(owner) && lock != LockLeft::Held;
    QCOMPARE(QFile::exists(owner), autosave && !recovers);
    if (QFile::exists(owner))
        QCOMPARE(test::fileBytes(owner), autosaved);
    const QList<HandelseFonster*> windows = app_->documentWindows();
    if (!recovers) {
        QVERIFY(windows.isEmpty());
        QVERIFY(platform_->messages.isEmpty());
        return;
    }
    QCOMPARE(windows.size(), 1);
    const AnalysisDocument& document = windows.first()->document();
    QVERIFY(document.isChanged());
    QVERIFY(document.dokumentfil.isEmpty());
    const bool fromTemporary = fate == Fate::Recovered;
    QVERIFY(titles(*windows.first()).first().startsWith(fromTemporary ? "Last step autosaved" : "Pump stopped"));
    QCOMPARE(platform_->messages,
             QStringList{QStringLiteral("Unsaved work from an earlier session was recovered. Documents: 1\n"
                                        "Last autosaved: 2026-01-01 ")
                         + (fromTemporary ? "12:05" : "12:00")});
}

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
