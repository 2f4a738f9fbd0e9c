#include "core/Windows1252.h"

#include <cstddef>
#include <iterator>

namespace orlev {

namespace {

// What the bytes 0x80-0x9F stand for; 0 where the code page leaves the byte
// unused. Every other byte stands for the Latin-1 character of its value.
constexpr char16_t kHighControlRange[] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,      // 0x88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178, // 0x98
};

} // namespace

std::optional<unsigned char> windows1252Byte(char16_t unit)
{
    // The C1 control codes U+0080-U+009F are not in the code page: their
    // bytes hold the typographic characters above.
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<unsigned char>(unit);
    for (std::size_t i = 0; i < std::size(kHighControlRange); ++i) {
        if (kHighControlRange[i] == unit)
            return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

} // namespace orlev
