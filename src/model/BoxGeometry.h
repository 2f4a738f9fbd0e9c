#pragma once

#include "model/QUORObjekt.h"

namespace orlev {

// True when low <= value <= high: both ends of a range belong to it, as
// every edge of a box does in hit and grip tests.
inline bool inRange(int value, int low, int high)
{
    return low <= value && value <= high;
}

// One element box (left, top, width, height) in document units, with the
// hit test and the three resize grips every kind applies to its boxes.
struct BoxRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    int right() const { return x + w; }
    int bottom() const { return y + h; }

    bool contains(int px, int py) const
    {
        return inRange(px, x, right()) && inRange(py, y, bottom());
    }
    // The band `kGripDepth` deep inside the right edge.
    bool widthGrip(int px, int py) const
    {
        return inRange(px, right() - QUORObjekt::kGripDepth, right()) && inRange(py, y, bottom());
    }
    // The band `kGripDepth` deep inside the bottom edge.
    bool heightGrip(int px, int py) const
    {
        return inRange(px, x, right()) && inRange(py, bottom() - QUORObjekt::kGripDepth, bottom());
    }
    // Where the two bands meet.
    bool cornerGrip(int px, int py) const { return widthGrip(px, py) && heightGrip(px, py); }
};

} // namespace orlev
