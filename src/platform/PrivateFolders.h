#pragma once

#include <QString>

namespace orlev {

// Makes the folder `path` with every folder above it that is missing, as
// QDir::mkpath does, but each folder made here is the user's alone (mode
// 0700) whatever the file-mode mask: the Documents folder holds the
// autosave files of unsaved work, and names of documents. A folder that is
// there already keeps its mode. True when `path` is a folder at the end.
bool makePrivateFolders(const QString& path);

} // namespace orlev
