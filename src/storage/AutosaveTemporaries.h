#pragma once

#include <QByteArray>
#include <QString>

namespace orlev::Autosave {

// Replaces the content of the autosave file at `path` with `bytes`: they are
// written whole, and flushed to disk, into a temporary file beside it named
// in a form only this does (where the file system allows, it has no name
// until it is whole), which is then renamed over it in one step. False,
// with the system's reason in `reason` (when given), when that failed: the
// file is then as it was, and the temporary gone. The background writer
// writes autosave files through this in the program.
bool replaceContent(const QString& path, const QByteArray& bytes, QString* reason);

// Settles, before recovery reads the autosave files in `folder`, the
// temporaries of replaceContent that runs of the program left there when
// they ended during it. The rule is at the definition.
void settleLeftBehindTemporaries(const QString& folder);

// Settles by the same rule the temporaries beside the autosave file at
// `autosavePath` alone, for a caller that holds, in place of its lock, the
// lock of a run that ended (the file's own lock may be what it takes over).
void settleTemporariesOf(const QString& autosavePath);

} // namespace orlev::Autosave
