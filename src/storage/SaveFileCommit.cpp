#include "storage/SaveFileCommit.h"

#include <QSaveFile>

namespace orlev {

bool commitSaveFile(QSaveFile& file, QString* reason)
{
    if (!file.flush()) {
        if (reason)
            *reason = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (file.commit())
        return true;
    if (reason)
        *reason = file.errorString();
    return false;
}

bool writeFileSafely(const QString& path, const SaveFileFiller& fill, QString* reason)
{
    QSaveFile file(path);
    QString why;
    bool written = false;
    if (!file.open(QIODevice::WriteOnly)) {
        why = file.errorString();
    } else if (!fill(file, why)) {
        file.cancelWriting();
    } else {
        written = commitSaveFile(file, &why);
    }
    if (!written && reason)
        *reason = why;
    return written;
}

bool writeBytesSafely(const QString& path, const QByteArray& bytes, QString* reason)
{
    return writeFileSafely(path, [&bytes](QSaveFile& file, QString& why) {
        if (file.write(bytes) == bytes.size())
            return true;
        why = file.errorString();
        return false;
    }, reason);
}

} // namespace orlev
