#pragma once

#include <QByteArray>
#include <QString>

class QFileDevice;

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

// writeWhole writes all of `bytes` to the open `file`; flushWhole writes out
// what the file holds buffered. Each is false when the system refused part
// of it, with the system's reason in the file's errorString(): a disk that
// fills up part-way first gives a short write, which alone says nothing.
bool writeWhole(QFileDevice& file, const QByteArray& bytes);
bool flushWhole(QFileDevice& file);

} // namespace orlev
