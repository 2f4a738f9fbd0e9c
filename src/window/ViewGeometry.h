#pragma once

#include <QRect>
#include <QSize>

namespace orlev {

// The three ways a document window arranges its table and picture.
enum class ViewMode {
    Single = 1,     // the table or the picture alone
    SideBySide = 2, // table left, picture right, parted by the east-west handle
    AboveUnder = 3, // table above, picture below, parted by the north-south handle
};

// Fixed measures of the arrangement, in pixels of the window's content area.
namespace ViewMeasures {
constexpr int handleThickness = 6;
constexpr int scrollBarThickness = 16;
// In the split modes the picture ends this far short of the right (side by
// side) or bottom (above-under) edge, leaving a gap before the scroll bar.
constexpr int splitPictureInset = 26;
// A handle never comes closer than this to the content area's edges.
constexpr int handleMargin = 150;
} // namespace ViewMeasures

// Where every control of the content area goes, and which are shown.
struct ViewLayout {
    QRect table;
    QRect eastWestHandle;
    QRect northSouthHandle;
    QRect picture;
    QRect hScroll;
    QRect vScroll;
    bool tableVisible = false;
    bool pictureVisible = false; // the picture and both of its scroll bars
    bool eastWestVisible = false;
    bool northSouthVisible = false;
};

// The arrangement for `mode` in a content area of `area`, with the east-west
// handle's left edge at `eastWest` and the north-south handle's top edge at
// `northSouth`. `tableAlone` chooses between table and picture in the single
// view; the split modes always show both. Sizes never go below zero.
ViewLayout computeViewLayout(ViewMode mode, bool tableAlone, QSize area, int eastWest, int northSouth);

// Where a handle settles when dragged to `pointer` (the pointer's x for the
// east-west handle, y for the north-south one, in content coordinates) along
// an extent of `extent` pixels: within handleMargin of both ends.
int clampHandleToPointer(int pointer, int extent);

// The starting position of a handle along an extent: the middle less 10.
int initialHandlePosition(int extent);

} // namespace orlev
