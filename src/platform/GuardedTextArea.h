#pragma once

#include <QMimeData>

namespace orlev {

// A multi-line text field of the program: `TextArea` (QTextEdit or
// QPlainTextEdit) that pastes only data offering something to paste.
//
// Under X11, when no program holds the clipboard (or the selection), the
// clipboard hands out data without a single format, and Qt 6.4's text
// controls read the first format of what they paste without looking whether
// there is one: Ctrl+V, a middle click or a drop of such data would end the
// program. Every paste into the text area passes through here, so a paste
// of nothing does nothing and any other paste goes on as the text area does
// it.
template <class TextArea>
class GuardedTextArea : public TextArea {
public:
    using TextArea::TextArea;

protected:
    void insertFromMimeData(const QMimeData* source) override
    {
        if (source && !source->formats().isEmpty())
            TextArea::insertFromMimeData(source);
    }
};

} // namespace orlev
