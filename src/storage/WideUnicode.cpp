#include "storage/WideUnicode.h"

#include <QChar>
#include <QStringConverter>

namespace orlev {

namespace {

constexpr char16_t kReplacement = QChar::ReplacementCharacter;

// The unit of `size` bytes at `at`, in the given byte order.
char32_t unitAt(const QByteArray& bytes, qsizetype at, qsizetype size, bool bigEndian)
{
    char32_t unit = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const auto byte = char32_t(uchar(bytes.at(at + i)));
        unit |= byte << (8 * (bigEndian ? size - 1 - i : i));
    }
    return unit;
}

// The text of the units after the mark, `unitSize` bytes each. A unit that
// is a character stands for it, and so does a high and a low surrogate
// in turn in UTF-16; every other unit is no character.
QString decodeUnits(const QByteArray& bytes, qsizetype unitSize, bool bigEndian)
{
    QString text;
    text.reserve(bytes.size() / unitSize);
    const qsizetype end = bytes.size() - bytes.size() % unitSize;
    for (qsizetype at = unitSize; at < end; at += unitSize) {
        char32_t unit = unitAt(bytes, at, unitSize, bigEndian);
        if (unitSize == 2 && QChar::isHighSurrogate(unit) && at + 2 < end) {
            const char32_t next = unitAt(bytes, at + 2, 2, bigEndian);
            if (QChar::isLowSurrogate(next)) {
                unit = QChar::surrogateToUcs4(char16_t(unit), char16_t(next));
                at += 2;
            }
        }
        if (unit > QChar::LastValidCodePoint || QChar::isSurrogate(unit))
            text.append(QChar(kReplacement));
        else if (QChar::requiresSurrogates(unit))
            text.append(QChar(QChar::highSurrogate(unit))).append(QChar(QChar::lowSurrogate(unit)));
        else
            text.append(QChar(char16_t(unit)));
    }
    if (end < bytes.size())
        text.append(QChar(kReplacement));
    return text;
}

} // namespace

std::optional<QString> decodeByWideMark(const QByteArray& bytes)
{
    switch (QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8)) {
    case QStringConverter::Utf16LE: return decodeUnits(bytes, 2, false);
    case QStringConverter::Utf16BE: return decodeUnits(bytes, 2, true);
    case QStringConverter::Utf32LE: return decodeUnits(bytes, 4, false);
    case QStringConverter::Utf32BE: return decodeUnits(bytes, 4, true);
    default: return std::nullopt;
    }
}

} // namespace orlev
