#include "storage/TableExport.h"

#include "storage/OutputFiles.h"

#include <QRegularExpression>

namespace orlev::TableExport {

namespace {

const QRegularExpression& lineEnds()
{
    static const QRegularExpression pattern(QStringLiteral("\r\n|\r|\n"));
    return pattern;
}

QString quotedWhenNeeded(const QString& text)
{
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
    for (int c = 0; c < columns; ++c)
        parts.append(convert(c < texts.size() ? texts.at(c) : QString()));
    return parts.join(QLatin1Char(';'));
}

} // namespace

QString headingText(const QString& heading)
{
    QString text = heading;
    text.remove(lineEnds());
    return quotedWhenNeeded(text);
}

QString cellText(const QString& cell)
{
    QString text = cell;
    text.replace(lineEnds(), QStringLiteral(" "));
    return quotedWhenNeeded(text);
}

QByteArray fileContent(const Table& table)
{
    const int columns = int(table.headings.size());
    QString text = joinedLine(table.headings, headingText, columns) + QLatin1Char('\n');
    for (const QStringList& row : table.rows)
        text += joinedLine(row, cellText, columns) + QLatin1Char('\n');
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

bool writeFile(QWidget* parent, const QString& path, const Table& table)
{
    return OutputFiles::writeBytes(parent, path, fileContent(table));
}

} // namespace orlev::TableExport
