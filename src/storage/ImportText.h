#pragma once

#include <QString>
#include <QStringList>

namespace orlev {

// Reading side of the semicolon-separated text import: file decoding, lines
// and fields, independent of the document the import fills.
namespace ImportText {

// The separator between the fields of one line.
inline constexpr QChar fieldSeparator() { return QLatin1Char(';'); }

// Decodes the bytes of an import file: UTF-8 (a leading byte-order mark is
// dropped), or Latin-1 when the bytes are not valid UTF-8.
QString decode(const QByteArray& bytes);

// Reads and decodes the whole file. On failure returns false and puts the
// reason in `error`; `text` is then left empty.
bool readFile(const QString& path, QString& text, QString& error);

// The lines of an import text as a line reader hands them out: split at
// LF, CR LF or CR; a line end after the last line starts no further line;
// an empty text is one empty line.
QStringList lines(const QString& text);

// The fields of one line, split at every ";" (no quoting, no trimming).
// An empty line is one empty field.
QStringList fields(const QString& line);

// Field `number` (counted from 1) of `fields`, or an empty text beyond the end.
QString field(const QStringList& fields, int number);

} // namespace ImportText
} // namespace orlev
