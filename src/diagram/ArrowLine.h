#pragma once

#include <QPoint>

#include <array>

class QPainter;

namespace orlev {

// The end points of the two strokes of an arrow head at (x2, y2) on the line
// from (x1, y1): each runs back from the tip towards the start, 45 degrees off
// the line and `headLength` long, the one at +45 degrees first. Coordinates
// are rounded to the nearest integer, halves away from zero. A line of zero
// length has no direction and gives no head (an empty result's `valid` is false).
struct ArrowHead {
    bool valid = false;
    std::array<QPoint, 2> ends;
};
ArrowHead arrowHeadPoints(int x1, int y1, int x2, int y2, int headLength);

// Draws the line from (x1, y1) to (x2, y2) and the two-stroke arrow head at
// (x2, y2) with the painter's current pen. Changes no painter state.
void DrawArrowLine(QPainter& g, int x1, int y1, int x2, int y2, int headLength);

} // namespace orlev
