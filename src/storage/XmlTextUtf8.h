#pragma once

#include <QString>
#include <QStringView>

namespace orlev {

// A text as it stands inside a document's UTF-8 text, written in one pass:
// the characters XML cannot hold left out (WrittenForms::isXmlIllegal),
// markup escaped, the rest encoded as UTF-8.
namespace XmlTextUtf8 {

enum class Place { Text, Attribute };

// Copies the ASCII `literal` (without its terminating zero) to `out` and
// returns the end.
template <qsizetype N>
inline char* putLiteral(char* out, const char (&literal)[N])
{
    for (qsizetype i = 0; i + 1 < N; ++i)
        *out++ = literal[i];
    return out;
}

// The most bytes one UTF-16 code unit can take ("&quot;").
constexpr qsizetype kMaxBytesPerUnit = 6;

// Copies the units at the start of `units` that stand as they are in every
// place (ASCII but control codes and markup characters) to `out`, one byte
// each, and returns how many. `out` must have room for `n` bytes; bytes after
// the copied ones may be overwritten.
qsizetype putPlain(char* out, const char16_t* units, qsizetype n);

// Writes `text` for `place` at `out` and returns the end of what it wrote.
// `out` must have room for kMaxBytesPerUnit * text.size() bytes. A high
// surrogate at the very end of `text` counts as unpaired, so a caller that
// cuts a text into pieces keeps each pair in one piece.
char* write(char* out, QStringView text, Place place);
// The same for a text of ASCII characters only (a value's written form).
char* write(char* out, QLatin1StringView ascii, Place place);

} // namespace XmlTextUtf8
} // namespace orlev
