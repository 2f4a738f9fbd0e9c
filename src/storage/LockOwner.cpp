#include "storage/LockOwner.h"

#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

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

} // namespace

bool lockOwnerRuns(const QLockFile& refused)
{
    qint64 pid = 0;
    QString host;
    QString program;
    if (!refused.getLockInfo(&pid, &host, &program))
        return true;
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return true; // its processes cannot be seen from here
    if (::kill(pid_t(pid), 0) == -1 && errno == ESRCH)
        return false;
    const QString running = programOf(pid);
    return running.isEmpty() || program.isEmpty() || running == program;
}

} // namespace orlev
