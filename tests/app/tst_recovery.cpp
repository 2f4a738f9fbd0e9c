#include "app/App.h"
#include "app/DocumentsLook.h"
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
#include "commands/MessageDialog.h"
#include "model/Handelse.h"
#include "AnotherUsersPlace.h"
#include "AppTestCase.h"
#include "BytesRead.h"
#include "CommandWindow.h"
#include "EffectiveUser.h"
#include "FileModes.h"
#include "FileSizeLimit.h"
#include "HangGuard.h"
#include "ProgramPatience.h"
#include "ReadOnlyFolder.h"
#include "SmallFileSystem.h"
#include "TestSupport.h"
#include "ThreadGate.h"
#include "WatchedPipe.h"
#include "WorkerGate.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QMap>
#include <QProcess>
#include <QSemaphore>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include <sys/wait.h>
#include <unistd.h>

using namespace orlev;

namespace {

const QString kFirst = QStringLiteral("autosaved_ORLEV-data_20260101120000.quoh");
const QString kSecond = QStringLiteral("autosaved_ORLEV-data_20260101120000_2.quoh");

// The lock of an autosave file: none, one a run that ended left behind, or
// one a running instance holds.
enum class LockLeft { None, Stale, Held };
// What a file beside an autosave file holds: a whole document newer than
// the autosave file, or older; a whole document with newer work whose file
// time reads the same as the autosave file's (as two writes within one
// millisecond do); the first half of one; nothing; the autosave file's own
// bytes; a text that is no document; or it is a folder.
enum class Content { Newer, Older, NewerAtTheSameTime, CutOff, Empty, SameAsAutosave, Note, Folder };
// What a start makes of it.
enum class Fate { Kept, Removed, Recovered };

// More than a start reads of the work it recovers and of everything else,
// far less than any large file.
constexpr qint64 kStartReadsAtMost = 4 << 20;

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
    void workLeftWhereNoFileCanBeMadeComesBack_data();
    void workLeftWhereNoFileCanBeMadeComesBack();
    void lockLeftWithoutItsFileGoes_data();
    void lockLeftWithoutItsFileGoes();
    void lockOfAnIdGivenAgainInAFolderThatTakesNoFiles_data();
    void lockOfAnIdGivenAgainInAFolderThatTakesNoFiles();
    void keptFileGoesOnceItsWorkIsSafe_data();
    void keptFileGoesOnceItsWorkIsSafe();
    void workBehindALockOfNoProcessHereIsRecoveredOrTold_data();
    void workBehindALockOfNoProcessHereIsRecoveredOrTold();
    void recoveredWorkIsTitledAsSuchWhileTheReadTells_data();
    void recoveredWorkIsTitledAsSuchWhileTheReadTells();
    void whatIsNoFileInTheLocksOrTheWorksPlaceIsNotRead_data();
    void whatIsNoFileInTheLocksOrTheWorksPlaceIsNotRead();
    void aStartShowsItsWindowsWhateverDocumentsDoes_data();
    void aStartShowsItsWindowsWhateverDocumentsDoes();
    void aLookTheStartStoppedWaitingForChangesNothing_data();
    void aLookTheStartStoppedWaitingForChangesNothing();

private:
    QString documents() const { return platform_->documentsFolder(); }
    void place(const QString& dataFile, const QString& name,
               const QDateTime& written = QDateTime());
    // Writes `bytes` as the file at `path`, last written at `written`.
    void putFile(const QString& path, const QByteArray& bytes, const QDateTime& written);
    // Ends every document window the way a crash does: nothing is closed, so
    // each autosave file stays (its lock goes with the process).
    void crash();
    // A new run: a new application object that starts as the program does,
    // and the autosave writes it handed over, with what they let go.
    void restart();
    // The writes handed over so far have ended, and what they let go has
    // gone: recovered work is in its window's own autosave file, and the
    // file it came from no more.
    static void settle() { test::runEventsUntilWorkerSettled(BackgroundWriter::instance()); }
    // For a Documents folder that is to fill up ("full"), a small file
    // system of its own mounted over it in `disk`; false where none can be.
    bool smallDiskWhenFull(const QString& folder, std::optional<test::SmallFileSystem>& disk);
    // A new window with unsaved work of two changes, in its autosave file.
    HandelseFonster* windowWithAutosavedWork();
    QStringList folderEntries() const;
    // The lock tests' work ("Pump stopped", written 2026-01-01 12:00) is
    // open, unsaved, in `window`, the start said so, and its file at
    // `autosave` and what stood at `lockPath` are gone.
    void expectLockTestWorkRecovered(HandelseFonster& window, const QString& autosave,
                                     const QString& lockPath) const;
};

void TestRecovery::expectLockTestWorkRecovered(HandelseFonster& window, const QString& autosave,
                                               const QString& lockPath) const
{
    QVERIFY(window.document().isChanged());
    QVERIFY(titles(window).first().startsWith(QStringLiteral("Pump stopped")));
    QCOMPARE(platform_->messages,
             QStringList{DynStrings::strRecovered1() + QStringLiteral("1\n")
                         + DynStrings::strRecovered2() + QStringLiteral("2026-01-01 12:00")});
    QVERIFY(!QFile::exists(autosave));
    QCOMPARE(test::fileKindOf(lockPath), mode_t(0));
}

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
    QVERIFY(test::writeFileBytes(path, bytes, written));
}

void TestRecovery::crash()
{
    // The work handed to the background writer before the crash is on disk
    // (a crash in the middle of the writes is the kill test's subject).
    settle();
    for (HandelseFonster* window : app_->documentWindows())
        delete window;
}

void TestRecovery::restart()
{
    app_ = std::make_unique<App>();
    platform_->messages.clear();
    platform_->messageTitles.clear();
    app_->Event_Open();
    QVERIFY(app_->openAtStart({}));
    settle();
}

bool TestRecovery::smallDiskWhenFull(const QString& folder, std::optional<test::SmallFileSystem>& disk)
{
    if (folder != QLatin1String("full"))
        return true;
    disk.emplace(documents(), 512 * 1024);
    return disk->active();
}

