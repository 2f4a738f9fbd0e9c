#pragma once

class QPainter;

namespace orlev {

class AnalysisDocument;
class QUORObjekt;

// The picture's drag state, written by the mouse handling of the picture and
// read when the picture paints. Positions are picture pixels.
struct DragState {
    bool isDragging = false;       // from the first drag event of a press until release
    bool isChangingWidth = false;  // the press hit the selected element's right-edge grip
    bool isChangingHeight = false; // the press hit its bottom-edge grip
    int firstX = 0;                // where the button went down
    int firstY = 0;
    int mPosX = 0;                 // the latest drag position
    int mPosY = 0;
};

// The orange preview drawn over the diagram while a drag is under way: the
// outline the selected element would get from a resize, or, for an event
// or a text box being moved, its moved outline together with the event it
// would be dropped on (and, for a text box, its own event). (originX,
// originY) is the document point at the picture's top-left corner; the zoom
// is the document's "bildSkala". With `shiftHeld` a moved outline snaps its
// centre to the "gridSize" grid. Draws nothing unless state.isDragging.
void drawDragPreview(QPainter& g, AnalysisDocument& document, const DragState& state, int originX,
                     int originY, bool shiftHeld);

// A coordinate moved so that the middle of a box of `size` lies on a
// multiple of `grid` (a size of 0 snaps the coordinate itself). A grid of 0
// or less snaps nothing: the coordinate comes back as it is.
int gridSnapped(int position, int size, int grid);

} // namespace orlev
