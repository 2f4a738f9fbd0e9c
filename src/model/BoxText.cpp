/*
 * Converts box texts into whole-unit sizes kept within ValueRanges::kSize, and splits identifier
 * strings into numbered pieces. measureTextHeight and measureTextWidth build the document font
 * through TextMetrics and clamp what it measures. boxSide adds a margin to a measured side.
 * MeasuredHeight wraps measureTextHeight in a one-entry memo keyed by the text's two hashes, the
 * family, the size and the wrap width, so a later sizing pass over an unchanged box skips the
 * measuring.
 */
#include "model/BoxText.h"

#include "core/TextMetrics.h"
#include "core/ValueRanges.h"

#include <QStringList>

#include <cmath>

namespace orlev {

QString boxTextToLines(const QString& boxText)
{
    return QString(boxText).replace(BoxTextSeparator, QStringLiteral("\n"));
}

QString identifierField(const QString& text, const QString& separator, int n)
{
    // Example: "H3-T2" split at "-" gives ["H3", "T2"]; n = 2 returns "T2", while n = 0 or n = 3
    // returns an empty string.
    const QStringList pieces = text.split(separator);
    return n >= 1 && n <= pieces.size() ? pieces.at(n - 1) : QString();
}

int identifierFieldCount(const QString& text, const QString& separator)
{
    return static_cast<int>(text.split(separator).size());
}

int identifierNumber(const QString& piece)
{
    bool ok = false;
    const int value = piece.toInt(&ok, 10);
    return ok ? value : 0;
}

int measureTextHeight(const QString& text, const QString& family, int size, bool bold,
                      int wrapWidth)
{
    // The separator ends each line; the last one does not open a new line.
    QString lines = text;
    if (lines.endsWith(QLatin1Char('\n')))
        lines.chop(1);
    const QFont font = TextMetrics::documentFont(family, size, bold);
    // No box is taller than the largest size: lines below it are not counted.
    return measuredSize(
        std::ceil(TextMetrics::textHeight(lines, font, wrapWidth, ValueRanges::kSize.high)));
}

int measuredSize(double size)
{
    // Clamping the double into kSize before the cast keeps the conversion to int in range.
    return static_cast<int>(ValueRanges::clamp(size, ValueRanges::kSize, 0));
}

int boxSide(int textSide, int margin)
{
    // The sum is taken in long long, so a side near the top of int plus the margin is clamped
    // instead of wrapping around.
    return ValueRanges::clamp(static_cast<long long>(textSide) + margin, ValueRanges::kSize);
}

int MeasuredHeight::of(const QString& text, const QString& family, int size, int wrapWidth)
{
    // Two hashes with different seeds stand for the text without a copy of it being kept; the
    // family, size and wrap width are compared directly.
    const size_t hash1 = qHash(text, size_t{0x51ed270b});
    const size_t hash2 = qHash(text, size_t{0x2f9be6cc});
    if (known_ && hash1 == textHash1_ && hash2 == textHash2_ && size == size_
        && wrapWidth == wrapWidth_ && family == family_)
        return height_;
    // The height is always measured bold, and every input is remembered for the next call.
    height_ = measureTextHeight(text, family, size, true, wrapWidth);
    known_ = true;
    textHash1_ = hash1;
    textHash2_ = hash2;
    family_ = family;
    size_ = size;
    wrapWidth_ = wrapWidth;
    return height_;
}

double measureTextWidth(const QString& text, const QString& family, int size, bool bold)
{
    return ValueRanges::clamp(
        TextMetrics::textWidth(text, TextMetrics::documentFont(family, size, bold)),
        ValueRanges::kSize, 0);
}

} // namespace orlev
