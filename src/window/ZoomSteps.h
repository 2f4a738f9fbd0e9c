#pragma once

#include <QSize>

namespace orlev {

// The picture's zoom factor: picture pixels per document unit.
namespace Zoom {
constexpr double actualSize = 1.25;
constexpr double smallest = 0.512;
constexpr double largest = 5.96046447753906;
// Zooming in stops once the factor reaches this, then sits at `largest`.
constexpr double zoomInLimit = 5.9;
constexpr double inFactor = 1.25;
constexpr double outFactor = 0.8;
} // namespace Zoom

// The result of one zoom step: the new factor, and whether a limit was hit
// (the caller then sounds the beep).
struct ZoomStep {
    double zoom = Zoom::actualSize;
    bool hitLimit = false;
};

ZoomStep zoomInStep(double zoom);
ZoomStep zoomOutStep(double zoom);

// A zoom factor as stored in the document's settings. A value that is no
// finite number above zero (only a hand-edited file can hold one) counts as
// actual size, so nothing ever divides by it.
double usableZoom(double zoom);

// Scroll bar range for one direction, in document units.
struct ScrollRange {
    int maximum = 0;
    int pageStep = 0;
};

// The range that brings `extent` (the diagram's far edge) plus the 12-unit
// margin to the picture's far edge, for a picture `picturePixels` long at `zoom`.
ScrollRange scrollRangeFor(int extent, int picturePixels, double zoom);

// The right and bottom margin added to the diagram's extent before scrolling.
constexpr int scrollMargin = 12;

} // namespace orlev
