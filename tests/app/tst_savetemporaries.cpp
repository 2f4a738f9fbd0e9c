// Documents and outputs are written through a temporary that the program
// names and removes. Where the file system makes no file without a name
// (FAT, exFAT or NTFS through FUSE, sshfs), a save cut off leaves a
// temporary that the next save in its folder removes, and a save that fails
// leaves none; a folder is looked through for them once a run, and again
// once a write of the run may have left one there. A file system that
// stores no permissions (it refuses fchmod) keeps neither a Save nor an
// autosave write from working.
#include "storage/SaveFileCommit.h"
#include "window/HandelseFonster.h"

#include "AppTestCase.h"
#include "ChildSave.h"
#include "CommandWindow.h"
#include "EffectiveUser.h"
#include "LongNames.h"
#include "SmallFileSystem.h"
#include "SystemCallTrap.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace orlev;

namespace {

// The first event's title after a save of the test's own.
const QString kSavedTitle = QStringLiteral("Written by this run");
const QString kTemporaryStem = QStringLiteral(".ORLEV-saving-");

QList<test::SystemCallTrap::Refusal> renamesRefused(int error)
{
    QList<test::SystemCallTrap::Refusal> refused;
    for (long call : test::childsave::renameCalls())
        refused.append({call, error});
    return refused;
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

class TestSaveTemporaries : public test::AppTestCase {
    Q_OBJECT
private slots:
    void init() { startApp(); }
    void cleanup() { stopApp(); }

    void aSaveCutOffLeavesWhatTheNextSaveRemoves_data();
    void aSaveCutOffLeavesWhatTheNextSaveRemoves();
    void onlyTemporariesCutOffSavesLeftGo_data();
    void onlyTemporariesCutOffSavesLeftGo();
    void aFailedSaveLeavesNoTemporary_data();
    void aFailedSaveLeavesNoTemporary();
    void aFolderIsLookedThroughOnceARun();
    void noStoredPermissionsIsNoFailure_data();
    void noStoredPermissionsIsNoFailure();

private:
    // A folder of its own, away from the autosave files of the Documents folder.
    QDir workFolder() const { return test::madeFolder(folder_->filePath(QStringLiteral("work"))); }
    // A document file in `folder`: "doc.quoh", or with "at the limit" a
    // name as long as the folder allows, which leaves no room for a
    // temporary named after it.
    static QString documentIn(const QDir& folder, const QString& nameLength = QStringLiteral("ordinary"));
    // Opens `file` in a window (or finds the one that shows it), changes
    // it and saves it through the window's Save; the messages shown
    // meanwhile.
    QStringList saveThroughTheWindow(const QString& file);
    // Runs `save` of `file` in a child process, with Documents of its own.
    static test::ChildSaveOutcome saveInAChild(test::ChildSave save, const QString& file);

    int saves_ = 0;
};

QString TestSaveTemporaries::documentIn(const QDir& folder, const QString& nameLength)
{
    if (nameLength == QLatin1String("at the limit"))
        return test::documentAtTheLimit(folder);
    return test::completeDocumentAt(folder.filePath(QStringLiteral("doc.quoh")));
}

QStringList TestSaveTemporaries::saveThroughTheWindow(const QString& file)
{
    platform_->messages.clear();
    HandelseFonster* window = app_->Event_OpenDocument(file);
    if (!window)
        return {QStringLiteral("not opened")};
    test::retitleFirstEvent(*window, kSavedTitle + QString::number(++saves_));
    test::triggerCommand(*window, "FileSave");
    return platform_->messages;
}

test::ChildSaveOutcome TestSaveTemporaries::saveInAChild(test::ChildSave save, const QString& file)
{
    QTemporaryDir childDocuments;
    save.file = file;
    save.documents = childDocuments.path();
    return test::runChildSave(save);
}

void TestSaveTemporaries::aSaveCutOffLeavesWhatTheNextSaveRemoves_data()
{
    QTest::addColumn<QString>("nameLength");  // "ordinary", or "at the limit" of its folder
    QTest::addColumn<QString>("killedAt");    // where the save is cut off (ChildSave::killedAt)
    QTest::addColumn<bool>("unnamedRefused"); // the file system makes no file without a name
    QTest::addColumn<bool>("leftBehind");     // the cut leaves a temporary beside the file
    for (const char* nameLength : {"ordinary", "at the limit"}) {
        const auto row = [nameLength](const char* what) -> QTestData& {
            return QTest::addRow("%s name, %s", nameLength, what) << QString::fromLatin1(nameLength);
        };
        row("written whole, not yet named") << "fsync" << false << false;
        row("named, not yet in the file's place") << "rename" << false << true;
        row("no unnamed files: written whole, not yet flushed") << "fsync" << true << true;
        row("no unnamed files: not yet in the file's place") << "rename" << true << true;
    }
}

// A save killed at its worst moment leaves the document file as it was,
// whole. Where the file system makes files without a name, one killed
// before its temporary was complete leaves nothing; a temporary that had a
// name when the save was cut off is the program's own by its name, and
// goes at the next run's first save there.
void TestSaveTemporaries::aSaveCutOffLeavesWhatTheNextSaveRemoves()
{
    QFETCH(QString, nameLength);
    QFETCH(QString, killedAt);
    QFETCH(bool, unnamedRefused);
    QFETCH(bool, leftBehind);
    const QDir folder = workFolder();
    const QString file = documentIn(folder, nameLength);
    const QByteArray before = test::fileBytes(file);
    test::ChildSave save;
    save.killedAt = killedAt;
    save.unnamedFilesRefused = unnamedRefused;
    const test::ChildSaveOutcome outcome = saveInAChild(save, file);
    if (outcome.ending == test::ChildSaveOutcome::Ending::NoTrap)
        QSKIP("system calls cannot be trapped here");
    QCOMPARE(outcome.ending, test::ChildSaveOutcome::Ending::Killed);

    QCOMPARE(test::fileBytes(file), before);
    const QString name = QFileInfo(file).fileName();
    QStringList left = test::folderEntries(folder);
    left.removeAll(name);
    QCOMPARE(left.size(), leftBehind ? 1 : 0);
    if (leftBehind)
        QVERIFY2(left.first().startsWith(kTemporaryStem), qPrintable(left.first()));

    QCOMPARE(saveThroughTheWindow(file), QStringList());
    QVERIFY(test::fileBytes(file).contains(kSavedTitle.toUtf8()));
    QCOMPARE(test::folderEntries(folder), QStringList{name});
}

void TestSaveTemporaries::onlyTemporariesCutOffSavesLeftGo_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind"); // a file, "held" by a save under way, a "link", a "folder", "another user's"
    QTest::addColumn<bool>("goes");
    const QString temporary = kTemporaryStem + QStringLiteral("0123456789abcdef");
    QTest::newRow("left by a save cut off") << temporary << "file" << true;
    QTest::newRow("held by a save under way") << temporary << "held" << false;
    QTest::newRow("capital digits") << kTemporaryStem + QStringLiteral("0123456789ABCDEF") << "file" << false;
    QTest::newRow("a digit more") << temporary + QLatin1Char('0') << "file" << false;
    QTest::newRow("another ending") << temporary + QStringLiteral(".bak") << "file" << false;
    QTest::newRow("a link") << temporary << "link" << false;
    QTest::newRow("a folder") << temporary << "folder" << false;
    QTest::newRow("another user's") << temporary << "another user's" << false;
}

// A save removes from its folder the temporaries saves there left when they
// were cut off, and nothing else: no file of another name, no link or
// folder, no file of another user, and no temporary a save under way holds.
void TestSaveTemporaries::onlyTemporariesCutOffSavesLeftGo()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(bool, goes);
    if (kind == QLatin1String("another user's") && !test::mayActAsAnotherUser())
        QSKIP(test::kOnlyTheSuperuserActsAsAnother);
    const QDir folder = workFolder();
    const QString file = test::documentAtTheLimit(folder);
    const QString path = folder.filePath(name);
    const QString elsewhere = folder_->filePath(QStringLiteral("elsewhere"));
    const QByteArray held = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<";
    if (kind == QLatin1String("link")) {
        QVERIFY(test::writeFileBytes(elsewhere, held));
        QVERIFY(QFile::link(elsewhere, path));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(folder.mkdir(name));
    } else {
        QVERIFY(test::writeFileBytes(path, held));
    }
    if (kind == QLatin1String("another user's"))
        QCOMPARE(::chown(QFile::encodeName(path).constData(), test::kNobody, test::kNobody), 0);
    int holder = -1;
    const auto release = qScopeGuard([&holder] {
        if (holder >= 0)
            ::close(holder);
    });
    if (kind == QLatin1String("held")) {
        holder = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
        QVERIFY(holder >= 0);
        QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);
    }

    QCOMPARE(saveThroughTheWindow(file), QStringList());

    QVERIFY(test::fileBytes(file).contains(kSavedTitle.toUtf8()));
    QFileInfo after(path);
    QCOMPARE(after.exists() || after.isSymLink(), !goes);
    if (kind == QLatin1String("link"))
        QVERIFY(after.isSymLink());
    if (kind == QLatin1String("folder"))
        QVERIFY(after.isDir());
    if (!goes && kind != QLatin1String("folder"))
        QCOMPARE(test::fileBytes(path), held);
}

