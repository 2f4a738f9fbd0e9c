#pragma once

#include <QString>

namespace orlev {

// The running program's version text, "Version 1.0.0 Build 1 for Linux":
// shown in the About window and written into every document, whose reader
// compares it with the version a file was written by.
QString ProgrammetsVersion();

// The version text for these four numbers, each in plain decimal:
// 3, 0, 12, 7 give "Version 3.0.12 Build 7 for Linux".
QString composeVersionText(int major, int minor, int bug, int build);

} // namespace orlev
