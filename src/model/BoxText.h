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
// are rounded up to whole units.
int measureTextHeight(const QString& text, const QString& family, int size, bool bold,
                      int wrapWidth);
double measureTextWidth(const QString& text, const QString& family, int size, bool bold);

} // namespace orlev
