#include "storage/FileIdentity.h"

#include "storage/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <sys/stat.h>

namespace orlev {

namespace {

std::function<int(const char*, struct stat*)>& statForTesting()
{
    static std::function<int(const char*, struct stat*)> stat;
    return stat;
}

int statOf(const QString& path, struct stat& status)
{
    const QByteArray name = QFile::encodeName(path);
    if (statForTesting())
        return statForTesting()(name.constData(), &status);
    return ::stat(name.constData(), &status);
}

// The name `path` leads to: past its links, in its folder's own path where
// the folder exists. Where a file made under `path` would go.
QString resolvedName(const QString& path)
{
    const QFileInfo info(pathPastLinks(path));
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return QDir::cleanPath(info.absoluteFilePath());
    return QDir(folder).filePath(info.fileName());
}

// Whether `folder` holds a single entry named `name` in any case. A file
// system that ignores case reaches that entry by every spelling of `name`;
// one that tells case apart lists each spelling that reaches a file. Read
// straight from the folder, as a listing of a large folder through FUSE
// would be slow if each entry were looked up too.
bool holdsOneEntryNamed(const QString& folder, const QString& name)
{
    DIR* listing = ::opendir(QFile::encodeName(folder).constData());
    if (!listing)
        return false;
    int entries = 0;
    while (const dirent* entry = ::readdir(listing)) {
        if (QFile::decodeName(entry->d_name).compare(name, Qt::CaseInsensitive) == 0)
            ++entries;
    }
    ::closedir(listing);
    return entries == 1;
}

} // namespace

std::optional<FileNumbers> fileNumbersOf(const QString& path)
{
    struct stat status {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileNumbers{status.st_dev, status.st_ino};
}

FileIdentity FileIdentity::of(const QString& path)
{
    FileIdentity identity;
    struct stat status {};
    if (!path.isEmpty() && statOf(path, status) == 0) {
        identity.exists_ = true;
        identity.device_ = status.st_dev;
        identity.inode_ = status.st_ino;
        return identity;
    }
    identity.path_ = path.isEmpty() ? QString() : resolvedName(path);
    return identity;
}

bool FileIdentity::reachOneFile(const QString& a, const QString& b)
{
    const FileIdentity first = of(a);
    const FileIdentity second = of(b);
    if (first == second)
        return true;
    // A name that reaches no file reaches none through a folder that
    // ignores case either: there the other spelling would reach it.
    if (!first.exists_ || !second.exists_)
        return false;
    const QFileInfo firstName(resolvedName(a));
    const QFileInfo secondName(resolvedName(b));
    const QString name = firstName.fileName();
    if (firstName.path() != secondName.path() || name == secondName.fileName()
        || name.compare(secondName.fileName(), Qt::CaseInsensitive) != 0)
        return false;
    return holdsOneEntryNamed(firstName.path(), name);
}

void FileIdentity::setStatForTesting(std::function<int(const char*, struct stat*)> stat)
{
    statForTesting() = std::move(stat);
}

bool operator==(const FileIdentity& a, const FileIdentity& b)
{
    // An empty name reaches nothing, not even what another empty name reaches.
    if (a.exists_ != b.exists_ || (!a.exists_ && (a.path_.isEmpty() || b.path_.isEmpty())))
        return false;
    return a.exists_ ? a.device_ == b.device_ && a.inode_ == b.inode_ : a.path_ == b.path_;
}

} // namespace orlev
