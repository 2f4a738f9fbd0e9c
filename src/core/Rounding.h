#pragma once

#include <cmath>

namespace orlev {

// The one rounding rule of the program: to the nearest integer, exact halves
// away from zero (2.5 -> 3, -2.5 -> -3). Every "Round" in layout, drawing and
// sizing goes through here so odd widths centre the same way everywhere.
inline int roundHalfAway(double value)
{
    return static_cast<int>(value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5));
}

// Plain conversion: drops the fraction toward zero.
inline int truncateTowardZero(double value)
{
    return static_cast<int>(value);
}

} // namespace orlev
