#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace orlev {

// The autosave files left in `folder` by windows that never closed, in the
// folder's listing order (by name): every file with the autosave prefix and
// extension (Autosave::isAutosaveName) whose lock no running process holds
// (Autosave::isInUse). An empty or missing folder gives an empty list.
QStringList collectAutosaveFiles(const QString& folder);

// Gives the autosave file at `to`, which now holds the work recovered from
// the one at `from`, the moment `from` was last written, so the work keeps
// its own time however often it is recovered.
void carryOverWrittenTime(const QDateTime& lastWritten, const QString& to);

// What the user is told once after work was recovered: how many documents
// came back (one per entry of `lastWritten`, each the moment its autosave
// file was last written) and from when, as "yyyy-MM-dd HH:mm", or the oldest
// and the newest moment when they differ in that form.
QString recoverySummary(const QList<QDateTime>& lastWritten);

} // namespace orlev