HandelseFonster* TestRecovery::windowWithAutosavedWork()
{
    HandelseFonster* window = app_->Event_NewDocument();
    test::changeDocument(*window);
    test::changeDocument(*window);
    return window;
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
    settle();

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
    settle();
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
    QTest::addColumn<QString>("name"); // none: named as Qt names a temporary of the autosave file
    QTest::addColumn<bool>("autosave"); // the autosave file the name goes with is there
    QTest::addColumn<LockLeft>("lock"); // of that autosave file
    QTest::addColumn<Content>("content");
    QTest::addColumn<Fate>("fate");
    // The form the program gives the temporaries of its autosave writes.
    const QString own = kFirst + ".ORLEV-writing-0123456789abcdef";

    // A user's files beside the autosave file of a run that crashed, named
    // like a temporary of some writer (six letters after a dot, as Qt names
    // its own), or named by Qt itself: none is the program's.
    const std::pair<const char*, Content> userFiles[] = {
        {"whole and newer", Content::Newer},   {"whole and older", Content::Older},
        {"cut off", Content::CutOff},          {"the autosave file's bytes", Content::SameAsAutosave},
        {"empty", Content::Empty},
    };
    for (const auto& [what, content] : userFiles) {
        for (const char* suffix : {".backup", ".broken", ".zTpNEc"})
            QTest::addRow("%s, %s", suffix, what) << kFirst + suffix << true << LockLeft::Stale << content
                                                  << Fate::Kept;
        QTest::addRow("named by Qt, %s", what) << QString() << true << LockLeft::Stale << content << Fate::Kept;
    }
    QTest::newRow(".Copy12, whole and newer")
        << kFirst + ".Copy12" << true << LockLeft::Stale << Content::Newer << Fate::Kept;
    QTest::newRow(".backup of a suffixed autosave file, whole and newer")
        << kSecond + ".backup" << true << LockLeft::Stale << Content::Newer << Fate::Kept;
    QTest::newRow(".broken, cut off, no autosave file")
        << kFirst + ".broken" << false << LockLeft::Stale << Content::CutOff << Fate::Kept;
    // Without a lock left by a run that ended, whatever the name.
    for (const char* suffix : {".backup", ".broken"}) {
        const Content content = qstrcmp(suffix, ".broken") == 0 ? Content::CutOff : Content::Newer;
        QTest::addRow("%s beside its autosave file, no lock left", suffix)
            << kFirst + suffix << true << LockLeft::None << content << Fate::Kept;
        QTest::addRow("%s alone", suffix) << kFirst + suffix << false << LockLeft::None << content << Fate::Kept;
    }

    // The program's own temporaries, of a run that ended while it held the
    // autosave file.
    QTest::newRow("own, cut off") << own << true << LockLeft::Stale << Content::CutOff << Fate::Removed;
    QTest::newRow("own, cut off, of a suffixed autosave file")
        << kSecond + ".ORLEV-writing-fedcba9876543210" << true << LockLeft::Stale << Content::CutOff
        << Fate::Removed;
    QTest::newRow("own, empty") << own << true << LockLeft::Stale << Content::Empty << Fate::Removed;
    QTest::newRow("own, whole and newer") << own << true << LockLeft::Stale << Content::Newer << Fate::Recovered;
    QTest::newRow("own, whole and newer, of a suffixed autosave file")
        << kSecond + ".ORLEV-writing-fedcba9876543210" << true << LockLeft::Stale << Content::Newer
        << Fate::Recovered;
    QTest::newRow("own, whole and newer, no autosave file")
        << own << false << LockLeft::Stale << Content::Newer << Fate::Kept;
    QTest::newRow("own, cut off, no autosave file") << own << false << LockLeft::Stale << Content::CutOff
                                                   << Fate::Kept;
    QTest::newRow("own, whole, older than its autosave file")
        << own << true << LockLeft::Stale << Content::Older << Fate::Kept;
    QTest::newRow("own, whole and newer, the same file time")
        << own << true << LockLeft::Stale << Content::NewerAtTheSameTime << Fate::Recovered;
    QTest::newRow("own, the autosave file's bytes")
        << own << true << LockLeft::Stale << Content::SameAsAutosave << Fate::Removed;
    QTest::newRow("own name, a note") << own << true << LockLeft::Stale << Content::Note << Fate::Kept;
    QTest::newRow("own name, a folder") << own << true << LockLeft::Stale << Content::Folder << Fate::Kept;
    QTest::newRow("own, cut off, no lock left") << own << true << LockLeft::None << Content::CutOff
                                               << Fate::Kept;
    // Near the program's form, but not it.
    QTest::newRow("fifteen digits") << kFirst + ".ORLEV-writing-0123456789abcde" << true << LockLeft::Stale
                                    << Content::CutOff << Fate::Kept;
    QTest::newRow("seventeen digits") << kFirst + ".ORLEV-writing-0123456789abcdef0" << true
                                      << LockLeft::Stale << Content::CutOff << Fate::Kept;
    QTest::newRow("capital digits") << kFirst + ".ORLEV-writing-0123456789ABCDEF" << true << LockLeft::Stale
                                    << Content::CutOff << Fate::Kept;
    QTest::newRow("another marker") << kFirst + ".orlev-writing-0123456789abcdef" << true << LockLeft::Stale
                                    << Content::CutOff << Fate::Kept;
    QTest::newRow("more after the digits") << own + ".backup" << true << LockLeft::Stale << Content::CutOff
                                           << Fate::Kept;
    QTest::newRow("another extension")
        << "autosaved_ORLEV-data_20260101120000.txt.ORLEV-writing-0123456789abcdef" << true << LockLeft::None
        << Content::CutOff << Fate::Kept;
    QTest::newRow("more before the prefix")
        << "old autosaved_ORLEV-data_20260101120000.quoh.ORLEV-writing-0123456789abcdef" << true
        << LockLeft::None << Content::CutOff << Fate::Kept;
    QTest::newRow("a document's name") << "report.quoh.ORLEV-writing-0123456789abcdef" << true << LockLeft::None
                                       << Content::CutOff << Fate::Kept;

    // A running instance holds the autosave file: its temporary may be
    // being written.
    QTest::newRow("own, cut off, being written") << own << true << LockLeft::Held << Content::CutOff
                                                 << Fate::Kept;
    QTest::newRow("own, whole and newer, being written")
        << own << true << LockLeft::Held << Content::Newer << Fate::Kept;
}

