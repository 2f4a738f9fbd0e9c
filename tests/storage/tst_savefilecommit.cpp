// The safe file writer when the disk fills up part-way through a write, and
// what it keeps of the file it replaces.
#include "storage/SaveFileCommit.h"

#include "EffectiveUser.h"
#include "FileSizeLimit.h"
#include "Mount.h"
#include "SystemCallTrap.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace orlev;

namespace {

// What each sync of one write met, recorded as the trapped calls come (in
// a signal handler: plain data only).
struct SyncsSeen {
    struct Sync {
        bool ofAFolder;
        bool fileInPlace; // the file's name led to the new content by then
    };
    static constexpr int kMost = 8;
    char file[4096] = {};
    off_t newSize = 0;
    int folderAnswer = 0; // the error a folder's sync meets; 0: none
    Sync syncs[kMost] = {};
    int count = 0;
};

SyncsSeen syncsSeen;

// Answers each sync in place of the system: a file's as done, a folder's
// as the row says; each noted with what the file's name led to then.
long answerSync(long, long fd)
{
    struct stat synced {};
    struct stat named {};
    const bool ofAFolder = ::fstat(int(fd), &synced) == 0 && S_ISDIR(synced.st_mode);
    const bool inPlace = ::stat(syncsSeen.file, &named) == 0 && named.st_size == syncsSeen.newSize;
    if (syncsSeen.count < SyncsSeen::kMost)
        syncsSeen.syncs[syncsSeen.count++] = {ofAFolder, inPlace};
    return ofAFolder ? -syncsSeen.folderAnswer : 0;
}

} // namespace

class TestSaveFileCommit : public QObject {
    Q_OBJECT
private slots:
    void writesAndReplaces();
    void aFullDiskSaysWhy_data();
    void aFullDiskSaysWhy();
    void aFullFileSystemSaysSo();
    void anUnwritableFolderSaysWhy();
    void aPipeIsNotReplaced();
    void keepsOwnerAndPermissions_data();
    void keepsOwnerAndPermissions();
    void aReadOnlyFileIsRefused();
    void theFolderIsSyncedOnceTheNameIsInPlace_data();
    void theFolderIsSyncedOnceTheNameIsInPlace();
};

void TestSaveFileCommit::writesAndReplaces()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    QVERIFY(test::writeFileBytes(path, "old"));
    QString reason = "untouched";
    QVERIFY(writeBytesSafely(path, "new content", &reason));
    QCOMPARE(test::fileBytes(path), QByteArray("new content"));
    QCOMPARE(reason, QString("untouched"));
}

void TestSaveFileCommit::aFullDiskSaysWhy_data()
{
    QTest::addColumn<int>("contentSize");
    QTest::addColumn<int>("room"); // bytes that fit before the disk is full
    // Small content waits in the file's buffer and is written when flushed;
    // large content goes to the disk at once. Either way the first write
    // comes back short with what fitted.
    QTest::newRow("buffered, half fits") << 4000 << 2000;
    QTest::newRow("written at once, a tenth fits") << 200000 << 20000;
    QTest::newRow("written at once, all but one byte fits") << 200000 << 199999;
    QTest::newRow("nothing fits") << 4000 << 0;
}

