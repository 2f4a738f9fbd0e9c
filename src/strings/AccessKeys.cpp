/*
 * Chooses access keys for a group of captions and reads them back. assign walks the texts in
 * order, keeping the keys already used (seeded with `taken`) in upper case. It doubles each '&' a
 * text holds and marks the chosen character with a single '&'; shownText and keyOf undo that
 * marking.
 */
#include "strings/AccessKeys.h"

namespace orlev {
namespace AccessKeys {

namespace {

QChar normalised(QChar c)
{
    return c.toUpper();
}

bool startsWord(const QString& text, int at)
{
    return at == 0 || !text.at(at - 1).isLetterOrNumber();
}

// The position in `text` of its access key, or -1 when every candidate is taken.
int choosePosition(const QString& text, const QSet<QChar>& taken)
{
    // Two passes: word starts first, then any letter or digit. In "Save as" with S taken, the
    // first pass picks the 'a' at 5 over the 'a' at 1.
    for (bool wordStartsOnly : {true, false}) {
        for (int at = 0; at < text.size(); ++at) {
            const QChar c = text.at(at);
            if (!c.isLetterOrNumber() || taken.contains(normalised(c)))
                continue;
            if (!wordStartsOnly || startsWord(text, at))
                return at;
        }
    }
    return -1;
}

QString escaped(const QString& text)
{
    QString result = text;
    result.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return result;
}

} // namespace

QStringList assign(const QStringList& texts, const QSet<QChar>& taken)
{
    QSet<QChar> used = taken;
    QStringList captions;
    for (const QString& text : texts) {
        const int at = choosePosition(text, used);
        if (at < 0) {
            captions.append(escaped(text));
            continue;
        }
        // The key is stored in upper case, so 's' and 'S' count as one key.
        used.insert(normalised(text.at(at)));
        captions.append(escaped(text.left(at)) + QLatin1Char('&') + escaped(text.mid(at)));
    }
    return captions;
}

QString shownText(const QString& caption)
{
    QString shown;
    shown.reserve(caption.size());
    for (int at = 0; at < caption.size(); ++at) {
        // An '&' before another character is dropped and that character kept, so "&&" gives "&"; a
        // lone '&' at the end is dropped.
        if (caption.at(at) == QLatin1Char('&') && at + 1 < caption.size())
            ++at;
        else if (caption.at(at) == QLatin1Char('&'))
            continue;
        shown.append(caption.at(at));
    }
    return shown;
}

QChar keyOf(const QString& caption)
{
    // Each "&&" pair is skipped as a whole, so an escaped '&' never counts as a marker: "A&&B&c"
    // gives 'C'.
    for (int at = 0; at + 1 < caption.size(); ++at) {
        if (caption.at(at) != QLatin1Char('&'))
            continue;
        if (caption.at(at + 1) != QLatin1Char('&'))
            return normalised(caption.at(at + 1));
        ++at;
    }
    return {};
}

} // namespace AccessKeys
} // namespace orlev
