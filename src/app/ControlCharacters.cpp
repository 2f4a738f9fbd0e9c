/*
 * Tells XML 1.0 forbidden control characters apart and removes them from a text.
 */
#include "app/ControlCharacters.h"

#include <algorithm>

namespace orlev {

bool isXmlIllegalControl(QChar c)
{
    const char16_t code = c.unicode();
    return code < 0x20 && code != u'\t' && code != u'\n' && code != u'\r';
}

QString StripControlCharacters(const QString& text)
{
    // A text with nothing to remove comes back as it was, with no new string built.
    if (std::none_of(text.begin(), text.end(), isXmlIllegalControl))
        return text;
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (!isXmlIllegalControl(c))
            result.append(c);
    }
    return result;
}

} // namespace orlev
