/*
 * Computes the rectangle of each content-area control for a view mode from the area's size and the
 * two handle positions, plus which controls are shown. Every rectangle goes through box, which
 * turns a negative width or height into zero, so a tiny area gives empty rectangles instead of
 * inverted ones. The other two functions give the handle positions that are passed in as e and n.
 */
#include "window/ViewGeometry.h"

#include "core/Rounding.h"

#include <algorithm>

namespace orlev {

namespace {

QRect box(int left, int top, int width, int height)
{
    return QRect(left, top, std::max(0, width), std::max(0, height));
}

} // namespace

ViewLayout computeViewLayout(ViewMode mode, bool tableAlone, QSize area, int e, int n)
{
    using namespace ViewMeasures;
    const int W = area.width();
    const int H = area.height();
    const int bar = scrollBarThickness;
    ViewLayout layout;

    switch (mode) {
    case ViewMode::SideBySide: {
        // Example: W 800, H 600, e 300: picture at x 306, width 800 - 306 - 26 = 468, height 584;
        // the vertical bar sits at x 784, leaving a 10-pixel gap after the picture.
        const int pictureLeft = e + handleThickness;
        const int pictureWidth = W - pictureLeft - splitPictureInset;
        layout.table = box(0, 0, e, H);
        layout.eastWestHandle = box(e, 0, handleThickness, H - bar);
        layout.picture = box(pictureLeft, 0, pictureWidth, H - bar);
        layout.hScroll = box(pictureLeft, H - bar, pictureWidth, bar);
        layout.vScroll = box(W - bar, 0, bar, H - bar);
        layout.tableVisible = layout.pictureVisible = layout.eastWestVisible = true;
        break;
    }
    case ViewMode::AboveUnder: {
        const int pictureTop = n + handleThickness;
        const int pictureHeight = H - pictureTop - splitPictureInset;
        layout.table = box(0, 0, W, n);
        layout.northSouthHandle = box(0, n, W - bar, handleThickness);
        layout.picture = box(0, pictureTop, W - bar, pictureHeight);
        layout.hScroll = box(0, H - bar, W - bar, bar);
        layout.vScroll = box(W - bar, pictureTop, bar, pictureHeight);
        layout.tableVisible = layout.pictureVisible = layout.northSouthVisible = true;
        break;
    }
    // Both table and picture get rectangles; only tableAlone decides which one is shown. The
    // picture leaves room for the scroll bars, and the table fills the whole area.
    case ViewMode::Single:
    default:
        layout.table = box(0, 0, W, H);
        layout.picture = box(0, 0, W - bar, H - bar);
        layout.hScroll = box(0, H - bar, W - bar, bar);
        layout.vScroll = box(W - bar, 0, bar, H - bar);
        layout.tableVisible = tableAlone;
        layout.pictureVisible = !tableAlone;
        break;
    }
    return layout;
}

int clampHandleToPointer(int pointer, int extent)
{
    using ViewMeasures::handleMargin;
    // Example with extent 1000: pointer 50 gives 150, pointer 900 gives 850. With an extent under
    // 300, the outer max wins and the result is 150.
    return std::max(handleMargin, std::min(pointer, extent - handleMargin));
}

int initialHandlePosition(int extent)
{
    // Example: extent 801 gives 400.5, rounded to 401, less 10 gives 391.
    return roundHalfAway(extent / 2.0) - 10;
}

} // namespace orlev
