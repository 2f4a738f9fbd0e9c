#pragma once

#include "diagram/PictureView.h"
#include "document/AnalysisDocument.h"
#include "editing/PictureGestures.h"
#include "window/HandelseFonster.h"

#include <QPoint>
#include <QScrollBar>

#include <functional>

namespace orlev::test {

// The first pixel of the window's picture, row by row, whose document point
// (at the zoom and scroll origin the window shows) `wanted` accepts together
// with the element the picture's own hit test finds there (nullptr: none);
// (-1, -1) when no pixel is accepted. Every `step`-th pixel of every
// `step`-th row is tried: a coarse step finds a box at a fraction of the
// hit tests, a grip a few pixels wide needs a step of 1.
inline QPoint pictureSpot(HandelseFonster& window,
                          const std::function<bool(const QUORObjekt* hit, QPoint at)>& wanted,
                          int step = 1)
{
    const PictureView& picture = *window.huvudbilden();
    const double zoom = window.document().DokumentParametrar.bildSkala();
    const QPoint origin(window.hScroll()->value(), window.vScroll()->value());
    for (int y = 1; y < picture.height(); y += step) {
        for (int x = 1; x < picture.width(); x += step) {
            const QPoint at = PictureGestures::documentPoint({x, y}, zoom, origin);
            if (wanted(window.pictureGestures()->InObjekt(at.x(), at.y()), at))
                return {x, y};
        }
    }
    return {-1, -1};
}

} // namespace orlev::test
