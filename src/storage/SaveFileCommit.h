#pragma once

#include "storage/ReplacingTemporary.h"

#include <QByteArray>
#include <QString>

class QFileDevice;

namespace orlev {

// Writes `bytes` to `path` safely: into a temporary file beside it that
// takes the file's place only once every byte is written and flushed to
// disk (replaceThroughTemporary). On failure the temporary file is dropped,
// the file on disk stays as it was, and `reason` (when given) says why in
// the system's words ("No space left on device", "Permission denied",
// ...). A name that belongs to a folder, device, pipe or socket is left
// alone and refused (isRegularFileKind), and so is a file that may not be
// written (the rename would replace it all the same). A link is written
// through: the file it leads to gets the content, and the link stays.
//
// The temporary has no name where the file system allows; elsewhere it is
// named ".ORLEV-saving-" and kTemporaryUniqueDigits hexadecimal digits, a
// name short enough to fit beside a file whose name is as long as its
// folder allows. What writes cut off there left (a crash, a kill, power
// lost between naming it and the rename) is removed before the first write
// in a folder in a run (removeAbandonedTemporariesOnce).
//
// Once the file is in place its folder is synced too, so that a file said
// written survives a power cut under its name. A folder that cannot be
// opened for that, or whose file system syncs no folders (EINVAL, ENOTSUP),
// is no failure; a disk that refuses the sync (EIO) is, although the file
// then holds `bytes` already: what was written may not outlast a power cut.
bool writeBytesSafely(const QString& path, const QByteArray& bytes, QString* reason);

// Replaces the content of the file at `path` (or makes it) with `bytes`,
// through a temporary file in the same folder (ReplacingTemporary: without
// a name where the file system allows, else named `temporaryStem` and
// kTemporaryUniqueDigits random hexadecimal digits, made exclusively):
// written whole, flushed to disk, given the permissions of the file it
// replaces (and its owner where this process may), or `permissions`, when
// given, whatever the file had; then put in its place in one step. A file
// system that stores no permissions (it refuses to set them) is no failure.
// False, with the system's reason in `reason` (when given), when the write
// failed: the file is then as it was, and the temporary gone.
bool replaceThroughTemporary(const QString& path, const QByteArray& bytes,
                             const QString& temporaryStem, QString* reason, int permissions = -1);

// writeWhole writes all of `bytes` to the open `file`; flushWhole writes out
// what the file holds buffered. Each is false when the system refused part
// of it, with the system's reason in the file's errorString(): a disk that
// fills up part-way first gives a short write, which alone says nothing.
bool writeWhole(QFileDevice& file, const QByteArray& bytes);
bool flushWhole(QFileDevice& file);

} // namespace orlev
