#pragma once

#include <QString>
#include <QStringList>

namespace orlev {

// What the program knows of the autosave files it made and of their locks:
// the names its documents hold or are having made, and the device and inode
// each file had when the program made it or last replaced it. A check
// against them (a Save As over one by another name) asks this, never the
// Documents folder, which may be slow or gone: a file is looked up only by
// the one who has just made or replaced it, on the thread that did (the
// writing thread). Every function may be called from any thread.
namespace Autosave {

// Holds the name `autosavePath` for one of the program's documents: false
// when one of them holds it already. The names held are never given out
// again until they are let go (releaseName), so two documents of the
// program never ask for one file, whatever is on disk.
bool reserveName(const QString& autosavePath);
void releaseName(const QString& autosavePath);

// The autosave file at `autosavePath` and its lock were just made, for the
// document that asked for a file named `askedFor` (another name where that
// one was taken on disk): either name finds it until it is forgotten.
void noteMade(const QString& autosavePath, const QString& askedFor = QString());
// The autosave file at `autosavePath` was just replaced by a write.
void noteReplaced(const QString& autosavePath);
// The files of `autosavePath` are gone: nothing is known of them any more,
// under either name, and both names are let go.
void forgetMade(const QString& autosavePath);
// Whether `path`, links followed, reaches the autosave file at one of
// `autosavePaths` (or the one made for a name among them), or its lock, as
// the program last made or replaced them. Only `path` is looked up.
bool reachesMadeFile(const QString& path, const QStringList& autosavePaths);

} // namespace Autosave
} // namespace orlev
