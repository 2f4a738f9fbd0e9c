#pragma once

#include <QList>
#include <QStringView>

class QTextCharFormat;
class QTextCursor;
class QTextDocument;

namespace orlev {

// Break marks: zero-width spaces put into a text only while a text view
// shows it, so that a long run without a break opportunity (a pasted token,
// a link, an encoded blob) is laid out a line at a time. Qt looks from each
// line's start to the next break opportunity before it breaks a line
// anywhere, which costs the square of such a run's length; a mark after
// every few characters of a long run bounds that look to a line and a few
// characters, and the run still wraps at the view's width.
//
// A long run is shown in its format with the mark property added, marks
// and all, so it stays one piece of the text (many small pieces would cost
// the layout as much again); a zero-width space of the text's own is shown
// in the plain format. A zero-width space in the marked format is a mark,
// so taking the marks out gives back exactly the text that was shown.
namespace BreakMarks {

// The mark's character.
constexpr char16_t kMark = 0x200B;

// A part of a text: `length` characters from `start`.
struct Stretch {
    qsizetype start = 0;
    qsizetype length = 0;
};

// The stretches of `text` between two break opportunities that are too long
// to be shown without marks (more than 256 characters), in text order.
// Ordinary text has none.
QList<Stretch> longStretchesIn(QStringView text);

// Inserts `text`, a part of a long stretch, at `cursor` in `format` with the
// mark property, and a mark after every eighth character (grapheme).
void insertMarked(QTextCursor& cursor, QStringView text, const QTextCharFormat& format);

// `format` without the mark property: what text typed beside a mark takes.
QTextCharFormat unmarked(QTextCharFormat format);
bool isMarkFormat(const QTextCharFormat& format);

// Whether any mark lies in `document`, or in the selection of `cursor`.
bool anyIn(const QTextDocument& document);
bool anyIn(const QTextCursor& cursor);
// Takes every mark out of `document` and gives the long runs their own
// format again (without undo steps): the text and formats as they were
// before the marks were put in.
void removeFrom(QTextDocument& document);

} // namespace BreakMarks
} // namespace orlev
