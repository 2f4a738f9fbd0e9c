#include "storage/FileIdentity.h"

#include "storage/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <dirent.h>
#include <sys/stat.h>

namespace orlev {

namespace {

FileIdentity::LookupsForTesting& lookupsForTesting()
{
    static FileIdentity::LookupsForTesting lookups;
    return lookups;
}

int statOf(const QString& path, struct stat& status)
{
    const QByteArray name = QFile::encodeName(path);
    if (lookupsForTesting().stat)
        return lookupsForTesting().stat(name.constData(), &status);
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
    int entries = 0;
    const auto count = [&name, &entries](const QString& entry) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            ++entries;
    };
    if (lookupsForTesting().list) {
        const std::optional<QStringList> listed = lookupsForTesting().list(folder);
        if (!listed)
            return false;
        std::for_each(listed->cbegin(), listed->cend(), count);
        return entries == 1;
    }
    DIR* listing = ::opendir(QFile::encodeName(folder).constData());
    if (!listing)
        return false;
    while (const dirent* entry = ::readdir(listing))
        count(QFile::decodeName(entry->d_name));
    ::closedir(listing);
    return entries == 1;
}

bool oneFolder(const QString& a, const QString& b);

// Whether `a` and `b`, names of files that exist (absolute, each in its
// folder's own path), are one entry of one folder: their folders are one
// folder (oneFolder) and their names are the same, or differ only in case
// where that folder lists a single entry by that name in any case.
bool oneEntryOfOneFolder(const QString& a, const QString& b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    const QString name = first.fileName();
    // The top of the tree has no name, nor anything above it to compare.
    if (name.isEmpty() || second.fileName().isEmpty() || name.compare(second.fileName(), Qt::CaseInsensitive) != 0)
        return false;
    if (!oneFolder(first.path(), second.path()))
        return false;
    return name == second.fileName() || holdsOneEntryNamed(first.path(), name);
}

// Whether the folders `a` and `b` (absolute paths) are one folder: the same
// path, the same device and inode, or, where a file system numbers each
// spelling of a name apart (a folder that ignores case, through FUSE), one
// entry of one folder by the same rule, looked at from the top down.
bool oneFolder(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    struct stat first {};
    struct stat second {};
    if (statOf(a, first) != 0 || statOf(b, second) != 0)
        return false;
    if (first.st_dev == second.st_dev && first.st_ino == second.st_ino)
        return true;
    return oneEntryOfOneFolder(a, b);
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
    return oneEntryOfOneFolder(resolvedName(a), resolvedName(b));
}

void FileIdentity::setLookupsForTesting(LookupsForTesting lookups)
{
    lookupsForTesting() = std::move(lookups);
}

bool operator==(const FileIdentity& a, const FileIdentity& b)
{
    // An empty name reaches nothing, not even what another empty name reaches.
    if (a.exists_ != b.exists_ || (!a.exists_ && (a.path_.isEmpty() || b.path_.isEmpty())))
        return false;
    return a.exists_ ? a.device_ == b.device_ && a.inode_ == b.inode_ : a.path_ == b.path_;
}

} // namespace orlev
