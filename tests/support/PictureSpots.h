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
// (-1, -1) when no pixel is accepted.
inline QPoint pictureSpot(HandelseFonster& window,
                          const std::function<bool(const QUORObjekt* hit, QPoint at)>& wanted)
{
    const PictureView& picture = *window.huvudbilden();
    const double zoom = window.document().DokumentParametrar.bildSkala();
    const QPoint origin(window.hScroll()->value(), window.vScroll()->value());
    for (int y = 1; y < picture.height(); ++y) {
        for (int x = 1; x < picture.width(); ++x) {
            const QPoint at = PictureGestures::documentPoint({x, y}, zoom, origin);
            if (wanted(window.pictureGestures()->InObjekt(at.x(), at.y()), at))
                return {x, y};
        }
    }
    return {-1, -1};
}

} // namespace orlev::test
