#pragma once

#include <QByteArray>
#include <QString>

class QImage;
class QWidget;

namespace orlev {

class AnalysisDocument;

// Writing the output files through the safe file writer (writeBytesSafely: a
// temporary file that takes the file's place once it is whole), so a failed
// write leaves an existing file of that name intact.
// Each returns false after telling the user why, through the platform seam.
namespace OutputFiles {

// A file that an open window shows as its document is refused, unless it
// is `ownDocument`'s own (its Save).
bool writeBytes(QWidget* parent, const QString& path, const QByteArray& bytes,
                const AnalysisDocument* ownDocument = nullptr);
// JPEG at quality 100 or PNG at the encoder's default settings.
bool writePicture(QWidget* parent, const QString& path, const QImage& picture, bool asJpeg);

// Tells the user that `what` (a file or printer) could not be used, and why.
void reportFailure(QWidget* parent, const QString& heading, const QString& what,
                   const QString& reason);

} // namespace OutputFiles
} // namespace orlev
