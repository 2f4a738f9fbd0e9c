#pragma once

#include <optional>

namespace orlev {

// The byte that stands for a UTF-16 code unit in the Windows-1252 code page
// (the "ANSI" code page of western Windows, which RTF documents declare), or
// none when the code page has no such character. Qt 6.4 has no converter for
// it.
std::optional<unsigned char> windows1252Byte(char16_t unit);

} // namespace orlev
