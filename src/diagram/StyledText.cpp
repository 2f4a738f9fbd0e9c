#include "diagram/StyledText.h"

#include <QTextCursor>
#include <QTextDocument>

namespace orlev {

bool StyledText::isBold(int position) const
{
    for (const Run& run : boldRuns) {
        if (position >= run.start && position < run.start + run.length)
            return true;
    }
    return false;
}

QList<RtfParagraph> StyledText::paragraphs() const
{
    QList<RtfParagraph> result;
    RtfParagraph paragraph;
    RtfRun current;
    current.fontFamily = fontFamily;
    if (pointSize > 0)
        current.pointSize = pointSize;
    auto closeRun = [&] {
        if (!current.text.isEmpty())
            paragraph.runs.append(current);
        current.text.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\n') {
            closeRun();
            result.append(paragraph);
            paragraph = RtfParagraph();
            continue;
        }
        const bool bold = isBold(i);
        if (bold != current.bold) {
            closeRun();
            current.bold = bold;
        }
        current.text.append(text.at(i));
    }
    closeRun();
    result.append(paragraph);
    return result;
}

void StyledText::applyTo(QTextDocument& document) const
{
    document.clear();
    QTextCursor cursor(&document);
    cursor.insertText(text);

    // Bold runs first, then the font and size over the whole text.
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (const Run& run : boldRuns) {
        cursor.setPosition(run.start);
        cursor.setPosition(run.start + run.length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(bold);
    }
    QTextCharFormat whole;
    if (!fontFamily.isEmpty())
        whole.setFontFamilies(QStringList{fontFamily});
    if (pointSize > 0)
        whole.setFontPointSize(pointSize);
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(whole);
}

} // namespace orlev
