#pragma once

#include <QByteArray>
#include <QString>

namespace orlev {

// Writes `bytes` to `path` safely: into a temporary file beside it that is
// renamed into place only once every byte is written and flushed. On failure
// the temporary file is dropped, the file on disk stays as it was, and
// `reason` (when given) says why in the system's words ("No space left on
// device", "Permission denied", ...). A name that belongs to a folder, device,
// pipe or socket is left alone and refused (isRegularFileKind).
//
// QSaveFile::commit() alone is not enough: it flushes its buffer while
// closing but does not look at the outcome, so a disk that fills up (or a
// file-size limit) would replace a good file with a cut-off one and report
// success.
bool writeBytesSafely(const QString& path, const QByteArray& bytes, QString* reason);

} // namespace orlev
