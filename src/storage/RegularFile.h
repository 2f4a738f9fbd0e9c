#pragma once

#include <QString>

namespace orlev {

// Opening a pipe would wait for a writer and reading a device need not end:
// only what the file system calls a regular file (or a link to one) is read.
// False, with the reason for the user in `reason`, for a folder, pipe,
// socket or device; true for a regular file and for a name that does not
// exist (opening it then gives the system's own reason).
bool isReadableKind(const QString& path, QString& reason);

} // namespace orlev