// After a crash, a start settles only the temporaries the program's own
// autosave writes left (AutosaveTemporaries.cpp says which): a whole, newer
// one is recovered in place of its autosave file, a cut-off one goes. Every
// other file beside the autosave file stays byte for byte, whatever its
// name, and the recovered window holds the autosave file's work.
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
    // The file the name goes with: up to the first ".quoh", or the last dot.
    const qsizetype extension = path.indexOf(QStringLiteral(".quoh."));
    const QString owner =
        extension >= 0 ? path.left(extension + 5) : path.left(path.lastIndexOf(QLatin1Char('.')));
    const QByteArray autosaved = test::dataAsCurrentVersion(QStringLiteral("documents/complete.quoh"));
    QByteArray newer = autosaved;
    newer.replace("<namn>Pump stopped", "<namn>Last step autosaved");
    const QByteArray held = content == Content::CutOff          ? newer.left(newer.size() / 2)
                            : content == Content::SameAsAutosave ? autosaved
                            : content == Content::Note           ? QByteArray("Keep this copy.\n")
                            : content == Content::Empty          ? QByteArray()
                                                                 : newer;
    const QDateTime autosaveWritten = at("2026-01-01T12:00:10");
    const QDateTime written = content == Content::Older                ? at("2026-01-01T11:00:00")
                              : content == Content::NewerAtTheSameTime ? autosaveWritten
                                                                       : at("2026-01-01T12:05:00");
    if (autosave)
        putFile(owner, autosaved, autosaveWritten);
    if (content == Content::Folder)
        QVERIFY(folder.mkdir(name));
    else
        putFile(path, held, written);
    QLockFile running(Autosave::lockPathFor(owner));
    if (lock == LockLeft::Held)
        QVERIFY(running.tryLock(0));
    if (lock == LockLeft::Stale)
        QVERIFY(test::leaveStaleLock(Autosave::lockPathFor(owner)));

    app_->Event_Open();
    settle();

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
                         + (fromTemporary ? written : autosaveWritten).toString(QStringLiteral("HH:mm"))});
}

void TestRecovery::workLeftWhereNoFileCanBeMadeComesBack_data()
{
    QTest::addColumn<QString>("folder"); // what became of the Documents folder after the crash
    QTest::addColumn<QString>("file");   // what the crash left of the autosave file
    for (const char* folder : {"full", "files cannot grow", "read-only"}) {
        QTest::addRow("%s, the autosave file whole", folder) << folder << "whole";
        QTest::addRow("%s, the autosave file cut off", folder) << folder << "cut off";
    }
    // (On the small file system, the rename frees the room of the file it
    // replaces, and the work is autosaved again.)
    for (const char* folder : {"files cannot grow", "read-only"})
        QTest::addRow("%s, a newer temporary of its write", folder) << folder << "newer temporary";
    QTest::newRow("read-only, the autosave file unreadable") << "read-only" << "unreadable";
}

