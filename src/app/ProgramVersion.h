#pragma once

#include <QString>

namespace orlev {

// The running program's version text, "Version 1.0.0 Build 1 for Linux":
// shown in the About window and written into every document, whose reader
// compares it with the version a file was written by.
QString ProgrammetsVersion();

} // namespace orlev
