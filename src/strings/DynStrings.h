#pragma once

#include <QString>

namespace orlev {

// The table of localised user-interface texts. Each entry has a constant name
// (strMenuEdit), a key ("DynStrings.strMenuEdit") and an English default.
// Translations come from a Qt translation file loaded at start (see
// loadTranslations); a key without translation gives its default exactly.
namespace DynStrings {

#define DYNSTRING(name, english) QString name();
#include "strings/DynStringsTable.inc"
#undef DYNSTRING

// The text of the entry named `constantName` (for example "strNy"); an
// unknown name gives an empty text.
QString text(const QString& constantName);
// The English default of the entry, or an empty text for an unknown name.
QString englishDefault(const QString& constantName);
// Every constant name, in table order.
QStringList constantNames();

} // namespace DynStrings
} // namespace orlev
