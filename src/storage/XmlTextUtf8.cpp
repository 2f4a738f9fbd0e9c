#include "storage/XmlTextUtf8.h"

#include "core/WrittenForms.h"

#include <QtAlgorithms>

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orlev {
namespace XmlTextUtf8 {

namespace {

// ASCII characters that need more than being copied: markup, and control
// codes (left out, or written as references). Bit 0 in texts, bit 1 in
// attribute values.
constexpr unsigned char kInText = 1;
constexpr unsigned char kInAttribute = 2;

constexpr std::array<unsigned char, 128> specialAscii()
{
    std::array<unsigned char, 128> table{};
    for (int c = 0; c < 0x20; ++c)
        table[c] = kInText | kInAttribute;
    table['\t'] = kInAttribute;
    table['\n'] = kInAttribute;
    table['&'] = kInText | kInAttribute;
    table['<'] = kInText | kInAttribute;
    table['>'] = kInText | kInAttribute;
    table['"'] = kInAttribute;
    return table;
}

constexpr std::array<unsigned char, 128> kSpecial = specialAscii();

// Copied as it stands in every place.
inline bool isPlain(char16_t c)
{
    return c < 0x80 && kSpecial[c] == 0;
}

// Markup characters become entities. A carriage return written as it stands
// would come back as a line feed (XML folds line ends when reading), and in
// an attribute every white space would come back as a blank, so those go in
// as character references. Only called for a character kSpecial marks for
// the place, and one XML can hold.
char* writeSpecial(char* out, char16_t c)
{
    switch (c) {
    case u'&': return putLiteral(out, "&amp;");
    case u'<': return putLiteral(out, "&lt;");
    case u'>': return putLiteral(out, "&gt;");
    case u'"': return putLiteral(out, "&quot;");
    case u'\r': return putLiteral(out, "&#xd;");
    case u'\n': return putLiteral(out, "&#xa;");
    case u'\t': return putLiteral(out, "&#x9;");
    default: break;
    }
    *out++ = static_cast<char>(c);
    return out;
}

unsigned char maskFor(Place place)
{
    return place == Place::Attribute ? kInAttribute : kInText;
}

// The ASCII character at `i` of `text`.
inline char* writeAscii(char* out, QStringView text, qsizetype i, unsigned char mask)
{
    const char16_t c = text.utf16()[i];
    if (!(kSpecial[c] & mask))
        *out++ = static_cast<char>(c);
    else if (!WrittenForms::isXmlIllegal(text, i))
        out = writeSpecial(out, c);
    return out;
}

} // namespace

qsizetype putPlain(char* out, const char16_t* units, qsizetype n)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight units at a time: plain when above 0x1F, below 0x80 (a unit from
    // 0x8000 on is negative here, so below 0x20 too) and no markup.
    const __m128i aboveControls = _mm_set1_epi16(0x1F);
    const __m128i belowNonAscii = _mm_set1_epi16(0x80);
    const __m128i amp = _mm_set1_epi16(u'&');
    const __m128i lt = _mm_set1_epi16(u'<');
    const __m128i gt = _mm_set1_epi16(u'>');
    const __m128i quot = _mm_set1_epi16(u'"');
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        const __m128i inRange = _mm_and_si128(_mm_cmpgt_epi16(v, aboveControls),
                                              _mm_cmplt_epi16(v, belowNonAscii));
        const __m128i markup = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, amp), _mm_cmpeq_epi16(v, lt)),
                                            _mm_or_si128(_mm_cmpeq_epi16(v, gt), _mm_cmpeq_epi16(v, quot)));
        const unsigned plain = static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(markup, inRange)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(v, v));
        if (plain != 0xFFFF)
            return i + qCountTrailingZeroBits(~plain) / 2;
    }
#endif
    for (; i < n && isPlain(units[i]); ++i)
        out[i] = static_cast<char>(units[i]);
    return i;
}

char* write(char* out, QLatin1StringView ascii, Place place)
{
    const unsigned char mask = maskFor(place);
    for (const char byte : ascii) {
        Q_ASSERT(static_cast<unsigned char>(byte) < 0x80);
        const char16_t c = static_cast<unsigned char>(byte);
        out = writeAscii(out, QStringView(&c, 1), 0, mask);
    }
    return out;
}

char* write(char* out, QStringView text, Place place)
{
    const unsigned char mask = maskFor(place);
    const auto* const units = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype plain = putPlain(out, units + i, n - i);
        out += plain;
        i += plain;
        if (i == n)
            break;
        const char16_t c = units[i];
        if (c < 0x80) {
            out = writeAscii(out, text, i, mask);
            ++i;
        } else if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
            ++i;
        } else if (c < 0xD800 || (c >= 0xE000 && c < 0xFFFE)) {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
            ++i;
        } else if (WrittenForms::isXmlIllegal(text, i)) {
            ++i; // U+FFFE, U+FFFF or an unpaired surrogate
        } else {
            // A high surrogate with its low one: every low surrogate that
            // belongs to a pair is taken here, with its high one.
            const char32_t code = 0x10000 + ((char32_t(c) - 0xD800) << 10)
                                  + (char32_t(units[i + 1]) - 0xDC00);
            *out++ = static_cast<char>(0xF0 | (code >> 18));
            *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
            i += 2;
        }
    }
    return out;
}

} // namespace XmlTextUtf8
} // namespace orlev
