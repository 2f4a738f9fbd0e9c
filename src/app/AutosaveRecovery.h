#pragma once

#include "storage/Autosave.h"
#include "storage/LockOwner.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace orlev {

// An autosave file left in the Documents folder, and who holds its lock
// (Autosave::holderOf).
struct LeftAutosaveFile {
    QString path;
    LockOwner holder;
};

// Every autosave file in `folder` (Autosave::isAutosaveName), in the
// folder's listing order (by name), with who holds each. An empty or
// missing folder gives an empty list.
QList<LeftAutosaveFile> autosaveFilesIn(const QString& folder);

// The autosave files left in `folder` by windows that never closed, in the
// folder's listing order: those of autosaveFilesIn whose lock no running
// process holds (Autosave::isInUse).
QStringList collectAutosaveFiles(const QString& folder);

// What the user is told once after work was recovered: how many documents
// came back (one per entry of `lastWritten`, each the moment its autosave
// file was last written) and from when, as "yyyy-MM-dd HH:mm", or the oldest
// and the newest moment when they differ in that form.
QString recoverySummary(const QList<QDateTime>& lastWritten);

// What the user is told once of the work a start leaves where it is: the
// files of `left` that the program holds on another computer, and those
// whose lock names no owner and could not be taken over (`ownerless`),
// each by its path with why on the next line, in the order of the paths.
// Empty when there is none.
QString notOpenedText(const QList<LeftAutosaveFile>& left,
                      const QList<Autosave::OwnerlessLock>& ownerless);

} // namespace orlev
