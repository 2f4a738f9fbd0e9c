#include "diagram/RtfWriter.h"

#include "core/Windows1252.h"

#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <cmath>
#include <cstdint>
#include <optional>

namespace orlev {

namespace {

// The font table: each family once, in the order of first use.
QStringList fontTableOf(const QList<RtfParagraph>& paragraphs)
{
    QStringList families;
    for (const RtfParagraph& paragraph : paragraphs) {
        for (const RtfRun& run : paragraph.runs) {
            if (!families.contains(run.fontFamily))
                families.append(run.fontFamily);
        }
    }
    if (families.isEmpty())
        families.append(QString());
    return families;
}

// RTF sizes are whole half-points.
int halfPoints(double pointSize)
{
    const long value = std::lround(pointSize * 2.0);
    return value < 1 ? 24 : static_cast<int>(value);
}

} // namespace

QByteArray RtfWriter::escapeText(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        if (unit == u'\\' || unit == u'{' || unit == u'}') {
            out.append('\\');
            out.append(static_cast<char>(unit));
        } else if (unit == u'\t') {
            out.append("\\tab ");
        } else if (unit == 0x2028 || unit == u'\n' || unit == u'\r') {
            // A line break inside a paragraph (a text edit's soft line end).
            out.append("\\line ");
        } else if (unit >= 0x20 && unit < 0x7F) {
            out.append(static_cast<char>(unit));
        } else if (unit < 0x20 || unit == 0x7F) {
            // Other control characters have no place in a text document.
            continue;
        } else {
            // \uN takes a signed 16-bit number. What follows it (\uc1: one
            // character) is what readers that do not know \u show instead:
            // the character in the code page the header declares where it
            // has one, so such readers show the letter; "?" where not (each
            // half of a surrogate pair among them).
            out.append("\\u");
            out.append(QByteArray::number(static_cast<int>(static_cast<int16_t>(unit))));
            if (const std::optional<unsigned char> byte = windows1252Byte(unit)) {
                out.append("\\'");
                out.append(QByteArray::number(*byte, 16).rightJustified(2, '0'));
            } else {
                out.append('?');
            }
        }
    }
    return out;
}

QByteArray RtfWriter::write(const QList<RtfParagraph>& paragraphs)
{
    const QStringList fonts = fontTableOf(paragraphs);

    // Code page 1252 is the one whose characters stand in for \u characters;
    // \uc1: each \u is followed by one such stand-in.
    QByteArray out("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl");
    for (int i = 0; i < fonts.size(); ++i) {
        out.append("{\\f" + QByteArray::number(i) + "\\fnil ");
        out.append(escapeText(fonts.at(i)));
        out.append(";}");
    }
    out.append("}\n");

    // A paragraph's own font and size (those of its first run; an empty one
    // keeps the previous paragraph's), so empty lines have the text's height.
    int font = 0;
    int size = halfPoints(RtfRun().pointSize);
    for (int p = 0; p < paragraphs.size(); ++p) {
        if (p > 0)
            out.append("\\par\n");
        for (const RtfRun& run : paragraphs.at(p).runs) {
            if (!run.text.isEmpty()) {
                font = fonts.indexOf(run.fontFamily);
                size = halfPoints(run.pointSize);
                break;
            }
        }
        out.append("\\pard\\plain\\f" + QByteArray::number(font) + "\\fs" + QByteArray::number(size) + ' ');
        for (const RtfRun& run : paragraphs.at(p).runs) {
            if (run.text.isEmpty())
                continue;
            // Each run is a group of its own, so its format cannot leak into the next.
            out.append("{\\f" + QByteArray::number(fonts.indexOf(run.fontFamily)));
            out.append("\\fs" + QByteArray::number(halfPoints(run.pointSize)));
            if (run.bold)
                out.append("\\b");
            out.append(' ');
            out.append(escapeText(run.text));
            out.append('}');
        }
    }
    out.append("\n}\n");
    return out;
}

QList<RtfParagraph> RtfWriter::paragraphsOf(const QTextDocument& document)
{
    const QFont defaultFont = document.defaultFont();
    QList<RtfParagraph> paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        RtfParagraph paragraph;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            RtfRun run;
            run.text = fragment.text();
            run.bold = format.fontWeight() >= QFont::DemiBold;
            const QStringList families = format.fontFamilies().toStringList();
            run.fontFamily = families.isEmpty() ? defaultFont.family() : families.first();
            if (format.fontPointSize() > 0)
                run.pointSize = format.fontPointSize();
            else if (defaultFont.pointSizeF() > 0)
                run.pointSize = defaultFont.pointSizeF();
            paragraph.runs.append(run);
        }
        paragraphs.append(paragraph);
    }
    return paragraphs;
}

} // namespace orlev
