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
    return privateFolderAt(QStringLiteral("/tmp/orlev-runtime-%1").arg(qulonglong(geteuid())));
}

QString privateFolderAt(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    ::mkdir(native.constData(), S_IRWXU); // one already there is checked as it is
    struct stat status {};
    if (::lstat(native.constData(), &status) != 0 || !S_ISDIR(status.st_mode)
        || status.st_uid != geteuid() || (status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QString();
    return path;
}

} // namespace orlev
