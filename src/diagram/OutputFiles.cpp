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

bool commit(QWidget* parent, QSaveFile& file)
{
    QString reason;
    if (commitSaveFile(file, &reason))
        return true;
    reportFailure(parent, DynStrings::strErrorOutputWrite(), file.fileName(), reason);
    return false;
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

bool writeBytes(QWidget* parent, const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        reportFailure(parent, DynStrings::strErrorOutputWrite(), path, file.errorString());
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        reportFailure(parent, DynStrings::strErrorOutputWrite(), path, reason);
        return false;
    }
    return commit(parent, file);
}

bool writePicture(QWidget* parent, const QString& path, const QImage& picture, bool asJpeg)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        reportFailure(parent, DynStrings::strErrorOutputWrite(), path, file.errorString());
        return false;
    }
    QImageWriter writer(&file, asJpeg ? QByteArrayLiteral("jpeg") : QByteArrayLiteral("png"));
    if (asJpeg)
        writer.setQuality(100);
    if (!writer.write(picture)) {
        const QString reason = writer.errorString();
        file.cancelWriting();
        reportFailure(parent, DynStrings::strErrorOutputWrite(), path, reason);
        return false;
    }
    return commit(parent, file);
}

} // namespace orlev::OutputFiles
