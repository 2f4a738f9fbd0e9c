#pragma once

#include <QList>
#include <QString>

class QTextDocument;

namespace orlev {

// Plain text with bold runs and one font and size over the whole text: the
// form of the running-text report. Positions and lengths count UTF-16
// characters, line ends ("\n") included.
struct StyledText {
    struct Run {
        int start = 0;
        int length = 0;
        bool operator==(const Run& o) const { return start == o.start && length == o.length; }
    };

    QString text;
    QList<Run> boldRuns;          // in the order they were set; may touch or overlap
    QString fontFamily;           // empty: the reader's default
    double pointSize = 0;         // 0: the reader's default

    // How a text view is given the long runs without a break opportunity.
    enum class LongRuns { AsTheyAre, WithBreakMarks };

    // Replaces the contents of `document` with this text and its styles, in
    // one edit that leaves the document unmodified and with no undo history.
    // With break marks, the long runs hold marks (BreakMarks) for a view to
    // lay them out quickly.
    void applyTo(QTextDocument& document, LongRuns longRuns = LongRuns::AsTheyAre) const;
};

} // namespace orlev
