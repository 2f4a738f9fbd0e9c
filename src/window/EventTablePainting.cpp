/*
 * Paints the background of one event-table cell: a fill chosen by whether the row index is even or
 * odd, then rules drawn in coordinates local to the cell.
 */
#include "window/EventTablePainting.h"

#include "diagram/DrawingTools.h"

#include <QColor>
#include <QPainter>
#include <QRect>

namespace orlev::EventTablePainting {

using drawing::colourOf;

bool isEventRow(const QString& identifierCell)
{
    return !identifierCell.contains(QLatin1Char('-'))
        && !identifierCell.startsWith(QLatin1Char('T'));
}

void fillCell(QPainter& painter, const QRect& rect, int row, const Colours& colours)
{
    painter.fillRect(rect, colourOf(row % 2 == 0 ? colours.light : kOddRowColour));
}

void drawRules(QPainter& painter, const QRect& rect, bool eventRow, const Colours& colours)
{
    painter.save();
    // Moving the origin to the cell's corner lets the rules use offsets within the cell, and the
    // save/restore pair gives the caller back its own transform and pen.
    painter.translate(rect.topLeft());
    const int w = rect.width();
    const int h = rect.height();
    painter.setPen(QPen(colourOf(colours.dark), 0));
    painter.drawLine(w - 1, 0, w - 1, h);
    if (eventRow) {
        // Lines at y 0 and y 2 leave one pixel between them, which forms the double rule.
        painter.drawLine(0, 0, w - 1, 0);
        painter.drawLine(0, 2, w - 1, 2);
    }
    painter.restore();
}

} // namespace orlev::EventTablePainting
