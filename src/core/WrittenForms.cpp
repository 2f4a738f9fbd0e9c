/*
 * Turns values into their written text and back. Each byte writer fills a caller's buffer and
 * returns its end, and the QString writers wrap them through formOf, so both give the same form.
 * Readers trim blanks and answer nullopt on anything they cannot read; the fallback overloads only
 * add value_or. The XML helpers scan with a fast test and drop each illegal code unit.
 */
#include "core/WrittenForms.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace orlev {
namespace WrittenForms {

namespace {

// A form written by one of the byte writers, as a QString.
template <typename Value>
QString formOf(char* (*writeForm)(char*, Value), Value value)
{
    // kMaxValueBytes holds the longest form: 20 for the lowest qint64, 10 for a colour ("&h" and 8
    // digits). No terminator is written, because the length comes from the returned end.
    char form[kMaxValueBytes];
    return QString::fromLatin1(form, writeForm(form, value) - form);
}

} // namespace

char* writeBool(char* out, bool value)
{
    const QLatin1StringView form = value ? QLatin1StringView("True") : QLatin1StringView("False");
    return std::copy(form.begin(), form.end(), out);
}

char* writeColour(char* out, quint32 value)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    *out++ = '&';
    *out++ = 'h';
    // Eight nibbles, top first: 0x01000000 gives "&h01000000".
    for (int shift = 28; shift >= 0; shift -= 4)
        *out++ = kDigits[(value >> shift) & 0xF];
    return out;
}

char* writeInt(char* out, qint64 value)
{
    return std::to_chars(out, out + kMaxValueBytes, value).ptr;
}

QString fromBool(bool value)
{
    return formOf(writeBool, value);
}

std::optional<bool> toBool(const QString& text)
{
    const QString t = text.trimmed();
    // "1" and "0" must match exactly once trimmed, while " TRUE " also reads as true.
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1"))
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
        return false;
    return std::nullopt;
}

QString fromColour(quint32 value)
{
    return formOf(writeColour, value);
}

std::optional<quint32> toColour(const QString& text)
{
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1String("&h"), Qt::CaseInsensitive)) {
        const QString digits = t.mid(2);
        // An empty "&h" and more than 8 digits are refused before parsing, so the value always
        // fits 32 bits.
        if (digits.isEmpty() || digits.size() > 8)
            return std::nullopt;
        bool ok = false;
        const uint value = digits.toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        return static_cast<quint32>(value);
    }
    bool ok = false;
    // Accepts -2147483648 to 4294967295. A negative value keeps its bit pattern when cast, so "-1"
    // gives 0xFFFFFFFF.
    const qlonglong value = t.toLongLong(&ok, 10);
    if (!ok || value < std::numeric_limits<qint32>::min()
        || value > static_cast<qlonglong>(std::numeric_limits<quint32>::max()))
        return std::nullopt;
    return static_cast<quint32>(value);
}

QString fromInt(qint64 value)
{
    return formOf(writeInt, value);
}

std::optional<int> toInt(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    // Whole numbers are taken exactly. Anything else goes through toReal and is truncated, so
    // "2.9" gives 2 and "-2.9" gives -2.
    const qlonglong whole = t.toLongLong(&ok, 10);
    double value = static_cast<double>(whole);
    if (!ok) {
        const std::optional<double> real = toReal(t);
        if (!real)
            return std::nullopt;
        value = std::trunc(*real);
    }
    // Clamps rather than refuses: "5000000000" gives the int maximum.
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return ok ? static_cast<int>(whole) : static_cast<int>(value);
}

QString fromReal(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

std::optional<double> toReal(const QString& text)
{
    bool ok = false;
    // The C locale is used whatever the user's locale, so "1,5" is refused. Infinities and NaN are
    // refused too.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool toBool(const QString& text, bool fallback)
{
    return toBool(text).value_or(fallback);
}

quint32 toColour(const QString& text, quint32 fallback)
{
    return toColour(text).value_or(fallback);
}

int toInt(const QString& text, int fallback)
{
    return toInt(text).value_or(fallback);
}

double toReal(const QString& text, double fallback)
{
    return toReal(text).value_or(fallback);
}

bool isXmlIllegal(QStringView text, qsizetype index)
{
    const char16_t c = text.at(index).unicode();
    if (c < 0x20)
        return c != u'\t' && c != u'\n' && c != u'\r';
    if (c == 0xFFFE || c == 0xFFFF)
        return true;
    // A surrogate is legal only as part of a pair. A low surrogate at index 0, or one after
    // anything but a high surrogate, is illegal.
    if (QChar::isHighSurrogate(c))
        return index + 1 >= text.size() || !text.at(index + 1).isLowSurrogate();
    if (QChar::isLowSurrogate(c))
        return index == 0 || !text.at(index - 1).isHighSurrogate();
    return false;
}

namespace {

// The index of the first character XML cannot hold from `from` on, or the
// length of `text`. Every text read or written passes through here, so the
// characters that are always allowed are passed over without the full test.
qsizetype firstXmlIllegal(const QString& text, qsizetype from)
{
    const QChar* const data = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = from; i < n; ++i) {
        const char16_t c = data[i].unicode();
        // "Plain" covers U+0020-U+D7FF and U+E000-U+FFFD, which are always legal. Only the other
        // units go through the full test.
        const bool plain = (c >= 0x20 && c < 0xD800) || (c >= 0xE000 && c < 0xFFFE);
        if (!plain && isXmlIllegal(text, i))
            return i;
    }
    return n;
}

} // namespace

bool hasXmlIllegal(const QString& text)
{
    return firstXmlIllegal(text, 0) < text.size();
}

QString withoutXmlIllegal(const QString& text)
{
    qsizetype bad = firstXmlIllegal(text, 0);
    if (bad == text.size())
        return text;
    QString result;
    // At least one unit is dropped, so size - 1 is enough.
    result.reserve(text.size() - 1);
    qsizetype run = 0; // start of the characters not yet copied
    while (bad < text.size()) {
        result.append(QStringView(text).mid(run, bad - run));
        // Each illegal unit is skipped on its own. For "a\x01b": bad = 1, "a" is copied, run = 2,
        // the scan ends at 3 and "b" is appended.
        run = bad + 1;
        bad = firstXmlIllegal(text, run);
    }
    result.append(QStringView(text).mid(run));
    return result;
}

} // namespace WrittenForms
} // namespace orlev
