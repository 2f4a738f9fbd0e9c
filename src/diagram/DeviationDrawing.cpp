// A deviation's picture: box 1 (real outcome) and box 2 (expected outcome),
// each with its own fill, frame, font and selection frame. The lines from
// the event to the boxes belong to the event's drawing.
#include "model/Avvikelse.h"

#include "diagram/DrawingTools.h"

#include <QPainter>

namespace orlev {

using namespace drawing;

namespace {

// One box of a deviation: fill, frame and text in the box's own appearance;
// the first line is bold when it carries the identifier or the title.
void drawDeviationBox(QPainter& g, const QRect& box, const BoxAppearance& look, const QString& text,
                      bool boldFirstLine, int width, double s)
{
    drawBox(g, box, colourOf(look.backColor), colourOf(look.frameColor), framePen(look.lineSize, s));
    drawBoxText(g, {text, look.rutFont, look.fontSize, colourOf(look.textColor), boldFirstLine},
                box.x(), box.y(), width - QUORObjekt::kTextMargin, mapLength(6, s), s);
}

} // namespace

void Avvikelse::RitaMig(QPainter& g, double x0, double y0, double s, const DrawOptions& options) const
{
    const QRect box = mapBox(Xpos, Ypos, w, h, x0, y0, s);
    if (RitaForstaRutan()) {
        drawDeviationBox(g, box, boxAppearance(kRealOutcomeBox), GetRutText(),
                         GetRitas(0) || GetRitas(4), w, s);
    }
    // A selected box 1 that is not shown still gets its frame, so the
    // selection stays visible.
    if (markeratElement && !andraRutanMarkerad)
        drawSelectionFrame(g, box, s, mapLength(3, s));
    if (RitaAndraRutan())
        RitaMig2(g, x0, y0, s, options);
}

void Avvikelse::RitaMig2(QPainter& g, double x0, double y0, double s, const DrawOptions&) const
{
    const QRect box = mapBox(Xpos2, Ypos2, w2, h2, x0, y0, s);
    drawDeviationBox(g, box, boxAppearance(kExpectedOutcomeBox), GetRutText2(),
                     GetRitas(0) || GetRitas(1), w2, s);
    if (markeratElement && andraRutanMarkerad)
        drawSelectionFrame(g, box, s, mapLength(3, s));
}

} // namespace orlev
