#include "editors/EditorConversions.h"

#include "core/ControlCharacters.h"
#include "core/WrittenForms.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace orlev::EditorConversions {

QString titleFromField(const QString& text)
{
    QString title = StripControlCharacters(text);
    title.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    title.replace(QLatin1Char('\r'), QLatin1Char(' '));
    title.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return title;
}

QString descriptionFromArea(const QString& text)
{
    return StripControlCharacters(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

int numberFromField(const QString& text)
{
    return WrittenForms::toInt(text, 0);
}

QString numberToField(int value)
{
    return QString::number(value);
}

quint32 textColourFromChooser(quint32 chosen)
{
    return (chosen & 0x00FFFFFFu) | 0x01000000u;
}

QString areaText(const QPlainTextEdit& area)
{
    // toPlainText() would also turn non-breaking spaces into blanks.
    return area.document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

} // namespace orlev::EditorConversions
