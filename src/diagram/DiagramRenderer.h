#pragma once

#include <QRect>
#include <QSize>

class QPainter;

namespace orlev {

class AnalysisDocument;
class Handelse;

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
// the same. Nothing in the document changes except each drawn barrier's
// recorded label rectangle.
void RitaDennaYta(QPainter& g, const AnalysisDocument& document, int x, int y, double scale,
                  QSize surface = QSize());

namespace diagram {

// Left, top and right edges (document units) of everything an event draws
// with its attachments, found without measuring text: the bottom is not
// bounded because text that does not fit its box runs on below it.
struct PaintBounds {
    int left = 0;
    int top = 0;
    int right = 0;
};
PaintBounds eventPaintBounds(const Handelse& event);

// True when an event with these bounds can show on a surface of `surface`
// pixels at origin (x, y) and `scale`.
bool boundsMayShow(const PaintBounds& bounds, int x, int y, double scale, const QSize& surface);

} // namespace diagram
} // namespace orlev
