#pragma once

#include "Mount.h"
#include "storage/FileIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace orlev::test {

// Other names for a file that no link leads to, so that only the file's
// identity tells they reach it.

// A second name for the file `path` in the same file system (a hard link).
inline bool hardLink(const QString& path, const QString& secondName)
{
    return ::link(QFile::encodeName(path).constData(), QFile::encodeName(secondName).constData()) == 0;
}

// `folder` reached by a second path, as a bind mount or a share mounted
// twice reaches it: the same files under a folder of another name, while
// this lives. active() is false where no mount can be made here.
class SecondPath {
public:
    explicit SecondPath(const QString& folder)
        : mount_(MountSeenBy::ThisTest, folder, other_.path(), nullptr, MS_BIND)
    {
    }

    bool active() const { return mount_.active(); }
    // The second path of the file `name` in the folder.
    QString filePath(const QString& name) const { return QDir(other_.path()).filePath(name); }

private:
    QTemporaryDir other_;
    Mount mount_; // goes before the folder it is mounted on
};

// `file` reached by its name with the first letter in the other case, as
// in a folder that ignores case reached through FUSE (vfat, exFAT), while
// this lives: the folder lists one entry, under the file's own name, and
// the identity look-up answers the other spelling as that file under an
// inode number of its own. Only the look-up reaches the file by that
// spelling: the folder here tells case apart.
class CaseSpelling {
public:
    explicit CaseSpelling(const QString& file)
    {
        const QFileInfo info(file);
        QString name = info.fileName();
        name[0] = name[0].isUpper() ? name[0].toLower() : name[0].toUpper();
        spelling_ = info.dir().filePath(name);
        const QString folder = info.dir().canonicalPath();
        FileIdentity::setStatForTesting(
            [folder, name, file = QFile::encodeName(file)](const char* path, struct stat* status) {
                const QFileInfo asked(QFile::decodeName(path));
                if (asked.fileName() != name || asked.dir().canonicalPath() != folder)
                    return ::stat(path, status);
                const int result = ::stat(file.constData(), status);
                status->st_ino = ~status->st_ino;
                return result;
            });
    }
    ~CaseSpelling() { FileIdentity::setStatForTesting({}); }
    CaseSpelling(const CaseSpelling&) = delete;
    CaseSpelling& operator=(const CaseSpelling&) = delete;

    // The other spelling of the file's path.
    QString path() const { return spelling_; }

private:
    QString spelling_;
};

// What keeps a name made by nameFor reaching its file, while it lives.
struct OtherNameKeeper {
    std::optional<SecondPath> secondPath;
    std::optional<CaseSpelling> caseSpelling;
};

// `file` reached by the name `kind` says: "its name"; "a link" or "a hard
// link" to it named `secondName` in its folder; "a second path" to its
// folder; or "another case" of its name in a folder that ignores case
// (CaseSpelling). The last two last while `keeper` does. An empty text when
// that name cannot be made here.
inline QString nameFor(const QString& file, const QString& kind, const QString& secondName,
                       OtherNameKeeper& keeper)
{
    const QFileInfo info(file);
    const QString other = info.dir().filePath(secondName);
    if (kind == QLatin1String("a link"))
        return QFile::link(file, other) ? other : QString();
    if (kind == QLatin1String("a hard link"))
        return hardLink(file, other) ? other : QString();
    if (kind == QLatin1String("a second path"))
        return keeper.secondPath.emplace(info.path()).active() ? keeper.secondPath->filePath(info.fileName())
                                                               : QString();
    if (kind == QLatin1String("another case"))
        return keeper.caseSpelling.emplace(file).path();
    return file;
}

} // namespace orlev::test
