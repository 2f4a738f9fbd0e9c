#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace orlev {

// Reading side of the semicolon-separated text import: file decoding, lines
// and fields, independent of the document the import fills.
namespace ImportText {

// The separator between the fields of one line.
inline constexpr QChar fieldSeparator() { return QLatin1Char(';'); }

// Decodes the bytes of an import file: in the form their byte-order mark
// names when it is a UTF-16 or UTF-32 one (little- or big-endian), with a
// replacement character for each unit that is no character
// (decodeByWideMark); otherwise UTF-8 (a leading byte-order mark is
// dropped), or Latin-1 when the bytes are not valid UTF-8. The mark is not
// part of the text.
QString decode(const QByteArray& bytes);

// Reads and decodes the whole file: a regular file (or a link to one) no
// larger than kLargestFileRead, opened without waiting. On failure returns false and puts the
// reason in `error`; `text` is then left empty.
bool readFile(const QString& path, QString& text, QString& error);

// The rows of an import text, each as its fields, read as spreadsheet
// programs write semicolon-separated text:
// - fields are separated by ";" and rows by LF, CR LF or CR; a line end
//   after the last row starts no further row; an empty text is one row of
//   one empty field;
// - a field that starts with a double quote runs to the next lone quote: the
//   quotes are removed, a doubled quote inside stands for one, and ";" and
//   line ends inside belong to the field; text between the closing quote and
//   the next separator is kept as it stands;
// - a quote anywhere else is an ordinary character, and so is an opening
//   quote that is never closed (the field is then read as it stands), so a
//   stray quote in a hand-written file does not swallow the rest of it.
// No blanks are trimmed.
QList<QStringList> rows(const QString& text);

// Field `number` (counted from 1) of `fields`, or an empty text beyond the end.
QString field(const QStringList& fields, int number);

} // namespace ImportText
} // namespace orlev
