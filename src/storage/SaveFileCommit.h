#pragma once

#include <QString>

class QSaveFile;

namespace orlev {

// Finishes a QSaveFile that was opened and written: writes out what is still
// buffered and only then renames the temporary file into place. On failure
// the temporary file is dropped, the file on disk stays as it was, and
// `reason` (when given) says why.
//
// QSaveFile::commit() alone is not enough: it flushes its buffer while
// closing but does not look at the outcome, so a disk that fills up (or a
// file-size limit) would replace a good file with a cut-off one and report
// success.
bool commitSaveFile(QSaveFile& file, QString* reason);

} // namespace orlev
