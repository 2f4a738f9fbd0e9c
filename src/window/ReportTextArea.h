#pragma once

#include "platform/GuardedTextArea.h"

#include <QTextEdit>

namespace orlev {

// The report window's text area. It pastes as the program's other text
// areas do, and keeps the break marks its text is shown with (BreakMarks)
// to itself: what is copied or dragged from it is the text without them,
// and what is typed beside a mark takes the text's format, not the mark's,
// so a zero-width space the user types stays in the text.
class ReportTextArea : public GuardedTextArea<QTextEdit> {
public:
    explicit ReportTextArea(QWidget* parent = nullptr);

protected:
    QMimeData* createMimeDataFromSelection() const override;
};

} // namespace orlev
