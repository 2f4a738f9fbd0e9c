/*
 * Turns a table's headings and rows into semicolon-separated UTF-8 bytes and hands them to
 * OutputFiles::writeBytes. Each heading and cell passes through headingText or cellText, which
 * deal with line ends and then quote when needed. joinedLine fits every line to the heading count.
 * Rows are fetched one at a time through the RowCells callback, so only the growing byte array
 * holds the whole file.
 */
#include "storage/TableExport.h"

#include "storage/OutputFiles.h"

#include <QRegularExpression>

namespace orlev::TableExport {

namespace {

const QRegularExpression& lineEnds()
{
    // Built once and shared; "\r\n" is tried before "\r", so a CR LF pair counts as one line end
    // and becomes one blank, not two.
    static const QRegularExpression pattern(QStringLiteral("\r\n|\r|\n"));
    return pattern;
}

// A table has millions of cells, nearly all on one line: those are not
// searched with the pattern.
bool hasLineEnd(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

QString quotedWhenNeeded(const QString& text)
{
    // Only a semicolon or a double quote forces quoting; for example a"b;c is written as "a""b;c".
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')))
        return text;
    QString inner = text;
    inner.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString joinedLine(const QStringList& texts, QString (*convert)(const QString&), int columns)
{
    QStringList parts;
    parts.reserve(columns);
    // The column count comes from the headings: a row with fewer cells gets empty fields, and
    // cells past the last heading are dropped.
    for (int c = 0; c < columns; ++c)
        parts.append(convert(c < texts.size() ? texts.at(c) : QString()));
    return parts.join(QLatin1Char(';'));
}

} // namespace

QString headingText(const QString& heading)
{
    QString text = heading;
    // A heading loses its line ends outright, where a cell turns each one into a blank.
    if (hasLineEnd(text))
        text.remove(lineEnds());
    return quotedWhenNeeded(text);
}

QString cellText(const QString& cell)
{
    QString text = cell;
    if (hasLineEnd(text))
        text.replace(lineEnds(), QStringLiteral(" "));
    return quotedWhenNeeded(text);
}

QByteArray fileContent(const QStringList& headings, int rowCount, const RowCells& row)
{
    const int columns = int(headings.size());
    QByteArray bytes = QByteArrayLiteral("\xEF\xBB\xBF");
    bytes += (joinedLine(headings, headingText, columns) + QLatin1Char('\n')).toUtf8();
    for (int r = 0; r < rowCount; ++r)
        bytes += (joinedLine(row(r), cellText, columns) + QLatin1Char('\n')).toUtf8();
    return bytes;
}

QByteArray fileContent(const Table& table)
{
    return fileContent(table.headings, int(table.rows.size()), [&table](int r) { return table.rows.at(r); });
}

bool writeFile(QWidget* parent, const QString& path, const QStringList& headings, int rowCount,
               const RowCells& row)
{
    return OutputFiles::writeBytes(parent, path, fileContent(headings, rowCount, row));
}

bool writeFile(QWidget* parent, const QString& path, const Table& table)
{
    return OutputFiles::writeBytes(parent, path, fileContent(table));
}

} // namespace orlev::TableExport
