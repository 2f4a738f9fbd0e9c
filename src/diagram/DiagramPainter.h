#pragma once

#include <QSize>

#include <functional>

class QPainter;

namespace orlev {

class AnalysisDocument;

// How the output commands lay the diagram out and draw it: through the one
// renderer, as the screen does. Tests wrap the standard steps to watch what
// is drawn.
struct DiagramPainter {
    // Brings the diagram inside its margins and records its extent
    // (AnalysisDocument::ytterstaPunkten).
    std::function<void(AnalysisDocument&)> fitAndMeasure;
    // Fills `surface` (the area to cover, in the painter's coordinates) with
    // the background and draws the diagram with document point (x, y) at the
    // top-left corner, at `scale`.
    std::function<void(QPainter&, const AnalysisDocument&, int x, int y, double scale, QSize surface)> draw;

    static DiagramPainter standard();
};

} // namespace orlev
