/*
 * Writes output files through QSaveFile, so a failed write leaves any existing file of that name
 * untouched. Each failure is shown to the user through the platform's message call, with a
 * heading, the native path and the reason. writeBytes writes raw data and writePicture encodes an
 * image; both go through one shared helper that opens, writes and commits the file.
 */
#include "diagram/OutputFiles.h"

#include "platform/Platform.h"
#include "storage/SaveFileCommit.h"
#include "strings/DynStrings.h"

#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

namespace orlev::OutputFiles {

namespace {

// Writes `path` through a QSaveFile: `write` fills the opened file and on
// failure returns false with the reason. Every failure is reported and leaves
// an existing file of that name as it was.
template <typename Write>
bool writeThroughSaveFile(QWidget* parent, const QString& path, Write write)
{
    QSaveFile file(path);
    QString reason;
    // The branches run in order: open, then the caller's write, then the commit. Only a successful
    // commit returns before the failure report.
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString();
    } else if (!write(file, reason)) {
        // Cancelling marks the save file so the later commit cannot replace the target with
        // partial data.
        file.cancelWriting();
    } else if (commitSaveFile(file, &reason)) {
        return true;
    }
    reportFailure(parent, DynStrings::strErrorOutputWrite(), path, reason);
    return false;
}

} // namespace

void reportFailure(QWidget* parent, const QString& heading, const QString& what,
                   const QString& reason)
{
    QString text = heading;
    // Empty parts are skipped, so a missing reason adds no blank line.
    for (const QString& line : {QDir::toNativeSeparators(what), reason}) {
        if (!line.isEmpty())
            text += QLatin1Char('\n') + line;
    }
    Platform::instance().showMessage(parent, text);
}

bool writeBytes(QWidget* parent, const QString& path, const QByteArray& bytes)
{
    return writeThroughSaveFile(parent, path, [&bytes](QSaveFile& file, QString& reason) {
        // A short write counts as a failure, and the reason is taken from the file.
        if (file.write(bytes) == bytes.size())
            return true;
        reason = file.errorString();
        return false;
    });
}

bool writePicture(QWidget* parent, const QString& path, const QImage& picture, bool asJpeg)
{
    return writeThroughSaveFile(parent, path, [&](QSaveFile& file, QString& reason) {
        QImageWriter writer(&file, asJpeg ? QByteArrayLiteral("jpeg") : QByteArrayLiteral("png"));
        // JPEG is written at the highest quality setting. PNG needs no quality setting.
        if (asJpeg)
            writer.setQuality(100);
        if (writer.write(picture))
            return true;
        reason = writer.errorString();
        return false;
    });
}

} // namespace orlev::OutputFiles
