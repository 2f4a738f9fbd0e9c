#include "window/ReportTextArea.h"

#include "diagram/BreakMarks.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace orlev {

ReportTextArea::ReportTextArea(QWidget* parent)
    : GuardedTextArea<QTextEdit>(parent)
{
    // The cursor just after a mark would type in the mark's format. With a
    // selection the format would change the selected text, so it stays.
    connect(this, &QTextEdit::currentCharFormatChanged, this, [this](const QTextCharFormat& format) {
        if (BreakMarks::isMarkFormat(format) && !textCursor().hasSelection())
            setCurrentCharFormat(BreakMarks::unmarked(format));
    });
}

QMimeData* ReportTextArea::createMimeDataFromSelection() const
{
    const QTextCursor selection = textCursor();
    if (!BreakMarks::anyIn(selection))
        return GuardedTextArea<QTextEdit>::createMimeDataFromSelection();
    QTextDocument copy;
    copy.setDefaultFont(document()->defaultFont());
    QTextCursor(&copy).insertFragment(selection.selection());
    BreakMarks::removeFrom(copy);
    const QTextDocumentFragment text(&copy);
    auto* data = new QMimeData;
    data->setText(text.toPlainText());
    data->setHtml(text.toHtml());
    return data;
}

} // namespace orlev
