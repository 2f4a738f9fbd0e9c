#pragma once

#include <QDateTime>
#include <QString>

#include <memory>

class QLockFile;

namespace orlev {

class AnalysisDocument;

// Autosave files: one per open document in the Documents folder, named
// "autosaved_ORLEV-data_" + a zero-padded local timestamp (yyyyMMddHHmmss) +
// "_N" when that name is taken + ".quoh". Each is created exclusively and held
// by a lock file (the autosave path + ".lock") while its document lives, so a
// second instance's recovery can tell live work from work left behind.
namespace Autosave {

inline const QString kPrefix = QStringLiteral("autosaved_ORLEV-data_");
inline const QString kExtension = QStringLiteral(".quoh");

// True when the file name (or the last part of a path) has the autosave
// prefix and extension. No document is ever saved under such a name.
bool isAutosaveName(const QString& fileNameOrPath);
// The lock file that guards an autosave file.
QString lockPathFor(const QString& autosavePath);
// True when a running process holds the lock of `autosavePath`. A lock left
// by a process that no longer runs does not count.
bool isInUse(const QString& autosavePath);

// Makes a new, empty autosave file for `moment` in `folder`, with a name no
// other file has, and locks it. Returns its path (and the held lock), or an
// empty text when no file could be made.
QString create(const QString& folder, const QDateTime& moment,
               std::unique_ptr<QLockFile>& lock);

// Replaces the content of the autosave file; false with `error` set when it
// could not be written (the previous content then stays).
bool write(const QString& path, const QByteArray& text, QString* error);

// Deletes an autosave file left behind by an earlier run, with its stale lock
// file; false (nothing deleted) while a running process holds it.
bool removeLeftBehind(const QString& autosavePath);

// Deletes the document's autosave file and releases its lock (closing a
// document window).
void discard(AnalysisDocument& document);

} // namespace Autosave
} // namespace orlev
