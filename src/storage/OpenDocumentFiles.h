#pragma once

#include <QString>

class QWidget;

namespace orlev {

class AnalysisDocument;

// The documents open in windows, and the files they were read from or
// saved to. Such a file is written only as its own document: a Save As,
// an export, a print or a report written over it from elsewhere would
// leave its window showing work that is no longer on disk, and that
// window's next Save would in turn throw away what was written there.
// Autosave files are written only by autosaving: one written over would
// bring back something else, or nothing, after a crash.
namespace OpenDocumentFiles {

// `document` is shown in a window from now on, until it is released.
void hold(const AnalysisDocument& document);
void release(const AnalysisDocument& document);

// Whether `path` reaches `document`'s file by any name that can be told to
// reach it: another spelling of its path, a link, a hard link, a bind mount
// of its folder, its name or its folders' names in another case where
// they ignore case (FileIdentity::reachOneFile).
bool reachesFileOf(const QString& path, const AnalysisDocument& document);

// The open document, other than `writer` (nullptr: any), whose file `path`
// reaches (reachesFileOf).
const AnalysisDocument* holderOtherThan(const QString& path, const AnalysisDocument* writer);

// Why `path` may not be written by `writer` (nullptr: by no document), in
// the user's words, or an empty text when it may: it is named as an
// autosave file or its lock (Autosave::isAutosaveFile), it reaches the
// autosave file or lock of an open document by another name, or it reaches
// the file of an open document other than `writer`. Every writer of files
// asks this before it writes.
QString refusal(const QString& path, const AnalysisDocument* writer);

// False, after telling the user why (refusal), when nothing may be written
// to `path` by `writer`.
bool mayWrite(QWidget* parent, const QString& path, const AnalysisDocument* writer = nullptr);

} // namespace OpenDocumentFiles
} // namespace orlev
