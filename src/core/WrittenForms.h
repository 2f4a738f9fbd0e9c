#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace orlev {

// The one place that turns values into the text written in documents, undo
// states and settings, and back. Writers produce exactly one form per kind;
// readers are tolerant (surrounding blanks, letter case, a few older forms) and
// answer "no value" instead of guessing, so a caller can keep its default.
namespace WrittenForms {

// Booleans: "True" / "False". Read case-insensitively; "1" and "0" too.
QString fromBool(bool value);
std::optional<bool> toBool(const QString& text);

// Colours: "&h" and 8 upper-case hex digits, top byte first ("&h01000000").
// Read: "&h"/"&H" with 1 to 8 hex digits, or a plain decimal number (also a
// negative 32-bit one, taken as its bit pattern).
QString fromColour(quint32 value);
std::optional<quint32> toColour(const QString& text);

// Integers: decimal, "-" for negatives. Read: a decimal number; a fraction is
// dropped toward zero and values beyond 32 bits are clamped to the range.
QString fromInt(qint64 value);
std::optional<int> toInt(const QString& text);

// Real numbers: the shortest text that reads back to the same double, C
// locale ("1.25", "0.6400000000000001"). Read: finite C-locale numbers only.
QString fromReal(double value);
std::optional<double> toReal(const QString& text);

// The same written forms of booleans, colours and integers as ASCII bytes at
// `out`, for writers that build bytes; each returns the end of what it wrote.
constexpr qsizetype kMaxValueBytes = 20; // "-9223372036854775808"
char* writeBool(char* out, bool value);
char* writeColour(char* out, quint32 value);
char* writeInt(char* out, qint64 value);

// Convenience forms with a fallback for callers that always need a value.
bool toBool(const QString& text, bool fallback);
quint32 toColour(const QString& text, quint32 fallback);
int toInt(const QString& text, int fallback);
double toReal(const QString& text, double fallback);

// True for a character XML 1.0 cannot hold: control codes other than tab,
// line feed and carriage return, U+FFFE, U+FFFF and unpaired surrogates.
bool isXmlIllegal(QStringView text, qsizetype index);
// `text` without the characters XML cannot hold; tab, line feed and carriage
// return survive. Every text that enters the document goes through here, so
// every document written can be read back.
QString withoutXmlIllegal(const QString& text);
bool hasXmlIllegal(const QString& text);

} // namespace WrittenForms
} // namespace orlev
