#include "storage/TableExport.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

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
    return text.toUtf8();
}

bool writeFile(const QString& path, const Table& table, QString& error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    const QByteArray content = fileContent(table);
    if (file.write(content) != content.size() || !file.commit()) {
        error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

QString writeFailureMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("The table could not be saved as \"%1\": %2")
        .arg(QFileInfo(path).fileName(), reason);
}

} // namespace orlev::TableExport
