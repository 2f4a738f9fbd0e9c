#pragma once

#include <QString>
#include <QStringList>

namespace orlev {

// What the program knows of the autosave files it made and of their locks:
// the device and inode each had when the program made it or last replaced
// it. A check against them (a Save As over one by another name) asks this,
// never the Documents folder, which may be slow or gone: a file is looked up
// only by the one who has just made or replaced it, on the thread that did
// (the worker, for each autosave write). Every function may be called from
// any thread.
namespace Autosave {

// The autosave file at `autosavePath` and its lock were just made.
void noteMade(const QString& autosavePath);
// The autosave file at `autosavePath` was just replaced by a write.
void noteReplaced(const QString& autosavePath);
// The files of `autosavePath` are gone: nothing is known of them any more.
void forgetMade(const QString& autosavePath);
// Whether `path`, links followed, reaches the autosave file at one of
// `autosavePaths`, or its lock, as the program last made or replaced them.
// Only `path` is looked up.
bool reachesMadeFile(const QString& path, const QStringList& autosavePaths);

} // namespace Autosave
} // namespace orlev