// A run autosaved its work, then crashed; meanwhile the Documents folder
// filled up or became read-only, so the lock the run left cannot be taken
// over (QLockFile writes a helper file first). The next start still brings
// the work back, tells why no new autosave file can be written there, and
// deletes nothing but a temporary of the program's own whose rename it
// finishes where the folder lets it. A file that cannot be read is named,
// with why.
void TestRecovery::workLeftWhereNoFileCanBeMadeComesBack()
{
    QFETCH(QString, folder);
    QFETCH(QString, file);
    std::optional<test::SmallFileSystem> disk;
    if (!smallDiskWhenFull(folder, disk))
        QSKIP("no file system can be mounted here");
    HandelseFonster* window = windowWithAutosavedWork();
    const QString autosave = window->document().autosparfil;
    const QByteArray older = test::autosavedBytes(window->document());
    const QStringList olderWork = titles(*window);
    const bool withTemporary = file == QLatin1String("newer temporary");
    if (withTemporary)
        test::changeDocument(*window);
    const QStringList work = titles(*window);
    crash();
    QVERIFY(test::leaveStaleLock(Autosave::lockPathFor(autosave)));
    // The run was killed between writing its last state whole and renaming
    // it over the autosave file.
    const QString temporary = autosave + QStringLiteral(".ORLEV-writing-00000000000000aa");
    if (withTemporary) {
        const QDateTime now = QDateTime::currentDateTime();
        putFile(temporary, test::fileBytes(autosave), now.addSecs(60));
        putFile(autosave, older, now);
    }
    if (file == QLatin1String("cut off"))
        QVERIFY(test::writeFileBytes(autosave, test::fileBytes(autosave).chopped(200)));
    const QByteArray left = test::fileBytes(autosave);
    const QByteArray newer = withTemporary ? test::fileBytes(temporary) : QByteArray();
    if (file == QLatin1String("unreadable")) {
        QVERIFY(QFile::setPermissions(autosave, QFileDevice::WriteOwner));
        if (QFile unreadable(autosave); unreadable.open(QIODevice::ReadOnly))
            QSKIP("this user reads every file");
    }
    const QStringList entries = folderEntries();

    std::optional<test::FileSizeLimit> cannotGrow;
    std::optional<test::ReadOnlyFolder> readOnly;
    QString reason; // why no file can be written
    if (disk) {
        QVERIFY(disk->fill());
        reason = test::SmallFileSystem::systemReason();
    } else if (folder == QLatin1String("files cannot grow")) {
        if (!cannotGrow.emplace(0).active())
            QSKIP("the file size cannot be limited here");
        reason = test::FileSizeLimit::systemReason();
    } else if (!readOnly.emplace(documents()).active()) {
        QSKIP("the folder cannot be made read-only here");
    }
    restart();
    cannotGrow.reset();
    readOnly.reset();

    // A rename of the program's own temporary, where the folder allows one,
    // is all that changed.
    const bool renamed = withTemporary && folder != QLatin1String("read-only");
    QStringList after = folderEntries();
    after.removeAll(QStringLiteral("filler"));
    QStringList expected = entries;
    if (renamed)
        expected.removeAll(QFileInfo(temporary).fileName());
    QCOMPARE(after, expected);
    QVERIFY(QFile::setPermissions(autosave, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(test::fileBytes(autosave), renamed ? newer : left);
    if (withTemporary && !renamed)
        QCOMPARE(test::fileBytes(temporary), newer);
    const QStringList told = platform_->messages;
    const QList<HandelseFonster*> windows = app_->documentWindows();
    QCOMPARE(windows.size(), 1);
    if (file == QLatin1String("unreadable")) {
        // The file, and why it could not be read; then a new document.
        QCOMPARE(told, QStringList({DynStrings::strErrorOpenRead() + QLatin1Char('\n')
                                        + QDir::toNativeSeparators(autosave) + QLatin1Char('\n')
                                        + QString::fromLocal8Bit(std::strerror(EACCES)),
                                    DynStrings::strErrorRecoveryKept() + QLatin1Char(' ')
                                        + QDir::toNativeSeparators(autosave)}));
        QVERIFY(!windows.first()->document().isChanged());
        return;
    }
    const AnalysisDocument& document = windows.first()->document();
    QVERIFY(document.isChanged());
    QVERIFY(document.dokumentfil.isEmpty());
    const QString recovered = DynStrings::strRecovered1() + QStringLiteral("1\n");
    const QString kept = QLatin1Char(' ') + QDir::toNativeSeparators(autosave);
    if (file == QLatin1String("cut off")) {
        QVERIFY(told.last().startsWith(recovered));
        // What came before the break is shown; the file is kept, and said so.
        const QStringList shown = titles(*windows.first());
        QCOMPARE(shown, work.mid(0, shown.size()));
        QVERIFY(told.contains(DynStrings::strErrorRecoveryKept() + kept));
        return;
    }
    QCOMPARE(titles(*windows.first()), withTemporary && !renamed ? olderWork : work);
    QCOMPARE(told.size(), 3);
    // What was recovered is told at once; that no autosave file can be made
    // for it once the writer has found out.
    QVERIFY(told.first().startsWith(recovered));
    const QStringList failure = told.at(1).split(QLatin1Char('\n'));
    QCOMPARE(failure.size(), 3);
    QCOMPARE(failure.at(0), DynStrings::strErrorAutosave());
    QCOMPARE(failure.at(1), documents());
    if (reason.isEmpty())
        QVERIFY(!failure.at(2).isEmpty());
    else
        QCOMPARE(failure.at(2), reason);
    QCOMPARE(told.at(2), DynStrings::strRecoveredNotAutosaved() + kept);
}

void TestRecovery::lockLeftWithoutItsFileGoes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<LockLeft>("lock");
    QTest::addColumn<bool>("goes");
    QTest::newRow("left by a run that ended") << kFirst + ".lock" << LockLeft::Stale << true;
    QTest::newRow("of a suffixed autosave file") << kSecond + ".lock" << LockLeft::Stale << true;
    QTest::newRow("held by a running instance") << kFirst + ".lock" << LockLeft::Held << false;
    QTest::newRow("not an autosave file's") << "plan.quoh.lock" << LockLeft::Stale << false;
}

// A run killed between removing its autosave file and letting go of the
// file's lock leaves the lock alone: the next start removes it. A lock a
// running instance holds may be the first step of making its file.
void TestRecovery::lockLeftWithoutItsFileGoes()
{
    QFETCH(QString, name);
    QFETCH(LockLeft, lock);
    QFETCH(bool, goes);
    const QString path = QDir(documents()).filePath(name);
    QLockFile running(path);
    if (lock == LockLeft::Held)
        QVERIFY(running.tryLock(0));
    else
        QVERIFY(test::leaveStaleLock(path));
    const QByteArray left = test::fileBytes(path);

    restart();

    QCOMPARE(QFileInfo::exists(path), !goes);
    if (!goes)
        QCOMPARE(test::fileBytes(path), left);
    QCOMPARE(app_->documentWindows().size(), 1);
    QVERIFY(!app_->documentWindows().first()->document().isChanged());
    QVERIFY(platform_->messages.isEmpty());
}

void TestRecovery::lockOfAnIdGivenAgainInAFolderThatTakesNoFiles_data()
{
    QTest::addColumn<QString>("folder"); // what became of the Documents folder
    QTest::addColumn<QString>("owner");  // what runs under the lock's process id now
    QTest::addColumn<bool>("inUse");     // the lock's program runs: the work is left where it is
    for (const char* folder : {"read-only", "full"}) {
        QTest::addRow("%s, another program runs under the lock's id", folder) << folder << "another program" << false;
        QTest::addRow("%s, the lock's program runs under its id", folder) << folder << "its program" << true;
        QTest::addRow("%s, the lock's process has ended, not yet reaped", folder) << folder << "ended" << false;
        // Whose program cannot be looked up: it may well be the lock's.
        QTest::addRow("%s, a process of another user runs under the lock's id", folder)
            << folder << "another user's" << true;
    }
}

// A run autosaved its work and crashed, leaving the lock that names its
// process id and its program. The id is given again to another program,
// which runs now; the Documents folder takes no new file, so the lock
// cannot be taken over and the start looks at its owner itself. A process
// of another program under the id is no owner: the work comes back. Where
// the program the lock names does run under it, or a process under it runs
// a program that cannot be looked up (another user's), the file is in use
// and is left alone.
void TestRecovery::lockOfAnIdGivenAgainInAFolderThatTakesNoFiles()
{
    QFETCH(QString, folder);
    QFETCH(QString, owner);
    QFETCH(bool, inUse);
    const QString sleeper = QFileInfo(QStandardPaths::findExecutable(QStringLiteral("sleep"))).canonicalFilePath();
    if (sleeper.isEmpty())
        QSKIP("no sleep program here");
    const bool otherUser = owner == QLatin1String("another user's");
    if (otherUser && !test::mayActAsAnotherUser())
        QSKIP(test::kOnlyTheSuperuserActsAsAnother);
    std::optional<test::SmallFileSystem> disk;
    if (!smallDiskWhenFull(folder, disk))
        QSKIP("no file system can be mounted here");
    QProcess other;
    // A user neither this process nor the one it acts as: it may not even
    // signal the process.
    constexpr uid_t kAnotherUser = 12345;
    if (otherUser)
        test::runAs(other, kAnotherUser);
    other.start(sleeper, {QStringLiteral("600")});
    QVERIFY(other.waitForStarted());
    const auto stop = qScopeGuard([&other] {
        other.kill();
        other.waitForFinished();
    });
    // A process that has ended keeps its id until its parent reaps it: for a
    // moment after a crash the id still answers, though nothing runs.
    qint64 ownerId = other.processId();
    pid_t ended = -1;
    if (owner == QLatin1String("ended")) {
        ended = ::fork();
        if (ended == 0)
            ::_exit(0);
        QVERIFY(ended > 0);
        QTRY_VERIFY(test::fileBytes(QStringLiteral("/proc/%1/stat").arg(ended)).contains(") Z "));
        ownerId = ended;
    }
    const auto reap = qScopeGuard([ended] {
        if (ended > 0)
            ::waitpid(ended, nullptr, 0);
    });
    place(QStringLiteral("documents/complete.quoh"), kFirst, at("2026-01-01T12:00:10"));
    const QString autosave = QDir(documents()).filePath(kFirst);
    const QString lockPath = Autosave::lockPathFor(autosave);
    const bool namesThatProgram = owner != QLatin1String("another program");
    const QString program = namesThatProgram ? QFileInfo(sleeper).fileName() : QStringLiteral("orlev");
    QVERIFY(test::writeFileBytes(lockPath, QByteArray::number(ownerId) + '\n' + program.toUtf8()
                                               + '\n' + QSysInfo::machineHostName().toUtf8() + '\n'));
    const QByteArray autosaved = test::fileBytes(autosave);
    const QByteArray lock = test::fileBytes(lockPath);
    if (otherUser) {
        // The work and its folder are the user's the program runs as.
        for (const QString& path : {documents(), autosave})
            QCOMPARE(::chown(QFile::encodeName(path).constData(), test::kNobody, test::kNobody), 0);
    }
    std::optional<test::ReadOnlyFolder> readOnly;
    if (disk)
        QVERIFY(disk->fill());
    else if (!readOnly.emplace(documents()).active())
        QSKIP("the folder cannot be made read-only here");
    std::optional<test::EffectiveUser> user;
    if (otherUser && !user.emplace(test::kNobody).active())
        QSKIP("this process cannot act as another user");

    app_->Event_Open();
    user.reset();
    readOnly.reset();

    QCOMPARE(test::fileBytes(autosave), autosaved);
    QCOMPARE(test::fileBytes(lockPath), lock);
    const QList<HandelseFonster*> windows = app_->documentWindows();
    if (inUse) {
        QVERIFY(windows.isEmpty());
        QVERIFY(platform_->messages.isEmpty());
        return;
    }
    QCOMPARE(windows.size(), 1);
    QVERIFY(windows.first()->document().isChanged());
    QVERIFY(titles(*windows.first()).first().startsWith("Pump stopped"));
    QVERIFY(platform_->messages.last().startsWith(DynStrings::strRecovered1() + QStringLiteral("1\n")));
}

void TestRecovery::keptFileGoesOnceItsWorkIsSafe_data()
{
    QTest::addColumn<QString>("folder"); // what became of the Documents folder after the crash
    QTest::addColumn<QString>("then");   // what the user does with the recovered work once there is room
    QTest::newRow("full, then changed") << "full" << "change";
    QTest::newRow("read-only, then changed") << "read-only" << "change";
    QTest::newRow("full, then saved elsewhere") << "full" << "save";
    QTest::newRow("full, then closed without saving") << "full" << "close";
    // The kept file cannot go while the folder is read-only: it goes later.
    QTest::newRow("read-only, saved elsewhere meanwhile, then closed") << "read-only" << "save meanwhile, close";
}

// Work recovered where no autosave file could be made keeps the file it came
// from. Once there is room again and the window's own autosave file holds
// the work (or the work is saved, or let go), that file and its lock go,
// and nothing else: a later crash brings the work back once, as it was last.
// A kept file that could not go when the work became safe goes at the next
// chance.
void TestRecovery::keptFileGoesOnceItsWorkIsSafe()
{
    QFETCH(QString, folder);
    QFETCH(QString, then);
    std::optional<test::SmallFileSystem> disk;
    if (!smallDiskWhenFull(folder, disk))
        QSKIP("no file system can be mounted here");
    const QString kept = windowWithAutosavedWork()->document().autosparfil;
    crash();
    QVERIFY(test::leaveStaleLock(Autosave::lockPathFor(kept)));
    std::optional<test::ReadOnlyFolder> readOnly;
    if (disk)
        QVERIFY(disk->fill());
    else if (!readOnly.emplace(documents()).active())
        QSKIP("the folder cannot be made read-only here");
    restart();
    QList<HandelseFonster*> windows = app_->documentWindows();
    QCOMPARE(windows.size(), 1);
    QVERIFY(platform_->messages.contains(DynStrings::strRecoveredNotAutosaved() + QLatin1Char(' ')
                                         + QDir::toNativeSeparators(kept)));
    QVERIFY(QFile::exists(kept));
    HandelseFonster* recovered = windows.first();
    QTemporaryDir elsewhere;
    const auto saveElsewhere = [&] {
        platform_->queueSaveFile(elsewhere.filePath(QStringLiteral("saved.quoh")));
        QVERIFY(windowMenus(*recovered)->dispatch(QStringLiteral("FileSaveAs")));
        QVERIFY(!recovered->document().isChanged());
        settle();
    };
    if (then == QLatin1String("save meanwhile, close")) {
        saveElsewhere();
        QVERIFY(QFile::exists(kept));
    }

    // Room again.
    readOnly.reset();
    if (disk)
        QVERIFY(QFile::remove(QDir(documents()).filePath(QStringLiteral("filler"))));
    QStringList others = folderEntries();
    others.removeAll(QFileInfo(kept).fileName());
    others.removeAll(QFileInfo(Autosave::lockPathFor(kept)).fileName());
    if (then == QLatin1String("change")) {
        test::changeDocument(*recovered);
        settle();
        const QString own = recovered->document().autosparfil;
        QVERIFY(QFile::exists(own));
        others << QFileInfo(own).fileName() << QFileInfo(Autosave::lockPathFor(own)).fileName();
        others.sort();
    } else if (then == QLatin1String("save")) {
        saveElsewhere();
    } else {
        if (recovered->document().isChanged())
            platform_->queueDialogResult(dialogFonster::kNoResultCode);
        QVERIFY(recovered->close());
        QCOMPARE(platform_->unansweredRequests, 0);
        settle();
    }
    const QStringList work = then == QLatin1String("change") ? titles(*recovered) : QStringList();
    QCOMPARE(folderEntries(), others);

    crash();
    restart();
    windows = app_->documentWindows();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows.first()->document().isChanged(), !work.isEmpty());
    if (work.isEmpty())
        QVERIFY(platform_->messages.isEmpty());
    else
        QCOMPARE(titles(*windows.first()), work);
}

