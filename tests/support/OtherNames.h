#pragma once

#include "Mount.h"
#include "storage/FileIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QString>
#include <QTemporaryDir>

#include <optional>

#include <cerrno>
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

// Which parts of a file's path CaseSpelling spells in the other case.
enum class SpelledLevels {
    Name,          // the file's name: doc.quoh for Doc.quoh
    Folder,        // its folder's name: sub/Doc.quoh for Sub/Doc.quoh
    FolderAndName, // both: sub/doc.quoh
};

// `file` reached by its path with the first letter of the names `levels`
// says in the other case, as through a folder that ignores case reached
// through FUSE (vfat, exFAT), while this lives. Below the folder where that
// file system would be mounted (the file's folder, or with a folder
// spelled, the folder above it), each spelling of a name at every level
// reaches the entry its folder lists under that name in any case, and the
// identity look-up answers each spelling of a path with an inode number of
// its own, as such a file system does; the folders list their entries
// under their own names. Only the look-up reaches the file by another
// spelling: the folders here tell case apart.
class CaseSpelling {
public:
    explicit CaseSpelling(const QString& file, SpelledLevels levels = SpelledLevels::Name)
    {
        const QFileInfo info(QFileInfo(file).absoluteFilePath());
        const bool folder = levels != SpelledLevels::Name;
        const bool name = levels != SpelledLevels::Folder;
        const QFileInfo folderInfo(info.absolutePath());
        top_ = QFileInfo(folder ? folderInfo.absolutePath() : info.absolutePath()).canonicalFilePath();
        const QString folderName = folder ? otherCase(folderInfo.fileName()) : folderInfo.fileName();
        spelling_ = QDir(folderInfo.absolutePath()).filePath(folderName) + QLatin1Char('/')
                    + (name ? otherCase(info.fileName()) : info.fileName());
        FileIdentity::setLookupsForTesting(
            {[top = top_](const char* path, struct stat* status) { return statAsSpelled(top, path, status); },
             [top = top_](const QString& folder) { return listingOf(top, folder); }});
    }
    ~CaseSpelling() { FileIdentity::setLookupsForTesting({}); }
    CaseSpelling(const CaseSpelling&) = delete;
    CaseSpelling& operator=(const CaseSpelling&) = delete;

    // The other spelling of the file's path.
    QString path() const { return spelling_; }

private:
    static QString otherCase(QString name)
    {
        name[0] = name[0].isUpper() ? name[0].toLower() : name[0].toUpper();
        return name;
    }

    // The path on disk that `path` reaches when every name below `top` is
    // read in any case (its own spelling where the folder lists it so),
    // `path` itself outside `top`; nothing where a name is in no listing.
    static std::optional<QString> onDisk(const QString& top, const QString& path)
    {
        const QString clean = QDir::cleanPath(path);
        if (!clean.startsWith(top + QLatin1Char('/')))
            return clean;
        QString reached = top;
        for (const QString& name : clean.mid(top.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            const QStringList entries =
                QDir(reached).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            QString entry = entries.contains(name) ? name : QString();
            for (qsizetype i = 0; entry.isEmpty() && i < entries.size(); ++i) {
                if (entries.at(i).compare(name, Qt::CaseInsensitive) == 0)
                    entry = entries.at(i);
            }
            if (entry.isEmpty())
                return std::nullopt;
            reached += QLatin1Char('/') + entry;
        }
        return reached;
    }

    static int statAsSpelled(const QString& top, const char* path, struct stat* status)
    {
        const QString asked = QDir::cleanPath(QFile::decodeName(path));
        const std::optional<QString> reached = onDisk(top, asked);
        if (!reached) {
            errno = ENOENT;
            return -1;
        }
        const int result = ::stat(QFile::encodeName(*reached).constData(), status);
        // Each spelling a number of its own, none that of the name on disk.
        if (result == 0 && *reached != asked)
            status->st_ino ^= qHash(asked) | 1u;
        return result;
    }

    static std::optional<QStringList> listingOf(const QString& top, const QString& folder)
    {
        const std::optional<QString> reached = onDisk(top, folder);
        if (!reached || !QFileInfo(*reached).isDir())
            return std::nullopt;
        return QDir(*reached).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QString top_;
    QString spelling_;
};

// What keeps a name made by nameFor reaching its file, while it lives.
struct OtherNameKeeper {
    std::optional<SecondPath> secondPath;
    std::optional<CaseSpelling> caseSpelling;
};

// `file` reached by the name `kind` says: "its name"; "a link" or "a hard
// link" to it named `secondName` in its folder; "a second path" to its
// folder; or, in a folder that ignores case (CaseSpelling), "another case"
// of its name, "its folder in another case", or "its folder and name in
// other cases". All but the first three last while `keeper` does. An empty
// text when that name cannot be made here.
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
    if (kind == QLatin1String("its folder in another case"))
        return keeper.caseSpelling.emplace(file, SpelledLevels::Folder).path();
    if (kind == QLatin1String("its folder and name in other cases"))
        return keeper.caseSpelling.emplace(file, SpelledLevels::FolderAndName).path();
    return file;
}

} // namespace orlev::test
