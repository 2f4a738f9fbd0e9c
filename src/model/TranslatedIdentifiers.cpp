#include "model/TranslatedIdentifiers.h"

#include "strings/DynStrings.h"

namespace orlev {

namespace {

// The kind letters, in the order they are replaced: a short form may hold a
// letter replaced after it, and the order decides what it becomes.
const char16_t kKindLetters[] = u"HABOTU";

} // namespace

TranslatedIdentifiers::TranslatedIdentifiers()
    : forms_{DynStrings::strHkort(), DynStrings::strAkort(), DynStrings::strBkort(),
             DynStrings::strOkort(), DynStrings::strTkort(), DynStrings::strUkort()}
{
}

QString TranslatedIdentifiers::translate(const QString& idnr) const
{
    QString text = idnr;
    for (int i = 0; i < kLetters; ++i)
        text.replace(QChar(kKindLetters[i]), forms_[i]);
    return text;
}

} // namespace orlev
