#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QPainter;

namespace orlev {

// Measuring and drawing text in document units. A font size is a pixel size
// at zoom 1, whatever the screen's DPI, and the same line breaking is used to
// measure and to draw, so a box sized from these numbers fits the drawn text.
namespace TextMetrics {

// Size used when a font size is zero, negative or missing.
constexpr int kFallbackFontSize = 12;

// The font `family` at `size` document units (pixels at zoom 1).
QFont documentFont(const QString& family, int size, bool bold = false);

// Width of `text` on one line (line ends are not wrapped: the widest line counts).
double textWidth(const QString& text, const QFont& font);
// Height of `text` wrapped at `wrapWidth` (no wrapping when wrapWidth <= 0):
// the number of lines times the line height.
double textHeight(const QString& text, const QFont& font, double wrapWidth);
// The lines `text` is broken into at `wrapWidth` (none when <= 0): each
// paragraph's lines in order, an empty paragraph as an empty line. Measuring
// counts these lines and drawing draws them. A run too long for one line
// breaks where the width is full, at any character if it holds no word break.
QStringList wrappedLines(const QString& text, const QFont& font, double wrapWidth);
// Height of one line of the font.
double lineHeight(const QFont& font);
// Ascent of the font (distance from a line's top to its baseline).
double ascent(const QFont& font);

// Draws `text` wrapped at `wrapWidth` (document units; none when <= 0) with
// its first line's top at `topLeft` (device coordinates), scaled by `scale`.
// The painter's pen gives the colour. Lines outside the painter's clip and
// device are skipped. Results of measuring and wrapping are kept while the
// text, font and width stay the same, so repainting a long text is cheap.
// On output that keeps a text layer (a PDF, a printer) the letters a font
// would join into a ligature are drawn one by one, so the text can be
// searched and copied, and each line stays within the width it was measured
// to; other output is drawn exactly as measured.
void drawText(QPainter& painter, const QString& text, const QFont& font,
              double left, double top, double wrapWidth, double scale);

} // namespace TextMetrics
} // namespace orlev
