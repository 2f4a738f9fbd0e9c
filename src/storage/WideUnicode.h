#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace orlev {

// The text of `bytes` when they begin with a UTF-16 or UTF-32 byte-order
// mark (little- or big-endian), decoded in the form the mark names, the mark
// left out; nothing for other bytes. No form is guessed without a mark.
//
// Every unit that is no character becomes one replacement character
// (U+FFFD), as the UTF-8 decoding does, so the document never holds half a
// surrogate pair, which no file could write: in UTF-16 a high surrogate not
// followed by a low one, and a low one not preceded by a high one; in UTF-32
// a surrogate value or one beyond U+10FFFF. Bytes at the end too few for a
// whole unit become one replacement character, so a file cut off inside its
// last character shows where.
std::optional<QString> decodeByWideMark(const QByteArray& bytes);

} // namespace orlev
