/*
 * Implements the control-to-value conversions. Texts are cleaned with StripControlCharacters;
 * numbers are rewritten with a decimal point, parsed through WrittenForms with 0 as the fallback,
 * then clamped through ValueRanges.
 */
#include "editors/EditorConversions.h"

#include "core/ControlCharacters.h"
#include "core/WrittenForms.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace orlev::EditorConversions {

QString titleFromField(const QString& text)
{
    QString title = StripControlCharacters(text);
    // CR LF is replaced first, so it becomes one blank rather than two: "a\r\nb" gives "a b".
    title.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    title.replace(QLatin1Char('\r'), QLatin1Char(' '));
    title.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return title;
}

QString descriptionFromArea(const QString& text)
{
    // Each CR becomes an LF on its own, so CR LF gives two line feeds.
    return StripControlCharacters(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

namespace {

// A typed number in the written form: the decimal comma many keyboards give
// is the decimal point.
QString writtenNumber(const QString& text)
{
    return text.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
}

} // namespace

double realFromField(const QString& text, ValueRanges::Range range)
{
    // " 2,5 " is trimmed to "2,5", rewritten as "2.5", and then held within range.
    return ValueRanges::clamp(WrittenForms::toReal(writtenNumber(text), 0.0), range, 0.0);
}

int numberFromField(const QString& text, ValueRanges::Range range)
{
    return ValueRanges::clamp(WrittenForms::toInt(writtenNumber(text), 0), range);
}

QString numberToField(int value)
{
    return QString::number(value);
}

quint32 textColourFromChooser(quint32 chosen)
{
    // The low 24 bits are kept and the top byte forced to 1: 0xFF123456 gives 0x01123456.
    return (chosen & 0x00FFFFFFu) | 0x01000000u;
}

QString areaText(const QPlainTextEdit& area)
{
    // toPlainText() would also turn non-breaking spaces into blanks.
    return area.document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

} // namespace orlev::EditorConversions
