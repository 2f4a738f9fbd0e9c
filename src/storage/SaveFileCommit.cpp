#include "storage/SaveFileCommit.h"

#include "storage/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace orlev {

namespace {

// How many random names a temporary tries before the write fails: a name
// that is taken already is all but never met, so this is ample.
constexpr int kNamingTries = 8;
// QSaveFile's temporary is the file's name and ".XXXXXX".
constexpr qsizetype kQtTemporaryAddition = 7;
// The temporary of a file whose name leaves no room for QSaveFile's.
const QString kShortTemporaryStem = QStringLiteral(".ORLEV-saving-");

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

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
    if (const QString file = pathPastLinks(path); !qtTemporaryNameFits(file))
        return writeThroughShortTemporary(file, bytes, reason);
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && writeWhole(file, bytes) && flushWhole(file) && file.commit())
        return true;
    if (reason)
        *reason = file.errorString();
    file.cancelWriting();
    return false;
}

bool replaceThroughTemporary(const QString& path, const QByteArray& bytes,
                             const QString& temporaryStem, QString* reason)
{
    const QFileInfo existing(path);
    const bool replacing = existing.exists();
    constexpr QIODevice::OpenMode kNewFile = QIODevice::WriteOnly | QIODevice::NewOnly;
    QFile temporary;
    for (int tries = 0; !temporary.isOpen(); ++tries) {
        temporary.setFileName(temporaryStem
                              + QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(),
                                                         kTemporaryUniqueDigits, 16, QLatin1Char('0')));
        // Only the owner's until it has the permissions of the file it replaces.
        const bool opened = replacing ? temporary.open(kNewFile, QFile::ReadOwner | QFile::WriteOwner)
                                      : temporary.open(kNewFile);
        if (!opened && (tries + 1 == kNamingTries || !nameIsTaken(temporary.fileName())))
            return failed(reason, temporary.errorString());
    }
    QString why;
    if (!writeWhole(temporary, bytes) || !flushWhole(temporary))
        why = temporary.errorString();
    else if (replacing && !temporary.setPermissions(existing.permissions()))
        why = temporary.errorString();
    else if (::fsync(temporary.handle()) != 0)
        why = systemReason(errno);
    temporary.close();
    const QByteArray from = QFile::encodeName(temporary.fileName());
    if (why.isEmpty() && std::rename(from.constData(), QFile::encodeName(path).constData()) != 0)
        why = systemReason(errno);
    if (why.isEmpty())
        return true;
    QFile::remove(temporary.fileName());
    return failed(reason, why);
}

} // namespace orlev