void TestSaveFileCommit::aFullDiskSaysWhy()
{
    QFETCH(int, contentSize);
    QFETCH(int, room);
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    QVERIFY(test::writeFileBytes(path, "the old content"));
    const QByteArray content(contentSize, 'x');
    QString reason;
    bool written = true;
    {
        test::FileSizeLimit limit(static_cast<rlim_t>(room));
        if (!limit.active())
            QSKIP("no file-size limit can be set here");
        written = writeBytesSafely(path, content, &reason);
    }
    QVERIFY(!written);
    QCOMPARE(reason, test::FileSizeLimit::systemReason());
    QCOMPARE(test::fileBytes(path), QByteArray("the old content"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.txt"});
}

// A real file system that fills up: a small tmpfs mounted in this test's own
// mount namespace (so nothing outlives the test). Where mounting is not
// allowed (no privileges, a container) the test is skipped.
void TestSaveFileCommit::aFullFileSystemSaysSo()
{
    QTemporaryDir dir;
    const test::Mount small(test::MountSeenBy::ThisTest, QStringLiteral("tmpfs"), dir.path(), "tmpfs",
                            MS_NOSUID | MS_NODEV, "size=64k");
    if (!small.active())
        QSKIP("a small file system cannot be mounted here");

    const QString path = dir.filePath("out.txt");
    QVERIFY(test::writeFileBytes(path, "the old content"));
    QString reason;
    QVERIFY(!writeBytesSafely(path, QByteArray(1 << 20, 'x'), &reason));
    QCOMPARE(reason, QString::fromLocal8Bit(std::strerror(ENOSPC))); // "No space left on device"
    QCOMPARE(test::fileBytes(path), QByteArray("the old content"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.txt"});
}

void TestSaveFileCommit::anUnwritableFolderSaysWhy()
{
    QTemporaryDir dir;
    QString reason;
    QVERIFY(!writeBytesSafely(dir.filePath("no such folder/out.txt"), "x", &reason));
    QVERIFY2(!reason.isEmpty() && reason != QLatin1String("Unknown error"), qPrintable(reason));
}

// A name that belongs to a pipe (or a device) is not renamed over: the pipe
// stays, nothing else is left in its folder, and the user hears why.
void TestSaveFileCommit::aPipeIsNotReplaced()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pipe");
    QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    QString reason;
    QVERIFY(!writeBytesSafely(path, "x", &reason));
    QCOMPARE(reason, QStringLiteral("It is a folder, device, pipe or socket, not a document file."));
    struct stat after {};
    QCOMPARE(stat(QFile::encodeName(path).constData(), &after), 0);
    QVERIFY(S_ISFIFO(after.st_mode));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"pipe"});
}

void TestSaveFileCommit::keepsOwnerAndPermissions_data()
{
    QTest::addColumn<int>("permissions");
    QTest::addColumn<bool>("anotherUsers"); // the file is another user's (and group's)
    QTest::newRow("the group may read") << 0640 << false;
    QTest::newRow("everyone may read and write") << 0666 << false;
    QTest::newRow("the owner alone") << 0600 << false;
    QTest::newRow("set-group bit, the group may run it") << 02750 << false;
    QTest::newRow("another user's") << 0640 << true;
    QTest::newRow("another user's, set-group bit, the group may run it") << 02750 << true;
}

// The file written keeps the permissions of the one it replaces, whatever
// the umask, and its owner where this process may give it (the superuser
// may).
void TestSaveFileCommit::keepsOwnerAndPermissions()
{
    QFETCH(int, permissions);
    QFETCH(bool, anotherUsers);
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    const QByteArray name = QFile::encodeName(path);
    QVERIFY(test::writeFileBytes(path, "old"));
    if (anotherUsers) {
        if (!test::mayActAsAnotherUser())
            QSKIP("only the superuser may write another user's file and keep its owner");
        QCOMPARE(::chown(name.constData(), test::kNobody, test::kNobody), 0);
    }
    QCOMPARE(::chmod(name.constData(), mode_t(permissions)), 0);
    struct stat before {};
    QCOMPARE(::stat(name.constData(), &before), 0);

    QString reason;
    QVERIFY2(writeBytesSafely(path, "new", &reason), qPrintable(reason));
    struct stat after {};
    QCOMPARE(::stat(name.constData(), &after), 0);
    QCOMPARE(test::fileBytes(path), QByteArray("new"));
    QVERIFY(after.st_ino != before.st_ino); // replaced, not written in place
    QCOMPARE(after.st_mode & 07777, before.st_mode & 07777);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
}

// A file its user may not write is refused with the system's reason, even
// where the folder would let a temporary replace it.
void TestSaveFileCommit::aReadOnlyFileIsRefused()
{
    QTemporaryDir dir;
    // Anyone may make files in the folder.
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString path = dir.filePath("out.txt");
    QVERIFY(test::writeFileBytes(path, "the old content"));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    std::optional<test::EffectiveUser> user;
    if (test::mayActAsAnotherUser()) {
        QCOMPARE(::chown(QFile::encodeName(path).constData(), test::kNobody, test::kNobody), 0);
        if (!user.emplace(test::kNobody).active())
            QSKIP("the superuser cannot act as another user here");
    }
    QString reason;
    const bool written = writeBytesSafely(path, "new", &reason);
    user.reset();
    QVERIFY(!written);
    QCOMPARE(reason, QString::fromLocal8Bit(std::strerror(EACCES))); // "Permission denied"
    QCOMPARE(test::fileBytes(path), QByteArray("the old content"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.txt"});
}

void TestSaveFileCommit::theFolderIsSyncedOnceTheNameIsInPlace_data()
{
    QTest::addColumn<bool>("replacing");         // a file of that name was there
    QTest::addColumn<bool>("unnamedFilesRefused"); // the temporary is named (FUSE, sshfs)
    QTest::addColumn<int>("folderAnswer");       // what the folder's sync meets
    QTest::addColumn<bool>("written");
    QTest::newRow("a new file (linked into place)") << false << false << 0 << true;
    QTest::newRow("a file replaced (linked, then renamed)") << true << false << 0 << true;
    QTest::newRow("a new file, a named temporary") << false << true << 0 << true;
    QTest::newRow("a file replaced, a named temporary") << true << true << 0 << true;
    QTest::newRow("a file system that syncs no folders (EINVAL)") << true << false << EINVAL << true;
    QTest::newRow("a file system that syncs no folders (ENOTSUP)") << true << true << EOPNOTSUPP << true;
    QTest::newRow("a disk that fails the folder's sync") << true << false << EIO << false;
}

// A file said written survives a power cut under its name: its content is
// synced before it takes the name, and its folder, which holds the name,
// once it has. A file system that syncs no folders keeps no write from
// being done; a disk that fails the sync is told.
void TestSaveFileCommit::theFolderIsSyncedOnceTheNameIsInPlace()
{
    QFETCH(bool, replacing);
    QFETCH(bool, unnamedFilesRefused);
    QFETCH(int, folderAnswer);
    QFETCH(bool, written);
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    if (replacing)
        QVERIFY(test::writeFileBytes(path, "old"));
    const QByteArray content("the new content");
    syncsSeen = {};
    qstrncpy(syncsSeen.file, QFile::encodeName(path).constData(), sizeof syncsSeen.file);
    syncsSeen.newSize = content.size();
    syncsSeen.folderAnswer = folderAnswer;

    bool trapped = false;
    bool done = false;
    QString reason;
    // On a thread of its own: the trap stays with the thread that takes it.
    std::thread([&] {
        const test::SystemCallTrap trap({}, unnamedFilesRefused, {}, {{__NR_fsync, __NR_fdatasync}, answerSync});
        trapped = trap.active();
        if (trapped)
            done = writeBytesSafely(path, content, &reason);
    }).join();
    if (!trapped)
        QSKIP("system calls cannot be trapped here");

    QCOMPARE(done, written);
    QCOMPARE(reason, written ? QString() : QString::fromLocal8Bit(std::strerror(folderAnswer)));
    QCOMPARE(test::fileBytes(path), content);
    QVERIFY2(syncsSeen.count >= 2, qPrintable(QStringLiteral("%1 syncs: no sync of the file and then of its folder").arg(syncsSeen.count)));
    for (int i = 0; i < syncsSeen.count - 1; ++i) {
        QVERIFY2(!syncsSeen.syncs[i].ofAFolder, qPrintable(QStringLiteral("sync %1 was of the folder").arg(i)));
        QVERIFY2(!syncsSeen.syncs[i].fileInPlace, "the file was in place before its content was synced");
    }
    const SyncsSeen::Sync last = syncsSeen.syncs[syncsSeen.count - 1];
    QVERIFY2(last.ofAFolder, "the folder was not synced last");
    QVERIFY2(last.fileInPlace, "the folder was synced before the file was in place");
}

QTEST_GUILESS_MAIN(TestSaveFileCommit)
#include "tst_savefilecommit.moc"
