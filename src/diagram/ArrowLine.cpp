#include "diagram/ArrowLine.h"

#include "core/Rounding.h"

#include <QPainter>

#include <cmath>

namespace orlev {

ArrowHead arrowHeadPoints(int x1, int y1, int x2, int y2, int headLength)
{
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    ArrowHead head;
    if (dx == 0 && dy == 0)
        return head;

    // The quotient is infinite for a vertical line, which gives +-pi/2 as the
    // direction; the sign then points the strokes back up the line.
    const double angle = std::atan(static_cast<double>(dy) / static_cast<double>(dx));
    const double sign = dx < 0 ? 1.0 : -1.0;
    constexpr double quarterPi = 0.7853981633974483;
    const double strokeAngles[2] = {angle + quarterPi, angle - quarterPi};
    for (int i = 0; i < 2; ++i) {
        head.ends[i] = QPoint(roundHalfAway(x2 + sign * headLength * std::cos(strokeAngles[i])),
                              roundHalfAway(y2 + sign * headLength * std::sin(strokeAngles[i])));
    }
    head.valid = true;
    return head;
}

void DrawArrowLine(QPainter& g, int x1, int y1, int x2, int y2, int headLength)
{
    g.drawLine(x1, y1, x2, y2);
    const ArrowHead head = arrowHeadPoints(x1, y1, x2, y2, headLength);
    if (!head.valid)
        return;
    for (const QPoint& end : head.ends)
        g.drawLine(QPoint(x2, y2), end);
}

} // namespace orlev
