#include "platform/PastedText.h"

#include "platform/ResourceFreeDocument.h"

#include <QList>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>

#include <utility>

namespace orlev::PastedText {

namespace {

const QString kMarkdown = QStringLiteral("text/markdown");
const QString kQtRichText = QStringLiteral("application/x-qrichtext");

// `text` without its pictures; a text that holds none as it is.
QTextDocumentFragment withoutPictures(const QTextDocumentFragment& text)
{
    if (!text.toRawText().contains(QChar::ObjectReplacementCharacter))
        return text;
    ResourceFreeDocument document;
    QTextCursor(&document).insertFragment(text);
    QList<std::pair<int, int>> pictures; // start and length
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment part = it.fragment();
            if (part.charFormat().isImageFormat())
                pictures.append({part.position(), part.length()});
        }
    }
    // From the end, so the positions still to come stay where they were.
    QTextCursor cursor(&document);
    for (auto picture = pictures.crbegin(); picture != pictures.crend(); ++picture) {
        cursor.setPosition(picture->first);
        cursor.setPosition(picture->first + picture->second, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    return QTextDocumentFragment(&document);
}

QTextDocumentFragment fromHtml(const QString& html)
{
    // Qt's HTML reader asks this document for the style sheets and the
    // backgrounds the text names while it reads.
    const ResourceFreeDocument names;
    return withoutPictures(QTextDocumentFragment::fromHtml(html, &names));
}

QTextDocumentFragment fromMarkdown(const QString& markdown)
{
    // Qt's markdown reader hands the HTML inside the text to Qt's HTML
    // reader, which asks the document read into for the style sheets and
    // the backgrounds that HTML names.
    ResourceFreeDocument document;
    document.setMarkdown(markdown);
    return withoutPictures(QTextDocumentFragment(&document));
}

} // namespace

QTextDocumentFragment fragmentOf(const QMimeData& source, bool richText)
{
    const QStringList formats = source.formats();
    if (!formats.isEmpty() && formats.first() == kMarkdown)
        return fromMarkdown(QString::fromUtf8(source.data(kMarkdown)));
    if (richText && source.hasFormat(kQtRichText)) {
        return fromHtml(QStringLiteral("<meta name=\"qrichtext\" content=\"1\" />")
                        + QString::fromUtf8(source.data(kQtRichText)));
    }
    if (richText && source.hasHtml())
        return fromHtml(source.html());
    const QString text = source.text();
    return text.isNull() ? QTextDocumentFragment() : QTextDocumentFragment::fromPlainText(text);
}

} // namespace orlev::PastedText
