#pragma once

#include <QSize>

class QPainter;

namespace orlev {

class AnalysisDocument;

// The one routine that draws the analysis diagram, for every surface: the
// picture view, printed pages, exported pictures and parts, and the
// clipboard copies. (x, y) is the document point shown at the surface's
// top-left pixel and `scale` the pixels per document unit. `surface` is the
// size of the area to fill in the painter's coordinates; an empty size takes
// the painter's device size.
//
// It draws the background, the page grid (when the document asks for it),
// the time-line arrows and then every event with its attachments. Events
// and arrows that lie wholly outside the surface are skipped: the picture is
// the same. Nothing in the document changes: barrier labels are drawn in the
// rectangles the layout recorded.
void RitaDennaYta(QPainter& g, const AnalysisDocument& document, int x, int y, double scale,
                  QSize surface = QSize());

} // namespace orlev
