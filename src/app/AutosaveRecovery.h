#pragma once

#include <QString>
#include <QStringList>

namespace orlev {

// Autosave file names begin with this prefix and end with this extension.
inline constexpr char kAutosavePrefix[] = "autosaved_ORLEV-data_";
inline constexpr char kAutosaveSuffix[] = ".quoh";

// True when `fileName` (a name, not a path) has the autosave prefix and extension.
bool isAutosaveFileName(const QString& fileName);

// The lock file that a live window holds beside its autosave file.
QString autosaveLockPath(const QString& autosavePath);

// True when a running process holds the lock of this autosave file: the
// file belongs to a window that is still open and must not be taken over.
bool isAutosaveHeld(const QString& autosavePath);

// The autosave files left in `folder` by windows that never closed, in the
// folder's listing order (by name): every file whose name passes
// isAutosaveFileName and whose lock no running process holds. An empty or
// missing folder gives an empty list.
QStringList collectAutosaveFiles(const QString& folder);

} // namespace orlev
