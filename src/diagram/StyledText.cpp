#include "diagram/StyledText.h"

#include "diagram/BreakMarks.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace orlev {

namespace {

using Run = StyledText::Run;

// The bold runs as they style the text: cut to the text, in text order,
// runs that touch or overlap joined into one.
QList<Run> boldStretches(const StyledText& styled)
{
    const qint64 end = styled.text.size();
    QList<Run> runs;
    runs.reserve(styled.boldRuns.size());
    for (const Run& run : styled.boldRuns) {
        const qint64 from = std::clamp<qint64>(run.start, 0, end);
        const qint64 to = std::clamp<qint64>(qint64(run.start) + std::max(run.length, 0), from, end);
        if (to > from)
            runs.append({static_cast<int>(from), static_cast<int>(to - from)});
    }
    std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.start < b.start; });
    QList<Run> joined;
    for (const Run& run : runs) {
        if (!joined.isEmpty() && run.start <= joined.last().start + joined.last().length) {
            Run& last = joined.last();
            last.length = std::max(last.length, run.start + run.length - last.start);
        } else {
            joined.append(run);
        }
    }
    return joined;
}

} // namespace

void StyledText::applyTo(QTextDocument& document, LongRuns longRuns) const
{
    // The report's text is where the document's undo history starts.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);

    // The same formats the bold runs, then the font and size over the whole
    // text, would give, but each stretch inserted once with its own format
    // inside one edit: the document changes (and a view lays it out) once,
    // however many runs there are.
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (QTextCharFormat* format : {&bold, &plain}) {
        if (!fontFamily.isEmpty())
            format->setFontFamilies(QStringList{fontFamily});
        if (pointSize > 0)
            format->setFontPointSize(pointSize);
    }

    QTextCursor cursor(&document);
    const QList<BreakMarks::Stretch> marked =
        longRuns == LongRuns::WithBreakMarks ? BreakMarks::longStretchesIn(text) : QList<BreakMarks::Stretch>();
    auto stretch = marked.cbegin();
    // The text from `from` to `to` in `format`, the parts in long runs with
    // marks. The calls come in text order, as the long runs do.
    const auto insert = [&](qsizetype from, qsizetype to, const QTextCharFormat& format) {
        while (from < to) {
            while (stretch != marked.cend() && stretch->start + stretch->length <= from)
                ++stretch;
            const qsizetype plainEnd = stretch == marked.cend() ? to : std::clamp(stretch->start, from, to);
            if (plainEnd > from)
                cursor.insertText(text.mid(from, plainEnd - from), format);
            from = plainEnd;
            if (from < to) {
                const qsizetype end = std::min(to, stretch->start + stretch->length);
                BreakMarks::insertMarked(cursor, QStringView(text).mid(from, end - from), format);
                from = end;
            }
        }
    };
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    int at = 0;
    for (const Run& run : boldStretches(*this)) {
        if (run.start > at)
            insert(at, run.start, plain);
        insert(run.start, run.start + run.length, bold);
        at = run.start + run.length;
    }
    if (at < text.size())
        insert(at, text.size(), plain);
    cursor.endEditBlock();

    document.setUndoRedoEnabled(undo);
    document.setModified(false);
}

} // namespace orlev
