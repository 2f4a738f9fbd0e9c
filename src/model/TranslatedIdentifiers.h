#pragma once

#include <QString>

namespace orlev {

// The short forms an identifier shows for its kind letters, looked up once.
// Translating a whole table of identifiers with one instance costs a few
// string replacements per identifier instead of six translation look-ups.
class TranslatedIdentifiers {
public:
    TranslatedIdentifiers();

    // `prefix` followed by `idnr` ("H2-O1.1") with each kind letter replaced
    // by its short form.
    QString translate(const QString& idnr, const QString& prefix = QString()) const;

    // Same short forms: identifiers translate alike.
    bool operator==(const TranslatedIdentifiers& other) const
    {
        for (int i = 0; i < kLetters; ++i)
            if (forms_[i] != other.forms_[i])
                return false;
        return true;
    }

private:
    static constexpr int kLetters = 6;
    QString forms_[kLetters];
    // True when no short form holds a kind letter, so one pass over the
    // identifier gives what replacing letter after letter gives.
    bool onePass_ = true;
};

// While one lives, every element's GetTranslatedIDNR uses the short forms it
// looked up: a pass over a whole analysis's boxes, which nothing can
// interrupt with a change of language, looks them up once, not once a box.
class PinnedIdentifierForms {
public:
    PinnedIdentifierForms();
    ~PinnedIdentifierForms();
    PinnedIdentifierForms(const PinnedIdentifierForms&) = delete;
    PinnedIdentifierForms& operator=(const PinnedIdentifierForms&) = delete;

    const TranslatedIdentifiers& forms() const { return forms_; }
    // The forms of the innermost living instance on this thread, or none.
    static const TranslatedIdentifiers* current();

private:
    TranslatedIdentifiers forms_;
    const TranslatedIdentifiers* outer_;
};

} // namespace orlev
