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

QString decodeUtf16(const QByteArray& bytes, bool bigEndian)
{
    QString text;
    text.reserve(bytes.size() / 2);
    const qsizetype end = bytes.size() - bytes.size() % 2;
    for (qsizetype at = 2; at < end; at += 2) {
        const auto unit = char16_t(unitAt(bytes, at, 2, bigEndian));
        if (QChar::isHighSurrogate(unit) && at + 2 < end) {
            const auto next = char16_t(unitAt(bytes, at + 2, 2, bigEndian));
            if (QChar::isLowSurrogate(next)) {
                text.append(QChar(unit)).append(QChar(next));
                at += 2;
                continue;
            }
        }
        // A surrogate here is half a pair: no character.
        text.append(QChar::isSurrogate(unit) ? QChar(kReplacement) : QChar(unit));
    }
    if (end < bytes.size())
        text.append(QChar(kReplacement));
    return text;
}

QString decodeUtf32(const QByteArray& bytes, bool bigEndian)
{
    QString text;
    text.reserve(bytes.size() / 4);
    const qsizetype end = bytes.size() - bytes.size() % 4;
    for (qsizetype at = 4; at < end; at += 4) {
        const char32_t unit = unitAt(bytes, at, 4, bigEndian);
        if (unit > QChar::LastValidCodePoint || QChar::isSurrogate(unit)) {
            text.append(QChar(kReplacement));
        } else if (QChar::requiresSurrogates(unit)) {
            text.append(QChar(QChar::highSurrogate(unit))).append(QChar(QChar::lowSurrogate(unit)));
        } else {
            text.append(QChar(char16_t(unit)));
        }
    }
    if (end < bytes.size())
        text.append(QChar(kReplacement));
    return text;
}

} // namespace

std::optional<QString> decodeByWideMark(const QByteArray& bytes)
{
    switch (QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8)) {
    case QStringConverter::Utf16LE: return decodeUtf16(bytes, false);
    case QStringConverter::Utf16BE: return decodeUtf16(bytes, true);
    case QStringConverter::Utf32LE: return decodeUtf32(bytes, false);
    case QStringConverter::Utf32BE: return decodeUtf32(bytes, true);
    default: return std::nullopt;
    }
}

} // namespace orlev
