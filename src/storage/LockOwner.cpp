#include "storage/LockOwner.h"

#include "storage/PrivateFiles.h"
#include "storage/RegularFile.h"
#include "storage/SystemReason.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace orlev {

namespace {

// The file name of the program a running process runs, as QLockFile
// records it for its owner; empty when it cannot be looked up.
QString programOf(qint64 pid)
{
    QString program =
        QFileInfo(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget()).fileName();
    // The program's file was replaced while it ran.
    const QString replaced = QStringLiteral(" (deleted)");
    if (program.endsWith(replaced))
        program.chop(replaced.size());
    return program;
}

// Whether the process `pid` has ended and only waits to be reaped by its
// parent: its id still answers, but it runs nothing and holds nothing.
bool endedButNotReaped(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // "<pid> (<name>) <state> ...": the name may hold blanks and brackets.
    const QByteArray line = status.readLine();
    const int nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0 || nameEnd + 2 >= line.size())
        return false;
    const char state = line.at(nameEnd + 2);
    return state == 'Z' || state == 'X';
}

// The owner a lock names.
struct NamedOwner {
    qint64 pid = 0;
    QString host;
    QString program;
};

// The next line of a lock's text from `from` on, as QLockFile reads it, so
// both agree on whom a lock names: up to its line feed (a carriage return
// before that taken as part of the line end), or up to the end of the
// text, less its last character.
QByteArray nextLine(const QByteArray& text, qsizetype& from)
{
    if (from >= text.size())
        return {};
    const qsizetype end = text.indexOf('\n', from);
    QByteArray line = end < 0 ? text.mid(from) : text.mid(from, end - from + 1);
    from = end < 0 ? text.size() : end + 1;
    if (line.endsWith("\r\n"))
        line.remove(line.size() - 2, 1);
    line.chop(1);
    return line;
}

// The owner `look` names: its process id, program and host, a line each.
std::optional<NamedOwner> ownerNamedIn(const LockFileLook& look)
{
    if (look.size > kLockBytesAtMost)
        return std::nullopt;
    qsizetype from = 0;
    const QByteArray pidLine = nextLine(look.head, from);
    NamedOwner owner;
    owner.program = QString::fromUtf8(nextLine(look.head, from));
    owner.host = QString::fromUtf8(nextLine(look.head, from));
    bool number = false;
    owner.pid = pidLine.toLongLong(&number);
    if (!number || owner.pid <= 0)
        return std::nullopt;
    return owner;
}

} // namespace

std::optional<LockFileLook> lookAtLock(const QString& lockPath)
{
    if (!nameIsTaken(lockPath))
        return std::nullopt;
    LockFileLook look;
    QFile lock(lockPath);
    QString notOpened;
    if (openRegularFile(lock, Links::NotFollowed, notOpened, QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        look.size = lock.size();
        look.head = lock.read(kLockBytesAtMost + 1);
    }
    return look;
}

bool namesAnOwner(const LockFileLook& look)
{
    return ownerNamedIn(look).has_value();
}

QLockFile::LockError tryLockNow(QLockFile& lock)
{
    const QByteArray name = QFile::encodeName(lock.fileName());
    // QLockFile reads a lock that is there, following a link and waiting
    // for a pipe's writer, to see whether its owner runs: what it cannot
    // have made (it makes a regular file) is not handed to it.
    struct stat named {};
    if (::lstat(name.constData(), &named) == 0 && (!S_ISREG(named.st_mode) || named.st_size > kLockBytesAtMost))
        return QLockFile::LockFailedError;
    // Who works on the file beside it is the user's to know alone.
    bool taken = false;
    makePrivateFiles([&] { taken = lock.tryLock(0); });
    if (taken)
        ::chmod(name.constData(), kOwnerOnlyMode);
    return taken ? QLockFile::NoError : lock.error();
}

LockOwner ownerOfRefusedLock(const QLockFile& refused)
{
    const std::optional<LockFileLook> look = lookAtLock(refused.fileName());
    const std::optional<NamedOwner> owner = look ? ownerNamedIn(*look) : std::nullopt;
    if (!owner)
        return {LockOwner::Kind::Unnamed, {}};
    if (!owner->host.isEmpty() && owner->host != QSysInfo::machineHostName())
        return {LockOwner::Kind::OtherComputer, owner->host};
    if ((::kill(pid_t(owner->pid), 0) == -1 && errno == ESRCH) || endedButNotReaped(owner->pid))
        return {};
    const QString running = programOf(owner->pid);
    if (running.isEmpty() || owner->program.isEmpty() || running == owner->program)
        return {LockOwner::Kind::Here, {}};
    return {};
}

bool lockOwnerRuns(const QLockFile& refused)
{
    return ownerOfRefusedLock(refused).kind != LockOwner::Kind::None;
}

LockRemoval removeUnheldLock(const QString& lockPath, const std::function<void()>& first,
                             QString* reason)
{
    const auto refused = [reason](int error) {
        if (reason)
            *reason = systemReason(error);
        return LockRemoval::Refused;
    };
    const QByteArray name = QFile::encodeName(lockPath);
    struct stat found {};
    if (::lstat(name.constData(), &found) != 0)
        return errno == ENOENT ? LockRemoval::Removed : refused(errno);
    // A link, pipe, socket or device in the lock's place is no lock: QLockFile
    // makes a regular file, and holds no other. Nobody holds it, and it is
    // not opened (a pipe would wait, a device need not end): the name goes.
    // A folder may hold anything, and stays.
    if (S_ISDIR(found.st_mode))
        return refused(EISDIR);
    if (!S_ISREG(found.st_mode)) {
        if (first)
            first();
        if (::unlink(name.constData()) != 0 && errno != ENOENT)
            return refused(errno);
        return LockRemoval::Removed;
    }
    // Another user's lock file may be read, not written; the system's lock
    // on it is taken through either.
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(name.constData(), O_RDWR | kFlags);
    if (fd < 0 && errno == EACCES)
        fd = ::open(name.constData(), O_RDONLY | kFlags);
    if (fd < 0)
        return errno == ENOENT ? LockRemoval::Removed : refused(errno);
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? LockRemoval::Held : refused(errno);
    // The name still leads to the file locked here: no holder removed it
    // and made its own meanwhile.
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) != 0 || ::lstat(name.constData(), &named) != 0
        || opened.st_dev != named.st_dev || opened.st_ino != named.st_ino)
        return LockRemoval::Held;
    if (first)
        first();
    if (::unlink(name.constData()) != 0)
        return errno == ENOENT ? LockRemoval::Removed : refused(errno);
    return LockRemoval::Removed;
}

} // namespace orlev
