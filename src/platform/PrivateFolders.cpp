#include "platform/PrivateFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace orlev {

bool makePrivateFolders(const QString& path)
{
    const QString folder = QDir::cleanPath(QDir(path).absolutePath());
    if (QFileInfo(folder).isDir())
        return true;
    const QString parent = QFileInfo(folder).absolutePath();
    if (parent == folder || !makePrivateFolders(parent))
        return false;
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), S_IRWXU) != 0)
        return errno == EEXIST && QFileInfo(folder).isDir(); // made meanwhile by someone else
    // The mask may have taken some of the owner's own rights.
    ::chmod(name.constData(), S_IRWXU);
    return true;
}

} // namespace orlev
