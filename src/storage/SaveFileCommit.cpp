#include "storage/SaveFileCommit.h"

#include "storage/RegularFile.h"
#include "storage/ReplacingTemporary.h"
#include "storage/SystemReason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orlev {

namespace {

// The temporaries of documents and outputs: a name no user gives a file, of
// a length that leaves room for it beside a file whose name is as long as
// its folder allows.
const QString kTemporaryStem = QStringLiteral(".ORLEV-saving-");

bool failed(QString* reason, const QString& why)
{
    if (reason)
        *reason = why;
    return false;
}

// Whether a failure to change a file's permissions says that its file
// system stores none (FAT, exFAT or NTFS through FUSE answer so): such a
// file has no permissions to keep.
bool storesNoPermissions(int error)
{
    return error == ENOSYS || error == EPERM || error == EOPNOTSUPP;
}

// Gives the temporary `fd`, now of the mode `made`, the permission bits
// `permissions`. False, with the system's reason in `reason`, when they could
// not be set on a file system that stores them.
bool givePermissions(int fd, mode_t made, mode_t permissions, QString& reason)
{
    if ((made & 07777) == permissions || ::fchmod(fd, permissions) == 0 || storesNoPermissions(errno))
        return true;
    reason = systemReason(errno);
    return false;
}

// Gives the temporary `fd` the permission bits `permissions` when given
// (not negative), else those of the file it replaces, `replaced`, and its
// owner where this process may give one (the superuser may, a user may give
// a group of their own). False, with the system's reason in `reason`, when
// the permissions could not be set on a file system that stores them.
bool keepOwnerAndPermissions(int fd, const struct stat& replaced, int permissions, QString& reason)
{
    struct stat made {};
    if (::fstat(fd, &made) != 0) {
        reason = systemReason(errno);
        return false;
    }
    if (permissions >= 0)
        return givePermissions(fd, made.st_mode, mode_t(permissions), reason);
    // The owner first: a new owner clears the set-user and set-group bits.
    // Where the user may not be given, the group may still be.
    if ((made.st_uid != replaced.st_uid || made.st_gid != replaced.st_gid)
        && ::fchown(fd, replaced.st_uid, replaced.st_gid) != 0)
        static_cast<void>(::fchown(fd, uid_t(-1), replaced.st_gid));
    if (::fstat(fd, &made) != 0) {
        reason = systemReason(errno);
        return false;
    }
    return givePermissions(fd, made.st_mode, replaced.st_mode & 07777, reason);
}

// Whether a folder's refusal to be synced says only that its file system
// syncs no folders that way (some answer so for every folder): the name is
// then as durable as that file system makes it.
bool syncsNoFolders(int error)
{
    // ENOTSUP is EOPNOTSUPP here.
    return error == EINVAL || error == EOPNOTSUPP || error == EBADF || error == ENOSYS;
}

// Writes out the entries of `folder`: a name put in place by a rename or a
// link is an entry of its folder, and until the folder is synced a power cut
// can bring back the old file under it, or nothing under a new name. A
// folder that cannot be opened for it, or whose file system syncs no
// folders, is no failure: the name is in place all the same. False, with
// the system's reason in `reason`, when the disk refused the sync.
bool syncFolder(const QString& folder, QString& reason)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool synced = ::fsync(fd) == 0 || syncsNoFolders(errno);
    if (!synced)
        reason = systemReason(errno);
    ::close(fd);
    return synced;
}

} // namespace

bool writeWhole(QFileDevice& file, const QByteArray& bytes)
{
    // A write to a file that fills up first comes back short without an
    // error (the system wrote what fitted), so QFileDevice has nothing to
    // say but "Unknown error". Writing the rest makes the system refuse it
    // and say why ("No space left on device", "File too large", ...): keep
    // writing while the writes make progress.
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

bool flushWhole(QFileDevice& file)
{
    // A short flush is retried for the same reason as a short write.
    qint64 pending = file.bytesToWrite();
    while (!file.flush()) {
        const qint64 left = file.bytesToWrite();
        if (left <= 0 || left >= pending)
            return false;
        pending = left;
    }
    return true;
}

bool writeBytesSafely(const QString& path, const QByteArray& bytes, QString* reason)
{
    QString notAFile;
    if (!isRegularFileKind(path, notAFile))
        return failed(reason, notAFile);
    const QString file = pathPastLinks(path);
    const QFileInfo existing(file);
    // The rename would replace a file that may not be written all the same.
    // Asked as the user the process acts as, who would write it.
    if (existing.exists() && ::faccessat(AT_FDCWD, QFile::encodeName(file).constData(), W_OK, AT_EACCESS) != 0)
        return failed(reason, systemReason(errno));
    const QString folder = existing.absolutePath();
    // What saves cut off here left goes first: it may hold room this one needs.
    removeAbandonedTemporariesOnce(folder, kTemporaryStem);
    if (!replaceThroughTemporary(file, bytes, QDir(folder).filePath(kTemporaryStem), reason))
        return false;
    // Durable once it says done.
    QString why;
    return syncFolder(folder, why) || failed(reason, why);
}

bool replaceThroughTemporary(const QString& path, const QByteArray& bytes,
                             const QString& temporaryStem, QString* reason, int permissions)
{
    struct stat replaced {};
    const bool replacing = ::stat(QFile::encodeName(path).constData(), &replaced) == 0;
    const bool ownPermissions = permissions >= 0;
    ReplacingTemporary temporary(path, temporaryStem);
    QString why;
    // Only the owner's until it has the permissions it is to have.
    if (!temporary.open(replacing || ownPermissions, why))
        return failed(reason, why);
    QFile& file = temporary.file();
    if (!writeWhole(file, bytes) || !flushWhole(file))
        return failed(reason, file.errorString());
    if ((replacing || ownPermissions) && !keepOwnerAndPermissions(file.handle(), replaced, permissions, why))
        return failed(reason, why);
    if (::fsync(file.handle()) != 0)
        return failed(reason, systemReason(errno));
    if (!temporary.putInPlace(why))
        return failed(reason, why);
    return true;
}

} // namespace orlev