void TestRecovery::workBehindALockOfNoProcessHereIsRecoveredOrTold_data()
{
    QTest::addColumn<QByteArray>("lock");  // what the lock file holds
    QTest::addColumn<qint64>("size");      // how large it is then made, by a hole at its end; 0: as it is
    QTest::addColumn<QString>("folder");   // whose the Documents folder and the lock are
    QTest::addColumn<QString>("told");     // why the work was not opened; none: it is recovered
    const QByteArray ended = "2147483646\norlev\n" + QSysInfo::machineHostName().toUtf8() + "\n";
    constexpr qint64 kGigabyte = qint64(1) << 30;
    QTest::newRow("empty lock") << QByteArray() << qint64(0) << "own" << QString();
    QTest::newRow("garbage lock") << QByteArray("\x01\x02 not a lock \xff\n", 16) << qint64(0) << "own" << QString();
    QTest::newRow("lock of another computer")
        << QByteArray("4242\norlev\nanother-computer\n") << qint64(0) << "own"
        << DynStrings::strRecoveryHeldElsewhere() + QStringLiteral("another-computer");
    QTest::newRow("empty lock, read-only folder")
        << QByteArray() << qint64(0) << "read-only" << DynStrings::strRecoveryLockNoOwner();
    // QLockFile takes over only a lock it may write.
    QTest::newRow("ended run's lock, another user's file in the user's folder")
        << ended << qint64(0) << "another user's lock" << QString();
    // No lock is that large: whatever its first line, it names no owner.
    QTest::newRow("a gigabyte lock") << QByteArray() << kGigabyte << "own" << QString();
    QTest::newRow("a gigabyte lock, an ended run's lock at its start") << ended << kGigabyte << "own" << QString();
    QTest::newRow("a gigabyte lock, read-only folder")
        << QByteArray() << kGigabyte << "read-only" << DynStrings::strRecoveryLockNoOwner();
}

