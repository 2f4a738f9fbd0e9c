#include "storage/CrowdedTags.h"

#include <QString>

namespace orlev {

namespace {

// The offset just past the first `end` from `from`, or the end of the text.
qsizetype after(QStringView text, qsizetype from, QStringView end)
{
    const qsizetype found = text.indexOf(end, from);
    return found < 0 ? text.size() : found + end.size();
}

// Counts into `count` the attributes of the tag whose name starts at
// `from`: a '=' outside quoted values each or, in a document type, each
// quoted value (its declarations in brackets are part of it). Returns the
// offset past the tag's closing '>', or where the count went beyond the
// bound.
qsizetype scanTag(QStringView text, qsizetype from, bool documentType, int& count)
{
    int brackets = 0;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype close = text.indexOf(c, i + 1);
            if (close < 0)
                return text.size();
            if (documentType)
                ++count;
            i = close;
        } else if (documentType && c == QLatin1Char('[')) {
            ++brackets;
        } else if (documentType && c == QLatin1Char(']')) {
            --brackets;
        } else if (!documentType && c == QLatin1Char('=')) {
            ++count;
        } else if (c == QLatin1Char('>') && brackets <= 0) {
            return i + 1;
        }
        if (count > kMostAttributesOfATag)
            return i + 1;
    }
    return text.size();
}

} // namespace

std::optional<qsizetype> firstCrowdedTag(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), i);
        if (open < 0)
            break;
        const QStringView rest = text.mid(open);
        if (rest.startsWith(QLatin1String("<!--"))) {
            i = after(text, open + 4, u"-->");
        } else if (rest.startsWith(QLatin1String("<![CDATA["))) {
            i = after(text, open + 9, u"]]>");
        } else if (rest.startsWith(QLatin1String("<?"))) {
            i = after(text, open + 2, u"?>");
        } else if (rest.startsWith(QLatin1String("</"))) {
            i = after(text, open + 2, u">");
        } else {
            int count = 0;
            i = scanTag(text, open + 1, rest.startsWith(QLatin1String("<!")), count);
            if (count > kMostAttributesOfATag)
                return open;
        }
    }
    return std::nullopt;
}

} // namespace orlev
