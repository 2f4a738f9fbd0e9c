/*
 * Builds the standard painter: fitAndMeasure runs AnpassaPositionSetYtterstaPunkten on the
 * document, and draw passes all its arguments straight to RitaDennaYta.
 */
#include "diagram/DiagramPainter.h"

#include "diagram/DiagramRenderer.h"
#include "diagram/Layout.h"

namespace orlev {

DiagramPainter DiagramPainter::standard()
{
    DiagramPainter painter;
    painter.fitAndMeasure = [](AnalysisDocument& document) { AnpassaPositionSetYtterstaPunkten(document); };
    painter.draw = [](QPainter& g, const AnalysisDocument& document, int x, int y, double scale, QSize surface) {
        RitaDennaYta(g, document, x, y, scale, surface);
    };
    return painter;
}

} // namespace orlev
