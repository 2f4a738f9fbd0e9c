#pragma once

#include <algorithm>
#include <cmath>

namespace orlev {

// The ranges a document's numbers are kept within where they enter it:
// read from a file, typed by the user or taken from the settings. Far beyond
// any real analysis, they still leave the drawing and layout arithmetic
// (sums of positions, sizes and spacings, times a zoom of at most 6) well
// inside the integer range, so no value from outside can overflow it.
namespace ValueRanges {

struct Range {
    int low;
    int high;
};

// Positions of elements and of a barrier's label, in document units: room
// for a time line of tens of thousands of events.
inline constexpr Range kPosition{-10000000, 10000000};
// Widths, heights and the widest width of a box, in document units. The
// sign is kept: only the magnitude is limited.
inline constexpr Range kSize{-100000, 100000};
// The diameter of a box's rounded corners, in document units: no larger
// than a box can be.
inline constexpr Range kCorner = kSize;
// The spacing between events ("Distans") and the grid size, in document units.
inline constexpr Range kSpacing{-10000, 10000};
// Font sizes, in points.
inline constexpr Range kFontSize{-1000, 1000};
// Line widths (an element's frame, the main and other lines), in document units.
inline constexpr Range kLineWidth{-1000, 1000};

// `value` moved into `range`.
constexpr int clamp(long long value, Range range)
{
    return static_cast<int>(std::clamp<long long>(value, range.low, range.high));
}

// `value` moved into `range`; a value that is no number gives `fallback`.
inline double clamp(double value, Range range, double fallback)
{
    if (std::isnan(value))
        return fallback;
    return std::clamp(value, static_cast<double>(range.low), static_cast<double>(range.high));
}

} // namespace ValueRanges
} // namespace orlev
