#pragma once

#include <QString>
#include <QtGlobal>

class QPainter;
class QRect;

namespace orlev {

// How the event table paints the background of one cell: striped rows, a
// rule along every cell's right edge and a double rule across the top of
// every event row. Used for the cells of the rows and for the empty row
// places below the last row.
namespace EventTablePainting {

// The height of every table row.
constexpr int kRowHeight = 25;
// Odd rows are white.
constexpr quint32 kOddRowColour = 0x00FFFFFF;

struct Colours {
    quint32 light = 0; // fills the even rows ("tabellRandLight")
    quint32 dark = 0;  // draws the rules ("tabellRandDark")
};

// True for the identifier cell of an event row: it holds no "-" and does
// not start with "T".
bool isEventRow(const QString& identifierCell);

// Fills the cell at `rect` with the stripe of row `row`: the light colour on
// even rows, white on odd ones. The selected row is not filled, so the
// table's selection highlight shows.
void fillCell(QPainter& painter, const QRect& rect, int row, const Colours& colours);
// Draws the rule along the cell's right edge and, for an event row, the
// double rule across its top.
void drawRules(QPainter& painter, const QRect& rect, bool eventRow, const Colours& colours);

} // namespace EventTablePainting
} // namespace orlev
