#pragma once

#include <QStringView>

#include <optional>

namespace orlev {

// The most attributes one tag of a document text may give its element: its
// own, and for the root the defaults a document type declares. A saved
// document gives none more than two. XML readers check each attribute
// against every earlier one of its tag, so a tag of a few hundred thousand
// would cost minutes before a single record is read.
inline constexpr int kMostAttributesOfATag = 256;

// Where (the offset of its '<') the first tag of `text` begins that gives
// its element more than kMostAttributesOfATag attributes; nothing when no
// tag does. One pass over the text: an attribute is counted by its '='
// outside quoted values, a document type by its quoted values; comments,
// processing instructions, character data sections and end tags count
// nothing.
std::optional<qsizetype> firstCrowdedTag(QStringView text);

} // namespace orlev
