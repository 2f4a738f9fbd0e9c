#pragma once

#include "Mount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <optional>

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

// `file` reached by the name `kind` says: "its name"; "a link" or "a hard
// link" to it named `secondName` in its folder; or "a second path" to its
// folder (mounted while `secondPath` lives). An empty text when that name
// cannot be made here.
inline QString nameFor(const QString& file, const QString& kind, const QString& secondName,
                       std::optional<SecondPath>& secondPath)
{
    const QFileInfo info(file);
    const QString other = info.dir().filePath(secondName);
    if (kind == QLatin1String("a link"))
        return QFile::link(file, other) ? other : QString();
    if (kind == QLatin1String("a hard link"))
        return hardLink(file, other) ? other : QString();
    if (kind == QLatin1String("a second path"))
        return secondPath.emplace(info.path()).active() ? secondPath->filePath(info.fileName()) : QString();
    return file;
}

} // namespace orlev::test