void TestSaveTemporaries::aFailedSaveLeavesNoTemporary_data()
{
    QTest::addColumn<QString>("cause");       // "full disk", or a "refused rename"
    QTest::addColumn<bool>("unnamedRefused"); // the file system makes no file without a name
    QTest::newRow("full disk, no unnamed files") << "full disk" << true;
    QTest::newRow("full disk") << "full disk" << false;
    QTest::newRow("refused rename, no unnamed files") << "refused rename" << true;
    QTest::newRow("refused rename") << "refused rename" << false;
}

// A save that fails tells why, keeps the document changed and the file as
// it was, and leaves no temporary beside it: not one with a name, which no
// later save in this run would look for.
void TestSaveTemporaries::aFailedSaveLeavesNoTemporary()
{
    QFETCH(QString, cause);
    QFETCH(bool, unnamedRefused);
    const QDir folder = workFolder();
    std::optional<test::SmallFileSystem> disk;
    QStringList expected{QStringLiteral("doc.quoh")};
    test::ChildSave save;
    save.unnamedFilesRefused = unnamedRefused;
    QString reason;
    if (cause == QLatin1String("full disk")) {
        if (!disk.emplace(folder.path(), 256 * 1024).active())
            QSKIP("a small file system cannot be mounted here");
        expected << QStringLiteral("filler");
        reason = test::SmallFileSystem::systemReason();
    } else {
        save.refused = renamesRefused(EACCES);
        reason = systemReason(EACCES);
    }
    const QString file = documentIn(folder);
    const QByteArray before = test::fileBytes(file);
    if (disk)
        QVERIFY(disk->fill());

    const test::ChildSaveOutcome outcome = saveInAChild(save, file);
    if (outcome.ending == test::ChildSaveOutcome::Ending::NoTrap)
        QSKIP("system calls cannot be trapped here");
    QCOMPARE(outcome.ending, test::ChildSaveOutcome::Ending::Ended);
    QCOMPARE(outcome.messages,
             QStringList{QStringLiteral("The file could not be written:\n%1\n%2").arg(file, reason)});
    QVERIFY(!outcome.saved);
    QCOMPARE(test::fileBytes(file), before);
    QCOMPARE(test::folderEntries(folder), expected);
}

