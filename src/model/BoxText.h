#pragma once

#include <QString>

namespace orlev {

// Ends every line of a box text and separates the records of a cause tree's
// table text: the seven characters C, h, r, (, 2, 9, ) -- not a control
// character.
inline const QString BoxTextSeparator = QStringLiteral("Chr(29)");

// A box text as it is measured, drawn or copied: every separator becomes a
// line end.
QString boxTextToLines(const QString& boxText);

// Piece n (from 1) of `text` split at `separator`; empty when there are
// fewer pieces.
QString identifierField(const QString& text, const QString& separator, int n);
// Number of pieces of `text` split at `separator` (1 without a separator).
int identifierFieldCount(const QString& text, const QString& separator);
// A piece read as a decimal number; empty or non-numeric reads as 0.
int identifierNumber(const QString& piece);

// Text measuring for box sizing, in whole document units. The font is
// `family` at `size` document units, bold or plain. A line end at the very
// end of the text closes its last line and adds no empty line; heights
// are rounded up to whole units. A text however long measures within the
// range of sizes (ValueRanges::kSize), so what sizing stores from it fits
// an integer and reads back from a saved file as it was.
int measureTextHeight(const QString& text, const QString& family, int size, bool bold,
                      int wrapWidth);
double measureTextWidth(const QString& text, const QString& family, int size, bool bold);
// A measured size in whole units, moved into the range of sizes.
int measuredSize(double size);
// A box's side from its text's measured side and the margin around it,
// within the range of sizes.
int boxSide(int textSide, int margin);

// A box's text height as measureTextHeight gives it (bold), kept with the
// box together with what it was measured from: a pass that sizes every box
// of an analysis (a display setting changed) measures again only the boxes
// whose text, font or width changed. The text is known by two independent
// 64-bit hashes of it, so a changed text is never taken for the old one in
// practice; the rest is compared as it is.
class MeasuredHeight {
public:
    int of(const QString& text, const QString& family, int size, int wrapWidth);

private:
    bool known_ = false;
    size_t textHash1_ = 0;
    size_t textHash2_ = 0;
    QString family_;
    int size_ = 0;
    int wrapWidth_ = 0;
    int height_ = 0;
};

} // namespace orlev
