#pragma once

#include <QString>
#include <QStringList>

namespace orlev {

// The autosave files left in `folder` by windows that never closed, in the
// folder's listing order (by name): every file with the autosave prefix and
// extension (Autosave::isAutosaveName) whose lock no running process holds
// (Autosave::isInUse). An empty or missing folder gives an empty list.
QStringList collectAutosaveFiles(const QString& folder);

} // namespace orlev
