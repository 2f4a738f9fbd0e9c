/*
 * Converts between barrier type values and their texts. The localised names are read from
 * DynStrings at each call, so the conversion follows the current language.
 */
#include "core/BarrierTypes.h"

#include "strings/DynStrings.h"

#include <QStringList>

namespace orlev {

int BarrierTypeFromText(const QString& text)
{
    struct Candidates {
        QStringList words;
        int type;
    };
    // Localised names are fetched afresh, so table input follows the language
    // the table shows. The first list holding the text decides.
    const Candidates candidates[] = {
        {{DynStrings::strBFungerande().toLower(), QStringLiteral("functional"),
          QStringLiteral("fungerande"), QStringLiteral("1")},
         BarrierFunctional},
        {{DynStrings::strBBrusten().toLower(), QStringLiteral("broken"), QStringLiteral("brusten"),
          QStringLiteral("2")},
         BarrierBroken},
        {{DynStrings::strBSaknad().toLower(), QStringLiteral("lacking"), QStringLiteral("potential"),
          QStringLiteral("lacking/potential"), QStringLiteral("saknad"),
          QString::fromUtf8("m\xc3\xb6jlig"), QString::fromUtf8("saknad/m\xc3\xb6jlig"), QStringLiteral("3")},
         BarrierLacking},
    };
    // The input and the localised names are lowered, and the fixed words are already lower case.
    // The digits run one above the values: "1" gives BarrierFunctional (0) and "3" gives
    // BarrierLacking (2).
    const QString lowered = text.toLower();
    for (const Candidates& candidate : candidates) {
        if (candidate.words.contains(lowered))
            return candidate.type;
    }
    // Unrecognised text still yields a valid type, so a caller always gets 0, 1 or 2.
    return BarrierBroken;
}

QString BarrierTypeToText(int type)
{
    switch (type) {
    case BarrierFunctional:
        return DynStrings::strBFungerande();
    case BarrierBroken:
        return DynStrings::strBBrusten();
    case BarrierLacking:
        return DynStrings::strBSaknad();
    default:
        return DynStrings::strBErr();
    }
}

} // namespace orlev
