#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <limits>

class QPainter;

namespace orlev {

// Measuring and drawing text in document units. A font size is a pixel size
// at zoom 1, whatever the screen's DPI, and the same line breaking is used to
// measure and to draw, so a box sized from these numbers fits the drawn text.
namespace TextMetrics {

// Size used when a font size is zero, negative or missing.
constexpr int kFallbackFontSize = 12;

// No bound on the height of a text that is measured or drawn.
constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// The font `family` at `size` document units (pixels at zoom 1).
QFont documentFont(const QString& family, int size, bool bold = false);

// Width of `text` on one line (line ends are not wrapped: the widest line
// counts). A line wider than any box (ValueRanges::kSize) is measured only
// until it is: its width is then some width beyond that.
double textWidth(const QString& text, const QFont& font);
// Height of `text` wrapped at `wrapWidth` (no wrapping when wrapWidth <= 0):
// the number of lines times the line height. With a `mostHeight` (document
// units), lines are counted only until they reach below it: a text taller
// than a box can be then costs what the box could show, whatever its length,
// and measures as some height beyond `mostHeight`.
double textHeight(const QString& text, const QFont& font, double wrapWidth,
                  double mostHeight = kUnbounded);
// The lines `text` is broken into at `wrapWidth` (none when <= 0): each
// paragraph's lines in order, an empty paragraph as an empty line. Measuring
// counts these lines and drawing draws them. A run too long for one line
// breaks where the width is full, at any character if it holds no word break.
QStringList wrappedLines(const QString& text, const QFont& font, double wrapWidth);
// The start of `text` that a line `width` wide (device pixels) can show in
// any font: a character is taken as at least a quarter of a pixel wide. A
// long text is shortened to it before a view lays it out on one line (and
// elides it), which would otherwise shape all of it.
QString partThatCanShow(const QString& text, double width);
// Height of one line of the font.
double lineHeight(const QFont& font);
// Ascent of the font (distance from a line's top to its baseline).
double ascent(const QFont& font);

// Draws `text` wrapped at `wrapWidth` (document units; none when <= 0) with
// its first line's top at `topLeft` (device coordinates), scaled by `scale`.
// Lines below `mostHeight` (document units under the first line's top) are
// neither laid out nor drawn; with the same bound, drawing lays out the
// lines that measuring counted.
// The painter's pen gives the colour. Lines outside the painter's clip and
// device are skipped. Results of measuring and wrapping are kept while the
// text, font and width stay the same, so repainting a long text is cheap.
// On output that keeps a text layer (a PDF, a printer) the letters a font
// would join into a ligature are drawn one by one, so the text can be
// searched and copied, and each line stays within the width it was measured
// to; other output is drawn exactly as measured.
void drawText(QPainter& painter, const QString& text, const QFont& font,
              double left, double top, double wrapWidth, double scale,
              double mostHeight = kUnbounded);

// For tests: the characters measuring and drawing have handed to the text
// shaper so far, on every thread together. A text longer than a box can
// show adds about what the box can show, not its whole length.
qint64 charactersShapedForTesting();

} // namespace TextMetrics
} // namespace orlev
