#include "app/RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace orlev {

QString userRuntimeFolder()
{
    const QString given = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Qt answers the folder named when it is the user's own with mode 0700,
    // and otherwise its stand-in.
    if (!given.isEmpty()) {
        const QString checked = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!checked.isEmpty() && QDir(checked) == QDir(given))
            return checked;
    }
    // Only looked at, never made: a folder the session did not make is no
    // folder the other launches use.
    if (const QString session = sessionRuntimeFolder(); isPrivateFolder(session))
        return session;
    return privateFolderAt(QStringLiteral("/tmp/orlev-runtime-%1").arg(qulonglong(geteuid())));
}

QString sessionRuntimeFolder()
{
    return QStringLiteral("/run/user/%1").arg(qulonglong(geteuid()));
}

bool isPrivateFolder(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode)
           && status.st_uid == geteuid() && (status.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO)) == S_IRWXU;
}

QString privateFolderAt(const QString& path)
{
    ::mkdir(QFile::encodeName(path).constData(), S_IRWXU); // one already there is checked as it is
    return isPrivateFolder(path) ? path : QString();
}

} // namespace orlev