// An autosave file whose lock names no process of this machine: its work is
// either recovered or the user is told where it is and why not. A lock that
// names no owner, and still names none a moment later, is not being written:
// it is taken over. The program on another computer may still hold its file.
// The start reads no more of a lock than a lock can hold, however large the
// file is.
void TestRecovery::workBehindALockOfNoProcessHereIsRecoveredOrTold()
{
    QFETCH(QByteArray, lock);
    QFETCH(qint64, size);
    QFETCH(QString, folder);
    QFETCH(QString, told);
    if (folder == QLatin1String("another user's lock") && !test::mayActAsAnotherUser())
        QSKIP(test::kOnlyTheSuperuserActsAsAnother);
    place(QStringLiteral("documents/complete.quoh"), kFirst, at("2026-01-01T12:00:10"));
    const QString autosave = QDir(documents()).filePath(kFirst);
    const QString lockPath = Autosave::lockPathFor(autosave);
    const QByteArray work = test::fileBytes(autosave);
    QVERIFY(test::writeFileBytes(lockPath, lock));
    if (size > 0)
        QVERIFY(QFile::resize(lockPath, size));
    const qint64 lockSize = QFileInfo(lockPath).size();
    // What a test may read of the lock to compare it: its start.
    const auto lockStart = [&lockPath] {
        QFile file(lockPath);
        return file.open(QIODevice::ReadOnly) ? file.read(4096) : QByteArray();
    };
    const QByteArray lockBefore = lockStart();
    std::optional<test::ReadOnlyFolder> readOnly;
    std::optional<test::EffectiveUser> user;
    if (folder == QLatin1String("read-only") && !readOnly.emplace(documents()).active())
        QSKIP("the folder cannot be made read-only here");
    if (folder == QLatin1String("another user's lock")) {
        // The lock stays this user's; the folder and the work become the
        // user's the program runs as.
        for (const QString& path : {documents(), autosave})
            QCOMPARE(::chown(QFile::encodeName(path).constData(), test::kNobody, test::kNobody), 0);
        if (!user.emplace(test::kNobody).active())
            QSKIP("this process cannot act as another user");
    }
    const qint64 readBefore = test::bytesReadSoFar();
    restart();
    const qint64 read = test::bytesReadSoFar() - readBefore;
    user.reset();
    readOnly.reset();

    // The start reads the work, and little else.
    QVERIFY2(readBefore < 0 || read < kStartReadsAtMost, qPrintable(QString::number(read)));
    const QList<HandelseFonster*> windows = app_->documentWindows();
    QCOMPARE(windows.size(), 1);
    if (told.isEmpty()) {
        expectLockTestWorkRecovered(*windows.first(), autosave, lockPath);
        return;
    }
    // A new document; the work and its lock stay as they were, and the user
    // is told where the work is and why it was not opened.
    QVERIFY(!windows.first()->document().isChanged());
    QCOMPARE(test::fileBytes(autosave), work);
    QCOMPARE(QFileInfo(lockPath).size(), lockSize);
    QCOMPARE(lockStart(), lockBefore);
    QCOMPARE(platform_->messages.size(), 1);
    const QStringList lines = platform_->messages.first().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), DynStrings::strRecoveryNotOpened());
    QCOMPARE(lines.at(1), QDir::toNativeSeparators(autosave));
    // The system's reason follows a lock that names no owner.
    if (told == DynStrings::strRecoveryLockNoOwner())
        QVERIFY(lines.at(2).startsWith(told) && lines.at(2).size() > told.size());
    else
        QCOMPARE(lines.at(2), told);
}

void TestRecovery::recoveredWorkIsTitledAsSuchWhileTheReadTells_data()
{
    QTest::addColumn<QString>("file");   // the autosave file left
    QTest::addColumn<bool>("readOnly");  // the Documents folder is read-only
    QTest::newRow("repaired") << "damaged/control-character.quoh" << false;
    QTest::newRow("not autosaved again") << "documents/complete.quoh" << true;
}

// The messages shown over a recovered window while its work is read, or
// right after, show it titled as the recovered work it is, never by the
// autosave file's name.
void TestRecovery::recoveredWorkIsTitledAsSuchWhileTheReadTells()
{
    QFETCH(QString, file);
    QFETCH(bool, readOnly);
    place(file, kFirst);
    std::optional<test::ReadOnlyFolder> folder;
    if (readOnly && !folder.emplace(documents()).active())
        QSKIP("the folder cannot be made read-only here");
    restart();
    folder.reset();
    const QList<HandelseFonster*> windows = app_->documentWindows();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows.first()->document().title, DynStrings::strUntitled());
    const QString title = windows.first()->windowTitle();
    QStringList over = platform_->messageTitles;
    over.removeAll(QString());
    // Besides the summary, the read told something over the window.
    QVERIFY(over.size() >= 2);
    QCOMPARE(over, QStringList(over.size(), title));
}

