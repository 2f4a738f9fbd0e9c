/*
 * Steps the zoom factor by fixed factors between two limits and derives scroll ranges from it.
 * Each function passes the stored factor through usableZoom first.
 */
#include "window/ZoomSteps.h"

#include "core/Rounding.h"

#include <algorithm>
#include <cmath>

namespace orlev {

ZoomStep zoomInStep(double zoom)
{
    // Example: 5.0 × 1.25 = 6.25, not below 5.9, so the result is largest with hitLimit set.
    ZoomStep step{usableZoom(zoom) * Zoom::inFactor, false};
    if (!(step.zoom < Zoom::zoomInLimit)) {
        step.zoom = Zoom::largest;
        step.hitLimit = true;
    }
    return step;
}

ZoomStep zoomOutStep(double zoom)
{
    ZoomStep step{usableZoom(zoom) * Zoom::outFactor, false};
    if (!(step.zoom > Zoom::smallest)) {
        step.zoom = Zoom::smallest;
        step.hitLimit = true;
    }
    return step;
}

double usableZoom(double zoom)
{
    if (!std::isfinite(zoom) || zoom <= 0.0)
        return Zoom::actualSize;
    return zoom;
}

ScrollRange scrollRangeFor(int extent, int picturePixels, double zoom)
{
    // Example: 500 pixels at zoom 1.25 show 400 units; extent 1000 then gives maximum 1000 + 12 -
    // 400 = 612.
    const int visible = roundHalfAway(picturePixels / usableZoom(zoom));
    ScrollRange range;
    range.pageStep = visible;
    range.maximum = std::max(0, extent + scrollMargin - visible);
    return range;
}

} // namespace orlev
