#include "storage/LockOwner.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QScopeGuard>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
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

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

LockOwner ownerOfRefusedLock(const QLockFile& refused)
{
    qint64 pid = 0;
    QString host;
    QString program;
    if (!refused.getLockInfo(&pid, &host, &program))
        return {LockOwner::Kind::Unnamed, {}};
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return {LockOwner::Kind::OtherComputer, host};
    if ((::kill(pid_t(pid), 0) == -1 && errno == ESRCH) || endedButNotReaped(pid))
        return {};
    const QString running = programOf(pid);
    if (running.isEmpty() || program.isEmpty() || running == program)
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
    // Another user's lock file may be read, not written; the system's lock
    // on it is taken through either.
    int fd = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == EACCES)
        fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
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