void TestRecovery::whatIsNoFileInTheLocksOrTheWorksPlaceIsNotRead_data()
{
    QTest::addColumn<QString>("where"); // what bears a name of the program's: "lock" or "autosave file"
    QTest::addColumn<QString>("kind");  // what it is
    QTest::addColumn<QStringList>("told"); // what the user is told; none: the work is recovered
    const QString autosave = QStringLiteral("%1");
    QTest::newRow("a link to /dev/zero as the lock") << "lock" << "link to /dev/zero" << QStringList();
    QTest::newRow("a link to an empty file as the lock") << "lock" << "link to an empty file" << QStringList();
    QTest::newRow("a named pipe as the lock") << "lock" << "pipe" << QStringList();
    QTest::newRow("a folder as the lock")
        << "lock" << "folder"
        << QStringList{DynStrings::strRecoveryNotOpened() + QLatin1Char('\n') + autosave + QLatin1Char('\n')
                       + DynStrings::strRecoveryLockNoOwner() + QString::fromLocal8Bit(std::strerror(EISDIR))};
    const QStringList notAFile{DynStrings::strErrorOpenRead() + QLatin1Char('\n') + autosave + QLatin1Char('\n')
                                   + DynStrings::strErrorNotAFile(),
                               DynStrings::strErrorRecoveryKept() + QLatin1Char(' ') + autosave};
    QTest::newRow("a named pipe as the autosave file") << "autosave file" << "pipe" << notAFile;
    QTest::newRow("a link to /dev/zero as the autosave file") << "autosave file" << "link to /dev/zero" << notAFile;
}

// What bears the name of an autosave file's lock, or of an autosave file,
// may be no regular file at all: a link to a device that never ends, a
// named pipe that waits for a writer, a folder. The start opens none of
// them and comes up. A lock that is no file is no lock anybody holds: the
// work beside it is recovered once that name has gone (a link or a pipe
// goes, what it leads to stays), or the user is told where the work is and
// why not (a folder stays). What is no file in the place of an autosave
// file holds no work of the program's: it stays, and the user is told.
void TestRecovery::whatIsNoFileInTheLocksOrTheWorksPlaceIsNotRead()
{
    QFETCH(QString, where);
    QFETCH(QString, kind);
    QFETCH(QStringList, told);
    const QString autosave = QDir(documents()).filePath(kFirst);
    const QString lockPath = Autosave::lockPathFor(autosave);
    const QString odd = where == QLatin1String("lock") ? lockPath : autosave;
    if (where == QLatin1String("lock"))
        place(QStringLiteral("documents/complete.quoh"), kFirst, at("2026-01-01T12:00:10"));
    const QByteArray work = where == QLatin1String("lock") ? test::fileBytes(autosave) : QByteArray();
    QTemporaryDir elsewhere;
    const QString empty = elsewhere.filePath(QStringLiteral("empty"));
    std::optional<test::WatchedPipe> pipe;
    if (kind == QLatin1String("link to /dev/zero")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), odd));
    } else if (kind == QLatin1String("link to an empty file")) {
        QVERIFY(test::writeFileBytes(empty, QByteArray()));
        QVERIFY(QFile::link(empty, odd));
    } else if (kind == QLatin1String("pipe")) {
        QVERIFY(pipe.emplace(odd).made());
    } else {
        QVERIFY(QDir().mkdir(odd));
    }
    const mode_t oddKind = test::fileKindOf(odd);

    const qint64 readBefore = test::bytesReadSoFar();
    {
        // A start that reads a device to its end, or waits for a pipe's
        // writer, never comes up.
        test::HangGuard guard("the start", 20);
        restart();
    }
    const qint64 read = test::bytesReadSoFar() - readBefore;

    QVERIFY2(readBefore < 0 || read < kStartReadsAtMost, qPrintable(QString::number(read)));
    if (pipe)
        QVERIFY2(!pipe->opened(), "the start opened the pipe");
    const QList<HandelseFonster*> windows = app_->documentWindows();
    QCOMPARE(windows.size(), 1);
    if (told.isEmpty()) {
        expectLockTestWorkRecovered(*windows.first(), autosave, lockPath);
        if (QTest::currentTestFailed())
            return;
        if (kind == QLatin1String("link to an empty file"))
            QCOMPARE(test::fileBytes(empty), QByteArray());
        return;
    }
    // A new document; what was there stays as it was, and the user is told.
    QVERIFY(!windows.first()->document().isChanged());
    QCOMPARE(test::fileKindOf(odd), oddKind);
    if (!work.isEmpty())
        QCOMPARE(test::fileBytes(autosave), work);
    for (QString& text : told)
        text = text.arg(QDir::toNativeSeparators(autosave));
    QCOMPARE(platform_->messages, told);
}

namespace {

// What the start does once its look is held.
enum class WhenHeld {
    // It waits for as long as its patience lasts.
    StartWaits,
    // Its patience runs out there and then, as a start's patience is
    // likeliest to on a slow folder: within a step.
    StartStopsWaiting,
};

// Holds the start's look at the Documents folder at one of its steps (by
// default before it touches the folder), as a folder that does not answer
// holds the thread that looks, until released (on destruction at the
// latest). A look on the UI thread is not held but noted: it would hold
// every window.
class HeldDocumentsLook {
public:
    explicit HeldDocumentsLook(DocumentsLook::Step at = DocumentsLook::Step::Starting,
                               WhenHeld then = WhenHeld::StartWaits)
    {
        DocumentsLook::setAtStepHookForTesting(
            [at, then, stop = gate_.stop(), onUiThread = onUiThread_](DocumentsLook::Step step) {
                if (step != at)
                    return;
                if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
                    *onUiThread = true;
                    return;
                }
                if (then == WhenHeld::StartStopsWaiting)
                    DocumentsLook::runOutOfPatienceForTesting();
                stop();
            });
        DocumentsLook::setAfterLookingHookForTesting([ended = ended_] { ended->release(); });
    }
    ~HeldDocumentsLook()
    {
        release();
        DocumentsLook::setAtStepHookForTesting({});
        DocumentsLook::setAfterLookingHookForTesting({});
        test::giveTheProgramTestPatience();
    }
    HeldDocumentsLook(const HeldDocumentsLook&) = delete;
    HeldDocumentsLook& operator=(const HeldDocumentsLook&) = delete;

    // Waits until the look is held; false when it was not within the
    // writer's wait limit.
    [[nodiscard]] bool isHeld() { return gate_.reached(1, test::kWriterWaitLimit); }
    void release() { gate_.open(); }
    bool lookedOnTheUiThread() const { return *onUiThread_; }
    // Waits until the look has ended, however far it went; false when it
    // did not within the writer's wait limit.
    [[nodiscard]] bool lookEnded()
    {
        return ended_->tryAcquire(1, int(std::chrono::milliseconds(test::kWriterWaitLimit).count()));
    }

private:
    test::ThreadGate gate_;
    std::shared_ptr<QSemaphore> ended_ = std::make_shared<QSemaphore>();
    std::shared_ptr<std::atomic<bool>> onUiThread_ = std::make_shared<std::atomic<bool>>(false);
};

} // namespace

