#include "model/TranslatedIdentifiers.h"

#include "strings/DynStrings.h"

#include <string>

namespace orlev {

namespace {

// The kind letters, in the order they are replaced: a short form may hold a
// letter replaced after it, and the order decides what it becomes.
const char16_t kKindLetters[] = u"HABOTU";

thread_local const TranslatedIdentifiers* pinnedForms = nullptr;

} // namespace

TranslatedIdentifiers::TranslatedIdentifiers()
    : forms_{DynStrings::strHkort(), DynStrings::strAkort(), DynStrings::strBkort(),
             DynStrings::strOkort(), DynStrings::strTkort(), DynStrings::strUkort()}
{
    for (const QString& form : forms_)
        for (const char16_t letter : kKindLetters)
            if (letter != 0 && form.contains(QChar(letter)))
                onePass_ = false;
}

QString TranslatedIdentifiers::translate(const QString& idnr, const QString& prefix) const
{
    if (!onePass_) {
        QString text = idnr;
        for (int i = 0; i < kLetters; ++i)
            text.replace(QChar(kKindLetters[i]), forms_[i]);
        return prefix + text;
    }
    // A table of thousands of identifiers: one allocation each.
    QString text;
    text.reserve(prefix.size() + idnr.size() * 2);
    text += prefix;
    for (const QChar c : idnr) {
        const char16_t* letter = std::char_traits<char16_t>::find(kKindLetters, kLetters, c.unicode());
        if (letter)
            text += forms_[letter - kKindLetters];
        else
            text += c;
    }
    return text;
}

PinnedIdentifierForms::PinnedIdentifierForms()
    : outer_(pinnedForms)
{
    pinnedForms = &forms_;
}

PinnedIdentifierForms::~PinnedIdentifierForms()
{
    pinnedForms = outer_;
}

const TranslatedIdentifiers* PinnedIdentifierForms::current()
{
    return pinnedForms;
}

} // namespace orlev
