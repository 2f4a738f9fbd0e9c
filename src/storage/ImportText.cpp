#include "storage/ImportText.h"

#include <QFile>
#include <QStringDecoder>

namespace orlev::ImportText {

QString decode(const QByteArray& bytes)
{
    // The decoder drops a leading byte-order mark by default.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder latin1(QStringDecoder::Latin1);
    return latin1.decode(bytes);
}

bool readFile(const QString& path, QString& text, QString& error)
{
    text.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    text = decode(bytes);
    return true;
}

QStringList lines(const QString& text)
{
    QStringList result;
    QString current;
    const int n = text.size();
    int i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            result.append(current);
            current.clear();
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            current.append(c);
        }
        ++i;
    }
    // A line end after the last line starts no further line; an empty text
    // is still read as one (empty) line.
    if (!current.isEmpty() || result.isEmpty())
        result.append(current);
    return result;
}

QStringList fields(const QString& line)
{
    return line.split(fieldSeparator());
}

QString field(const QStringList& fields, int number)
{
    return number >= 1 && number <= fields.size() ? fields.at(number - 1) : QString();
}

} // namespace orlev::ImportText
