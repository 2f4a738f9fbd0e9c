#pragma once

#include <QString>

namespace orlev::Autosave {

// Settles, before recovery reads the autosave files in `folder`, the
// temporary files that runs of the program left there when they ended while
// replacing an autosave file. Only a temporary the program can tell it wrote
// is touched (the rule is at the definition): one that holds a whole
// document newer than its autosave file takes that file's place, as the
// replacing would have done, so recovery brings back the last steps
// autosaved; one cut off while it was written is removed. Every other file
// is left as it is, whatever its name, and so is everything a running
// instance holds.
void settleLeftBehindTemporaries(const QString& folder);

} // namespace orlev::Autosave
