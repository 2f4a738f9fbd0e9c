#pragma once

#include <QString>

namespace orlev {

// Opening a pipe would wait for a writer and reading a device need not end;
// writing renames a temporary file over the name, which would replace a
// device or pipe with a regular file. So only what the file system calls a
// regular file (or a link to one) is read or written. False, with the
// reason for the user in `reason`, for a folder, pipe, socket or device;
// true for a regular file and for a name that does not exist (opening or
// writing it then gives the system's own reason).
bool isRegularFileKind(const QString& path, QString& reason);

// Whether anything bears the name `path`: a file of any kind, or a link,
// also one that leads nowhere (a file made under that name would go where
// it points).
bool nameIsTaken(const QString& path);

// The name `path` leads to past every symbolic link, also a last one that
// leads nowhere yet: where a file written to `path` goes, since the writers
// write the file a link leads to rather than replace the link. `path`
// itself when it is no link, or when the links go round in a loop.
QString pathPastLinks(const QString& path);

} // namespace orlev