// The first save in a folder in a run looks through it for temporaries
// that cut-off saves left, and later saves do not (listing a folder of
// many files costs more than the save): a temporary that turns up there
// afterwards waits for the next run. A write of this run that fails and
// cannot remove its temporary has the folder looked through again.
void TestSaveTemporaries::aFolderIsLookedThroughOnceARun()
{
    const QDir folder = workFolder();
    const QString file = documentIn(folder);
    QCOMPARE(saveThroughTheWindow(file), QStringList());
    const QString laterRun = kTemporaryStem + QStringLiteral("0123456789abcdef");
    QVERIFY(test::writeFileBytes(folder.filePath(laterRun), "<?xml"));
    QCOMPARE(saveThroughTheWindow(file), QStringList());
    QCOMPARE(test::folderEntries(folder), (QStringList{laterRun, QStringLiteral("doc.quoh")}));

    // On a thread of its own, on a file system that makes no file without
    // a name and refuses to rename or remove it.
    bool written = true;
    bool trapped = false;
    std::thread([&] {
        QList<test::SystemCallTrap::Refusal> refused = renamesRefused(EACCES);
#ifdef __NR_unlink
        refused.append({__NR_unlink, EACCES});
#endif
        refused.append({__NR_unlinkat, EACCES});
        const test::SystemCallTrap trap({}, true, refused);
        trapped = trap.active();
        if (trapped)
            written = writeBytesSafely(file, "<?xml", nullptr);
    }).join();
    if (!trapped)
        QSKIP("system calls cannot be trapped here");
    QVERIFY(!written);
    QCOMPARE(test::folderEntries(folder).size(), 3);

    QCOMPARE(saveThroughTheWindow(file), QStringList());
    QVERIFY(test::fileBytes(file).contains(kSavedTitle.toUtf8()));
    QCOMPARE(test::folderEntries(folder), QStringList{QStringLiteral("doc.quoh")});
}

