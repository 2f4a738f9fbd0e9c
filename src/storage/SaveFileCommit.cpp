#include "storage/SaveFileCommit.h"

#include "storage/RegularFile.h"

#include <QSaveFile>

namespace orlev {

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
    if (!isRegularFileKind(path, notAFile)) {
        if (reason)
            *reason = notAFile;
        return false;
    }
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && writeWhole(file, bytes) && flushWhole(file) && file.commit())
        return true;
    if (reason)
        *reason = file.errorString();
    file.cancelWriting();
    return false;
}

} // namespace orlev
