#include "storage/OutputFiles.h"

#include "platform/Platform.h"
#include "storage/OpenDocumentFiles.h"
#include "storage/SaveFileCommit.h"
#include "strings/DynStrings.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageWriter>

namespace orlev::OutputFiles {

namespace {

// Tells the user why `path` could not be written when `written` is false
// (an existing file of that name was left as it was), and passes it on.
bool reportedUnlessWritten(QWidget* parent, const QString& path, bool written,
                           const QString& reason)
{
    if (!written)
        reportFailure(parent, DynStrings::strErrorOutputWrite(), path, reason);
    return written;
}

} // namespace

void reportFailure(QWidget* parent, const QString& heading, const QString& what,
                   const QString& reason)
{
    QString text = heading;
    for (const QString& line : {QDir::toNativeSeparators(what), reason}) {
        if (!line.isEmpty())
            text += QLatin1Char('\n') + line;
    }
    Platform::instance().showMessage(parent, text);
}

bool writeBytes(QWidget* parent, const QString& path, const QByteArray& bytes,
                const AnalysisDocument* ownDocument)
{
    if (!OpenDocumentFiles::mayWrite(parent, path, ownDocument))
        return false;
    QString reason;
    const bool written = writeBytesSafely(path, bytes, &reason);
    return reportedUnlessWritten(parent, path, written, reason);
}

bool writePicture(QWidget* parent, const QString& path, const QImage& picture, bool asJpeg)
{
    // Encoded in memory first, so the file is written as one block of bytes
    // and a disk that fills up is reported with the system's reason.
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, asJpeg ? QByteArrayLiteral("jpeg") : QByteArrayLiteral("png"));
    if (asJpeg)
        writer.setQuality(100);
    if (!writer.write(picture))
        return reportedUnlessWritten(parent, path, false, writer.errorString());
    return writeBytes(parent, path, encoded);
}

} // namespace orlev::OutputFiles
