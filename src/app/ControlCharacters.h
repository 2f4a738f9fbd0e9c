#pragma once

#include <QString>

namespace orlev {

// Removes the control characters that an XML 1.0 document cannot hold (codes
// 0-8, 11, 12 and 14-31). Tab, line feed and carriage return stay, because
// they belong to titles and descriptions; every other character stays too.
// Used on texts entering a document and on a damaged document's text before
// the reader tries again, so a repair loses no line breaks.
QString StripControlCharacters(const QString& text);

// True when `c` is one of the characters StripControlCharacters removes.
bool isXmlIllegalControl(QChar c);

} // namespace orlev
