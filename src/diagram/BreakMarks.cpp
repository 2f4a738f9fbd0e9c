#include "diagram/BreakMarks.h"

#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>

namespace orlev {
namespace BreakMarks {

namespace {

// A stretch this long costs Qt a few lines' worth of looking ahead, so it
// keeps exactly the line breaks it had; longer ones get marks.
constexpr qsizetype kLongestUnmarked = 256;
// A mark after this many characters: a line broken at a mark ends at most
// that many characters short of the view's width, and the text grows by
// one character in that many only where it is one long run.
constexpr int kMarkEvery = 8;
constexpr int kMarkProperty = QTextFormat::UserProperty + 0x200B;

// The spaces at which the layout breaks a line whatever follows: every
// space but the no-break ones. A text holds a long stretch without a break
// opportunity only where it holds a long run without such a space.
bool isBreakingSpace(QChar character)
{
    return character.isSpace() && character.decompositionTag() != QChar::NoBreak;
}

// The long stretches of `run` (the part of a text at `offset` without a
// breaking space).
void addLongStretches(QStringView run, qsizetype offset, QList<Stretch>& stretches)
{
    QTextBoundaryFinder opportunities(QTextBoundaryFinder::Line, run);
    qsizetype start = 0;
    for (qsizetype end = opportunities.toNextBoundary(); end > 0; end = opportunities.toNextBoundary()) {
        if (end - start > kLongestUnmarked)
            stretches.append({offset + start, end - start});
        start = end;
    }
}

QTextCharFormat markFormat(QTextCharFormat format)
{
    format.setProperty(kMarkProperty, true);
    return format;
}

// A piece of a long run between marks: in the marked format, but for the
// text's own zero-width spaces, which must not read as marks.
void insertPiece(QTextCursor& cursor, QStringView piece, const QTextCharFormat& format,
                 const QTextCharFormat& marked)
{
    for (qsizetype own = piece.indexOf(QChar(kMark)); own >= 0; own = piece.indexOf(QChar(kMark))) {
        if (own > 0)
            cursor.insertText(piece.left(own).toString(), marked);
        cursor.insertText(QString(QChar(kMark)), format);
        piece = piece.mid(own + 1);
    }
    if (!piece.isEmpty())
        cursor.insertText(piece.toString(), marked);
}

struct Fragment {
    int position = 0;
    QString text;
    QTextCharFormat format;
};

// The fragments of `document` in the marked format that overlap [from, to),
// in document order, until `found` returns false.
template <typename Found>
void forEachMarkedFragment(const QTextDocument& document, int from, int to, Found found)
{
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.position() >= to
                || fragment.position() + fragment.length() <= from || !isMarkFormat(fragment.charFormat()))
                continue;
            if (!found(fragment))
                return;
        }
    }
}

// Whether a mark lies in [from, to) of `document`.
bool anyBetween(const QTextDocument& document, int from, int to)
{
    bool any = false;
    forEachMarkedFragment(document, from, to, [&](const QTextFragment& fragment) {
        const QString text = fragment.text();
        for (int i = std::max(0, from - fragment.position()); i < text.size() && fragment.position() + i < to; ++i) {
            if (text.at(i) == QChar(kMark)) {
                any = true;
                break;
            }
        }
        return !any;
    });
    return any;
}

} // namespace

QList<Stretch> longStretchesIn(QStringView text)
{
    QList<Stretch> stretches;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isBreakingSpace(text.at(i)))
            continue;
        if (i - runStart > kLongestUnmarked)
            addLongStretches(text.mid(runStart, i - runStart), runStart, stretches);
        runStart = i + 1;
    }
    return stretches;
}

void insertMarked(QTextCursor& cursor, QStringView text, const QTextCharFormat& format)
{
    const QTextCharFormat marked = markFormat(format);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype from = 0;
    int counted = 0;
    for (qsizetype at = characters.toNextBoundary(); at > 0 && at < text.size(); at = characters.toNextBoundary()) {
        if (++counted % kMarkEvery != 0)
            continue;
        insertPiece(cursor, text.mid(from, at - from), format, marked);
        cursor.insertText(QString(QChar(kMark)), marked);
        from = at;
    }
    insertPiece(cursor, text.mid(from), format, marked);
}

QTextCharFormat unmarked(QTextCharFormat format)
{
    format.clearProperty(kMarkProperty);
    return format;
}

bool isMarkFormat(const QTextCharFormat& format)
{
    return format.boolProperty(kMarkProperty);
}

bool anyIn(const QTextDocument& document)
{
    return anyBetween(document, 0, document.characterCount());
}

bool anyIn(const QTextCursor& cursor)
{
    return cursor.document() && cursor.hasSelection()
           && anyBetween(*cursor.document(), cursor.selectionStart(), cursor.selectionEnd());
}

void removeFrom(QTextDocument& document)
{
    QList<Fragment> fragments;
    forEachMarkedFragment(document, 0, document.characterCount(), [&](const QTextFragment& fragment) {
        fragments.append({fragment.position(), fragment.text(), fragment.charFormat()});
        return true;
    });
    if (fragments.isEmpty())
        return;
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    // Each marked piece is replaced as a whole by its text without marks,
    // last first, so the positions still to be worked on stay where they
    // were.
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    std::for_each(fragments.crbegin(), fragments.crend(), [&](const Fragment& fragment) {
        cursor.setPosition(fragment.position);
        cursor.setPosition(fragment.position + static_cast<int>(fragment.text.size()), QTextCursor::KeepAnchor);
        cursor.insertText(QString(fragment.text).remove(QChar(kMark)), unmarked(fragment.format));
    });
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
}

} // namespace BreakMarks
} // namespace orlev
