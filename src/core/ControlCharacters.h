#pragma once

#include <QString>

namespace orlev {

// Removes the characters that an XML 1.0 document cannot hold: the control
// codes 0-8, 11, 12 and 14-31 (and U+FFFE, U+FFFF and unpaired surrogates).
// Tab, line feed and carriage return stay, because they belong to titles and
// descriptions. Used on texts entering a document and on a damaged document's
// text before the reader tries again, so a repair loses no line breaks.
QString StripControlCharacters(const QString& text);

} // namespace orlev
