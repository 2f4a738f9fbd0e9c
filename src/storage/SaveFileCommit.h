#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QSaveFile;

namespace orlev {

// Finishes a QSaveFile that was opened and written: writes out what is still
// buffered and only then renames the temporary file into place. On failure
// the temporary file is dropped, the file on disk stays as it was, and
// `reason` (when given) says why.
//
// QSaveFile::commit() alone is not enough: it flushes its buffer while
// closing but does not look at the outcome, so a disk that fills up (or a
// file-size limit) would replace a good file with a cut-off one and report
// success.
bool commitSaveFile(QSaveFile& file, QString* reason);

// Writes `path` safely: opens a QSaveFile, lets `fill` write the content
// (returning false with a reason when it cannot) and commits it. On any
// failure the file on disk stays as it was and `reason` says why.
using SaveFileFiller = std::function<bool(QSaveFile& file, QString& reason)>;
bool writeFileSafely(const QString& path, const SaveFileFiller& fill, QString* reason);
// The same for a block of bytes.
bool writeBytesSafely(const QString& path, const QByteArray& bytes, QString* reason);

} // namespace orlev
