#pragma once

#include "storage/ReplacingTemporary.h"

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
//
// QSaveFile names its temporary file after the file, with seven characters
// more. Where that would be longer than a name may be in the folder (a name
// of 249 to 255 bytes), it could not replace the file and would say only
// "Unknown error"; such a file is written through a temporary of a short
// name instead (replaceThroughTemporary), which keeps the file's
// permissions and writes where a link leads, as QSaveFile does. The
// temporaries of such writes that were cut off in the file's folder (where
// a file system gives a temporary its name from the start, or a cut came
// between naming it and the rename) are removed first.
bool writeBytesSafely(const QString& path, const QByteArray& bytes, QString* reason);

// Replaces the content of the file at `path` (or makes it) with `bytes`,
// through a temporary file in the same folder (ReplacingTemporary: without
// a name where the file system allows, else named `temporaryStem` and
// kTemporaryUniqueDigits random hexadecimal digits, made exclusively):
// written whole, flushed to disk, given the permissions of the file it
// replaces (or `permissions`, when given, whatever the file had), then put
// in its place in one step. False, with the system's reason in `reason`
// (when given), when that failed: the file is then as it was, and the
// temporary gone.
bool replaceThroughTemporary(const QString& path, const QByteArray& bytes,
                             const QString& temporaryStem, QString* reason, int permissions = -1);

// writeWhole writes all of `bytes` to the open `file`; flushWhole writes out
// what the file holds buffered. Each is false when the system refused part
// of it, with the system's reason in the file's errorString(): a disk that
// fills up part-way first gives a short write, which alone says nothing.
bool writeWhole(QFileDevice& file, const QByteArray& bytes);
bool flushWhole(QFileDevice& file);

} // namespace orlev
