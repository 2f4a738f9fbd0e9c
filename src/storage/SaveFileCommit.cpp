#include "storage/SaveFileCommit.h"

#include "storage/RegularFile.h"
#include "storage/ReplacingTemporary.h"
#include "storage/SystemReason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace orlev {

namespace {

// QSaveFile's temporary is the file's name and ".XXXXXX".
constexpr qsizetype kQtTemporaryAddition = 7;
// The temporary of a file whose name leaves no room for QSaveFile's.
const QString kShortTemporaryStem = QStringLiteral(".ORLEV-saving-");

bool failed(QString* reason, const QString& why)
{
    if (reason)
        *reason = why;
    return false;
}

// Whether the folder of `path` can hold the name of QSaveFile's temporary.
bool qtTemporaryNameFits(const QString& path)
{
    const QFileInfo info(path);
    const long nameMax = ::pathconf(QFile::encodeName(info.absolutePath()).constData(), _PC_NAME_MAX);
    const qsizetype limit = nameMax > 0 ? nameMax : NAME_MAX;
    return QFile::encodeName(info.fileName()).size() + kQtTemporaryAddition <= limit;
}

// The safe write of a file whose name is too long for QSaveFile's temporary.
// `path` is the file itself (no link). A file that may not be written is
// refused, as QSaveFile refuses it: the rename would replace it all the same.
bool writeThroughShortTemporary(const QString& path, const QByteArray& bytes, QString* reason)
{
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isWritable())
        return failed(reason, systemReason(EACCES));
    const QString stem = QDir(existing.absolutePath()).filePath(kShortTemporaryStem);
    return replaceThroughTemporary(path, bytes, stem, reason);
}

// The permission bits of the file at `path`; -1 when there is none (or it
// cannot be looked at).
int permissionsOf(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

} // namespace

bool writeWhole(QFileDevice& file, const QByteArray& bytes)
{
    // A write to a file that fills up first comes back short without an
    // error (the system wrote what fitted), so QFileDevice has nothing to
    // say but "Unknown error". Writing the rest makes the system refuse it
    // and say why ("No space left on device", "File too large", ...): keep
    // writing while the writes make progress.
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

bool flushWhole(QFileDevice& file)
{
    // A short flush is retried for the same reason as a short write.
    qint64 pending = file.bytesToWrite();
    while (!file.flush()) {
        const qint64 left = file.bytesToWrite();
        if (left <= 0 || left >= pending)
            return false;
        pending = left;
    }
    return true;
}

bool writeBytesSafely(const QString& path, const QByteArray& bytes, QString* reason)
{
    QString notAFile;
    if (!isRegularFileKind(path, notAFile))
        return failed(reason, notAFile);
    const QString file = pathPastLinks(path);
    // What saves cut off here left goes first: it may hold room this one needs.
    removeAbandonedTemporaries(QFileInfo(file).absolutePath(), kShortTemporaryStem);
    if (!qtTemporaryNameFits(file))
        return writeThroughShortTemporary(file, bytes, reason);
    QSaveFile saving(path);
    if (saving.open(QIODevice::WriteOnly) && writeWhole(saving, bytes) && flushWhole(saving) && saving.commit())
        return true;
    if (reason)
        *reason = saving.errorString();
    saving.cancelWriting();
    return false;
}

bool replaceThroughTemporary(const QString& path, const QByteArray& bytes,
                             const QString& temporaryStem, QString* reason, int permissions)
{
    const int replaced = permissions >= 0 ? permissions : permissionsOf(path);
    ReplacingTemporary temporary(path, temporaryStem);
    QString why;
    // Only the owner's until it has the permissions of the file it replaces.
    if (!temporary.open(replaced >= 0, why))
        return failed(reason, why);
    QFile& file = temporary.file();
    if (!writeWhole(file, bytes) || !flushWhole(file))
        why = file.errorString();
    else if (replaced >= 0 && ::fchmod(file.handle(), mode_t(replaced)) != 0)
        why = systemReason(errno);
    else if (::fsync(file.handle()) != 0)
        why = systemReason(errno);
    if (why.isEmpty() && temporary.putInPlace(why))
        return true;
    return failed(reason, why);
}

} // namespace orlev