void TestRecovery::aStartShowsItsWindowsWhateverDocumentsDoes_data()
{
    // Whether the folder answers while the start still waits for it.
    QTest::addColumn<bool>("answers");
    QTest::newRow("the folder answers within the start's patience") << true;
    QTest::newRow("the folder does not answer in time") << false;
}

// A start with a file to open and work left in the Documents folder, whose
// look at the folder is held: the start waits a few seconds at most, with
// its events turning. Where the folder answers meanwhile, the work comes
// back as at any start; where it does not, the file opens all the same and
// the start then says that the folder did not answer, and the work stays as
// it is for the next start.
void TestRecovery::aStartShowsItsWindowsWhateverDocumentsDoes()
{
    QFETCH(bool, answers);
    place(QStringLiteral("documents/complete.quoh"), kFirst, at("2026-01-01T12:00:00"));
    const QString autosave = QDir(documents()).filePath(kFirst);
    const QByteArray work = test::fileBytes(autosave);
    QTemporaryDir elsewhere;
    const QString asked = elsewhere.filePath(QStringLiteral("asked.quoh"));
    QVERIFY(QFile::copy(test::dataPath(QStringLiteral("documents/no-events.quoh")), asked));

    std::optional<HeldDocumentsLook> held(std::in_place);
    if (answers) {
        // The folder answers once the start waits for it, however long that takes.
        DocumentsLook::setPatienceForTesting(std::chrono::hours(1));
        QTimer::singleShot(0, qApp, [&held] { held->release(); });
    } else {
        // The start's patience runs out at its first turn of the events.
        DocumentsLook::setPatienceForTesting(std::chrono::milliseconds(0));
    }
    bool openWhenTold = false;
    platform_->queueDuringMessage([&] { openWhenTold = windowOn(asked) && windowOn(asked)->isVisible(); });
    {
        test::HangGuard guard("the start", 20);
        app_->Event_Open();
        QVERIFY(app_->openAtStart({asked}));
    }
    QVERIFY2(!held->lookedOnTheUiThread(), "the start looked at the Documents folder on its UI thread");
    QVERIFY2(windowOn(asked), "the file asked for did not open");
    if (answers) {
        QCOMPARE(app_->documentWindows().size(), 2);
        QCOMPARE(app_->documentWindows().last(), windowOn(asked));
        QCOMPARE(platform_->messages,
                 QStringList{DynStrings::strRecovered1() + QStringLiteral("1\n")
                             + DynStrings::strRecovered2() + QStringLiteral("2026-01-01 12:00")});
        return;
    }
    QCOMPARE(app_->documentWindows().size(), 1);
    QCOMPARE(platform_->messages, QStringList{DynStrings::strRecoveryFolderSilent() + QLatin1Char(' ')
                                              + QDir::toNativeSeparators(documents())});
    QVERIFY2(openWhenTold, "the start told of the folder before the file's window was open");
    // Once the folder answers, the look goes no further: the work stays as
    // it is, and the next start brings it back.
    held.reset();
    QCOMPARE(test::fileBytes(autosave), work);
    crash();
    restart();
    QCOMPARE(app_->documentWindows().size(), 1);
    QVERIFY(app_->documentWindows().first()->document().isChanged());
    QVERIFY(!QFile::exists(autosave));
}

void TestRecovery::aLookTheStartStoppedWaitingForChangesNothing_data()
{
    // Where the folder holds the look when the start's patience runs out.
    QTest::addColumn<DocumentsLook::Step>("heldAt");
    QTest::newRow("before it touches the folder") << DocumentsLook::Step::Starting;
    QTest::newRow("while it makes the folder") << DocumentsLook::Step::FolderMade;
    QTest::newRow("while it takes over locks that name no owner") << DocumentsLook::Step::OwnerlessLocksTakenOver;
    QTest::newRow("while it settles the temporaries runs left") << DocumentsLook::Step::TemporariesSettled;
}

// The start stops waiting for a Documents folder that does not answer,
// before its look touches the folder or during one of its steps (each may
// take long on a slow folder; the taking over of a lock pauses to tell it
// from one being written); when the folder answers later, the look goes no
// further than the step it was held in. What a later start settles stays
// for it: a lock that names no owner beside its work, a lock left without
// its work, and a temporary a cut-off write left beside its autosave file.
void TestRecovery::aLookTheStartStoppedWaitingForChangesNothing()
{
    QFETCH(DocumentsLook::Step, heldAt);
    const QDir folder(documents());
    place(QStringLiteral("documents/complete.quoh"), kFirst, at("2026-01-01T12:00:00"));
    QVERIFY(test::leaveStaleLock(Autosave::lockPathFor(folder.filePath(kFirst))));
    putFile(folder.filePath(kFirst + QStringLiteral(".ORLEV-writing-0123456789abcdef")),
            test::fileBytes(folder.filePath(kFirst)), at("2026-01-01T12:00:05"));
    place(QStringLiteral("documents/no-events.quoh"), kSecond, at("2026-01-01T12:00:00"));
    putFile(Autosave::lockPathFor(folder.filePath(kSecond)), QByteArray(), at("2026-01-01T12:00:00"));
    QVERIFY(test::leaveStaleLock(folder.filePath(QStringLiteral("autosaved_ORLEV-data_20260101120000_3.quoh.lock"))));
    const auto folderNow = [this, &folder] {
        QMap<QString, QByteArray> files;
        for (const QString& name : folderEntries())
            files.insert(name, test::fileBytes(folder.filePath(name)));
        return files;
    };
    QCOMPARE(folderNow().size(), 6);

    HeldDocumentsLook held(heldAt, WhenHeld::StartStopsWaiting);
    app_->Event_Open();
    QVERIFY(app_->openAtStart({}));
    QCOMPARE(platform_->messages, QStringList{DynStrings::strRecoveryFolderSilent() + QLatin1Char(' ')
                                              + QDir::toNativeSeparators(documents())});
    // The step the look was held in is over: what it did stays done.
    QVERIFY2(held.isHeld(), "the look never came to the step it was to be held at");
    const QMap<QString, QByteArray> whenHeld = folderNow();
    held.release();
    QVERIFY2(held.lookEnded(), "the look did not end once the folder answered");

    const QMap<QString, QByteArray> after = folderNow();
    QCOMPARE(after.keys(), whenHeld.keys());
    QCOMPARE(after, whenHeld);
}

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
