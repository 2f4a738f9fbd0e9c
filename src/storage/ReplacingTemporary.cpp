#include "storage/ReplacingTemporary.h"

#include "storage/FileIdentity.h"
#include "storage/RegularFile.h"
#include "storage/SystemReason.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <utility>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orlev {

namespace {

// How many random names a temporary tries before the write fails: a name
// that is taken already is all but never met, so this is ample.
constexpr int kNamingTries = 8;

QString uniqueName(const QString& stem)
{
    return stem + QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), kTemporaryUniqueDigits, 16,
                                           QLatin1Char('0'));
}

// Whether the open file `fd` is the one the name `path` leads to.
bool isNamed(int fd, const QByteArray& path)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0
           && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Takes the system's lock on the temporary `fd` that has, or is to have,
// the name `path`. False when the name is no longer its own: a clean-up
// found the file before the lock was taken and holds it now, or has
// removed it. A file system without such locks keeps no clean-up from
// looking, nor this from writing: the clean-up cannot take the lock either,
// and leaves the file alone.
bool holdsItsName(int fd, const QByteArray& path)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return false;
    return isNamed(fd, path);
}

// Where the system names this process's open files: through it a file
// that has no name is given one (linkat).
constexpr char kOpenFiles[] = "/proc/self/fd/";

QByteArray nameOfOpenFile(int fd)
{
    return kOpenFiles + QByteArray::number(fd);
}

bool link(int fd, const QByteArray& to)
{
    return ::linkat(AT_FDCWD, nameOfOpenFile(fd).constData(), AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW) == 0;
}

// Removes the file at `path` when it is a temporary a write cut off left:
// a regular file of this user whose lock nobody holds. False when it is
// one but could not be removed.
bool removeIfAbandoned(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return true;
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid())
        return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && isNamed(fd, path))
        return ::unlink(path.constData()) == 0 || errno == ENOENT;
    return true;
}

// The folders this run has looked in for abandoned temporaries, each as it
// was then (device and inode): a folder that is another one now (made
// anew, a file system mounted on it) is looked in again. Writes of several
// threads share it.
class LookedInFolders {
public:
    static LookedInFolders& instance()
    {
        static LookedInFolders folders;
        return folders;
    }

    // Whether `folder` is to be looked in now; from then on it counts as
    // looked in.
    bool lookNow(const QString& folder)
    {
        const std::optional<FileNumbers> numbers = fileNumbersOf(folder);
        if (!numbers)
            return true;
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto known = folders_.constFind(keyOf(folder));
        if (known != folders_.cend() && *known == *numbers)
            return false;
        folders_.insert(keyOf(folder), *numbers);
        return true;
    }

    void lookAgain(const QString& folder)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        folders_.remove(keyOf(folder));
    }

private:
    static QString keyOf(const QString& folder) { return QDir::cleanPath(QDir(folder).absolutePath()); }

    std::mutex mutex_;
    QHash<QString, FileNumbers> folders_;
};

} // namespace

ReplacingTemporary::ReplacingTemporary(const QString& target, const QString& stem)
    : target_(target), stem_(stem)
{
}

ReplacingTemporary::~ReplacingTemporary()
{
    // Removed while its lock is still held, so no clean-up takes it for one
    // a write cut off left.
    if (!name_.isEmpty() && ::unlink(QFile::encodeName(name_).constData()) != 0 && errno != ENOENT)
        LookedInFolders::instance().lookAgain(QFileInfo(name_).absolutePath());
    file_.close();
}

bool ReplacingTemporary::open(bool ownerOnly, QString& reason)
{
    const int mode = ownerOnly ? 0600 : 0666;
    return openUnnamed(mode) || openNamed(mode, reason);
}

bool ReplacingTemporary::openUnnamed(int mode)
{
    // Without the system's names of open files there is no naming it later.
    if (::access(kOpenFiles, X_OK) != 0)
        return false;
    const QByteArray folder = QFile::encodeName(QFileInfo(target_).absolutePath());
    const int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0)
        return false; // not where the file system cannot: a temporary with a name tells why
    ::flock(fd, LOCK_EX | LOCK_NB);
    unnamed_ = file_.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    if (!unnamed_)
        ::close(fd);
    return unnamed_;
}

bool ReplacingTemporary::openNamed(int mode, QString& reason)
{
    for (int tries = 0; tries < kNamingTries; ++tries) {
        const QString name = uniqueName(stem_);
        const QByteArray path = QFile::encodeName(name);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            reason = systemReason(errno);
            return false;
        }
        if (!holdsItsName(fd, path)) {
            ::close(fd); // the clean-up that holds it removes it
            continue;
        }
        if (!file_.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            if (::unlink(path.constData()) != 0)
                LookedInFolders::instance().lookAgain(QFileInfo(name).absolutePath());
            ::close(fd);
            reason = file_.errorString();
            return false;
        }
        name_ = name;
        return true;
    }
    reason = systemReason(EEXIST);
    return false;
}

bool ReplacingTemporary::giveName(QString& reason)
{
    for (int tries = 0; tries < kNamingTries; ++tries) {
        const QString name = uniqueName(stem_);
        if (link(file_.handle(), QFile::encodeName(name))) {
            name_ = name;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    reason = systemReason(errno);
    return false;
}

bool ReplacingTemporary::putInPlace(QString& reason)
{
    if (unnamed_) {
        // A new file is named at once, in one step.
        if (!nameIsTaken(target_) && link(file_.handle(), QFile::encodeName(target_))) {
            file_.close();
            return true;
        }
        // One that replaces another first gets a name of its own, which it
        // loses again as it is renamed over the target.
        if (!giveName(reason))
            return false;
    }
    if (std::rename(QFile::encodeName(name_).constData(), QFile::encodeName(target_).constData()) != 0) {
        reason = systemReason(errno);
        return false;
    }
    name_.clear();
    file_.close();
    return true;
}

void removeAbandonedTemporariesOnce(const QString& folder, const QString& stemName)
{
    // Counted as looked in before the look: a temporary this run leaves
    // there meanwhile has it looked in again.
    if (!LookedInFolders::instance().lookNow(folder))
        return;
    const QRegularExpression abandoned(QStringLiteral("^%1[0-9a-f]{%2}$")
                                           .arg(QRegularExpression::escape(stemName))
                                           .arg(kTemporaryUniqueDigits));
    const QDir dir(folder);
    bool allRemoved = true;
    for (const QString& name :
         dir.entryList({stemName + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (abandoned.match(name).hasMatch() && !removeIfAbandoned(QFile::encodeName(dir.filePath(name))))
            allRemoved = false;
    }
    if (!allRemoved)
        LookedInFolders::instance().lookAgain(folder);
}

} // namespace orlev
