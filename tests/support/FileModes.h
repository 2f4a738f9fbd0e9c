#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace orlev::test {

// The permission bits of the entry `path` names, in octal ("644"), a link
// itself rather than what it points to: a link left where a file or folder
// should be shows as one, not as its target's mode. Empty when there is no
// such entry.
inline QString permissionsOf(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? QString::number(status.st_mode & 07777, 8)
                                                                       : QString();
}

// The kind of the entry `path` names (its S_IFMT bits: S_IFREG, S_IFLNK,
// S_IFIFO, ...), a link itself rather than what it points to; 0 when there
// is no such entry.
inline mode_t fileKindOf(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

// While it lives, what this process makes is made under the file-mode mask
// `mask`; then the mask is as it was.
class FileModeMask {
public:
    explicit FileModeMask(mode_t mask) : previous_(::umask(mask)) {}
    ~FileModeMask() { ::umask(previous_); }
    FileModeMask(const FileModeMask&) = delete;
    FileModeMask& operator=(const FileModeMask&) = delete;

private:
    mode_t previous_;
};

} // namespace orlev::test
