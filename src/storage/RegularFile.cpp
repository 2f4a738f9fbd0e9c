#include "storage/RegularFile.h"

#include "storage/SystemReason.h"
#include "strings/DynStrings.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orlev {

bool isRegularFileKind(const QString& path, QString& reason)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        reason = DynStrings::strErrorNotAFile();
        return false;
    }
    return true;
}

bool openRegularFile(QFile& file, Links links, QString& reason, QIODevice::OpenMode mode)
{
    const QByteArray name = QFile::encodeName(file.fileName());
    const bool follow = links == Links::Followed;
    struct stat named {};
    if ((follow ? ::stat(name.constData(), &named) : ::lstat(name.constData(), &named)) == 0
        && !S_ISREG(named.st_mode)) {
        reason = DynStrings::strErrorNotAFile();
        return false;
    }
    // Not waiting also where a pipe took the file's place meanwhile; reads
    // of a regular file never wait anyway.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        reason = errno == ELOOP && !follow ? DynStrings::strErrorNotAFile() : systemReason(errno);
        return false;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        reason = DynStrings::strErrorNotAFile();
        ::close(fd);
        return false;
    }
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        reason = file.errorString();
        ::close(fd);
        return false;
    }
    return true;
}

bool openWholeFile(QFile& file, Links links, QString& reason)
{
    if (!openRegularFile(file, links, reason))
        return false;
    struct stat opened {};
    if (::fstat(file.handle(), &opened) != 0) {
        reason = systemReason(errno);
        file.close();
        return false;
    }
    if (opened.st_size > kLargestFileRead) {
        reason = DynStrings::strErrorTooLarge() + QString::number(qint64(opened.st_size)) + QLatin1Char('\n')
                 + DynStrings::strErrorTooLargeBound() + QString::number(kLargestFileRead);
        file.close();
        return false;
    }
    return true;
}

bool readWholeFile(QFile& file, Links links, QByteArray& bytes, QString& reason)
{
    bytes.clear();
    if (!openWholeFile(file, links, reason))
        return false;
    // Room for what the file says it holds and one byte more, which tells
    // whether it ends there; where it says nothing, a first share. The room
    // grows no further than one byte past the bound, so a file that goes on
    // takes no more memory than the largest file read.
    constexpr qint64 kFirstShare = 64 * 1024;
    constexpr qint64 kMostRoom = kLargestFileRead + 1;
    const qint64 reported = file.size();
    qint64 room = std::min(reported > 0 ? reported + 1 : kFirstShare, kMostRoom);
    qint64 held = 0;
    // Each step asks for exactly the room it needs: growing by resize()
    // alone would round a large text's room up to twice its size.
    bytes.reserve(room);
    bytes.resize(room);
    // The file is open buffered (openRegularFile): a step that asks for
    // less than QFile's buffer holds is served from that buffer, which the
    // system fills a whole buffer at a time. A file without end is refused
    // at the bound only thanks to that: the last step asks for the one byte
    // past it, and /proc/self/pagemap refuses a read that is not a multiple
    // of 8 bytes, so an unbuffered read there would end in "Invalid
    // argument" rather than at the bound.
    for (;;) {
        const qint64 got = file.read(bytes.data() + held, room - held);
        if (got < 0) {
            reason = file.errorString();
            break;
        }
        if (got == 0) {
            bytes.resize(held);
            return true;
        }
        held += got;
        if (held > kLargestFileRead) {
            reason = DynStrings::strErrorTooLargeRead() + QLatin1Char('\n') + DynStrings::strErrorTooLargeBound()
                     + QString::number(kLargestFileRead);
            break;
        }
        if (held == room) {
            room = std::min(2 * room, kMostRoom);
            bytes.reserve(room);
            bytes.resize(room);
        }
    }
    bytes = QByteArray();
    file.close();
    return false;
}

bool nameIsTaken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString pathPastLinks(const QString& path)
{
    // As many links in a row as the system follows.
    constexpr int kMaxLinks = 40;
    QFileInfo info(path);
    for (int followed = 0; info.isSymLink(); ++followed) {
        if (followed == kMaxLinks)
            return path;
        info.setFile(info.symLinkTarget());
    }
    return info.filePath();
}

} // namespace orlev
