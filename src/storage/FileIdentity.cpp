#include "storage/FileIdentity.h"

#include "storage/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace orlev {

namespace {

// Where a file made under `path` would go.
QString pathOfNewFile(const QString& path)
{
    const QFileInfo info(pathPastLinks(path));
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return QDir::cleanPath(info.absoluteFilePath());
    return QDir(folder).filePath(info.fileName());
}

} // namespace

FileIdentity FileIdentity::of(const QString& path)
{
    FileIdentity identity;
    struct stat status {};
    if (!path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &status) == 0) {
        identity.exists_ = true;
        identity.device_ = status.st_dev;
        identity.inode_ = status.st_ino;
        return identity;
    }
    identity.path_ = path.isEmpty() ? QString() : pathOfNewFile(path);
    return identity;
}

bool operator==(const FileIdentity& a, const FileIdentity& b)
{
    // An empty name reaches nothing, not even what another empty name reaches.
    if (a.exists_ != b.exists_ || (!a.exists_ && (a.path_.isEmpty() || b.path_.isEmpty())))
        return false;
    return a.exists_ ? a.device_ == b.device_ && a.inode_ == b.inode_ : a.path_ == b.path_;
}

} // namespace orlev
