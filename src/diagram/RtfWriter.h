#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QTextDocument;

namespace orlev {

// One stretch of text with the same character format.
struct RtfRun {
    QString text;
    bool bold = false;
    QString fontFamily;
    double pointSize = 12.0;
};

// One paragraph; paragraphs are separated by \par in the output, so a text
// of n line ends becomes n + 1 paragraphs and reads back with the same ends.
struct RtfParagraph {
    QList<RtfRun> runs;
};

// Writes standard RTF (Rich Text Format) that word processors open with the
// text, the bold runs, the fonts and the sizes intact. Characters beyond ASCII
// are written as \uN (N a signed 16-bit UTF-16 code unit, so characters
// beyond the Basic Multilingual Plane become two, a surrogate pair), each
// followed by its stand-in for readers that do not know \u: its byte in
// code page 1252 as \'hh where it has one (\u229\'e5 for "å"), else "?".
class RtfWriter {
public:
    static QByteArray write(const QList<RtfParagraph>& paragraphs);

    // The paragraphs of a rich text document (as held by a text edit),
    // one per block, one run per character-format fragment. A fragment
    // without an explicit font takes the document's default font.
    static QList<RtfParagraph> paragraphsOf(const QTextDocument& document);

    // `text` with \ { } escaped, tabs and line separators as control words and
    // every character beyond ASCII as \uN with its stand-in. Used for body
    // text and font names.
    static QByteArray escapeText(const QString& text);
};

} // namespace orlev
