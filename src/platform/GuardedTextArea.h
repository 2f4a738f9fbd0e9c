#pragma once

#include "platform/PastedText.h"
#include "platform/ResourceFreeDocument.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextEdit>

#include <type_traits>

namespace orlev {

// A multi-line text field of the program: `TextArea` (QTextEdit or
// QPlainTextEdit) that pastes only data offering something to paste, and
// that never reads a file or an address its text names.
//
// Under X11, when no program holds the clipboard (or the selection), the
// clipboard hands out data without a single format, and Qt 6.4's text
// controls read the first format of what they paste without looking whether
// there is one: Ctrl+V, a middle click or a drop of such data would end the
// program. Every paste into the text area passes through here, so a paste
// of nothing does nothing.
//
// Rich text names what Qt loads itself, on the main thread, as it reads and
// shows it: `<img src>`, style sheets, backgrounds. A named pipe would hold
// every window until someone writes to it, /dev/zero would be read until
// memory runs out. So what is pasted or dropped comes without its pictures
// and is read without looking anything up (PastedText), and whatever the
// text area's text still asks for is answered with nothing.
template <class TextArea>
class GuardedTextArea : public TextArea {
public:
    using TextArea::TextArea;

    QVariant loadResource(int type, const QUrl&) override
    {
        return ResourceFreeDocument::nothingFor(type);
    }

protected:
    // Inserts what Qt's text area would take from `source`, at the cursor
    // as Qt does (for a drop Qt has put the cursor where it was dropped).
    void insertFromMimeData(const QMimeData* source) override
    {
        if (!source || source->formats().isEmpty() || !(this->textInteractionFlags() & Qt::TextEditable))
            return;
        QTextCursor cursor = this->textCursor();
        cursor.insertFragment(PastedText::fragmentOf(*source, takesRichText()));
        this->setTextCursor(cursor);
        this->ensureCursorVisible();
    }

private:
    bool takesRichText() const
    {
        if constexpr (std::is_base_of_v<QTextEdit, TextArea>)
            return this->acceptRichText();
        else
            return false;
    }
};

} // namespace orlev