void TestSaveTemporaries::noStoredPermissionsIsNoFailure_data()
{
    QTest::addColumn<QString>("nameLength");
    QTest::addColumn<int>("error"); // what fchmod and fchown answer
    QTest::newRow("cannot (FAT through FUSE)") << "ordinary" << ENOSYS;
    QTest::newRow("cannot, a name at the limit") << "at the limit" << ENOSYS;
    QTest::newRow("may not") << "ordinary" << EPERM;
    QTest::newRow("not supported") << "ordinary" << EOPNOTSUPP;
}

// Where the file system stores no permissions, each change of them is
// refused: an autosave write of a change and a Save of the document work
// all the same.
void TestSaveTemporaries::noStoredPermissionsIsNoFailure()
{
    QFETCH(QString, nameLength);
    QFETCH(int, error);
    const QDir folder = workFolder();
    const QString file = documentIn(folder, nameLength);
    // Not the permissions a temporary is made with: they would be set.
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    test::ChildSave save;
    save.fromTheStart = true;
    save.unnamedFilesRefused = true;
    save.refused = {{__NR_fchmod, error}, {__NR_fchown, error}};
    const test::ChildSaveOutcome outcome = saveInAChild(save, file);
    if (outcome.ending == test::ChildSaveOutcome::Ending::NoTrap)
        QSKIP("system calls cannot be trapped here");
    QCOMPARE(outcome.ending, test::ChildSaveOutcome::Ending::Ended);
    QCOMPARE(outcome.messages, QStringList());
    QVERIFY(outcome.autosaved);
    QVERIFY(outcome.saved);
    QVERIFY(test::fileBytes(file).contains(test::ChildSave::savedTitle().toUtf8()));
    QCOMPARE(test::folderEntries(folder), QStringList{QFileInfo(file).fileName()});
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (int exitCode = 0; test::runAsChildSave(argc, argv, exitCode))
        return exitCode;
    TestSaveTemporaries test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_savetemporaries.moc"
