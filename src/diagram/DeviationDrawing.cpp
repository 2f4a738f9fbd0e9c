// A deviation's picture: box 1 (real outcome) and box 2 (expected outcome),
// each with its own fill, frame, font and selection frame. The lines from
// the event to the boxes belong to the event's drawing.
#include "model/Avvikelse.h"

#include "diagram/DrawingTools.h"

#include <QPainter>

namespace orlev {

using namespace drawing;

void Avvikelse::RitaMig(QPainter& g, double x0, double y0, double s, const DrawOptions& options)
{
    const QRect box = mapBox(Xpos, Ypos, w, h, x0, y0, s);
    if (RitaForstaRutan()) {
        drawBox(g, box, colourOf(backColor), colourOf(frameColor), framePen(lineSize, s));
        drawBoxText(g, {GetRutText(), rutFont, fontSize, colourOf(textColor), GetRitas(0) || GetRitas(4)},
                    box.x(), box.y(), w - kTextMargin, mapLength(6, s), s);
    }
    // A selected box 1 that is not shown still gets its frame, so the
    // selection stays visible.
    if (markeratElement && !andraRutanMarkerad)
        drawSelectionFrame(g, box, s, mapLength(3, s));
    if (RitaAndraRutan())
        RitaMig2(g, x0, y0, s, options);
}

void Avvikelse::RitaMig2(QPainter& g, double x0, double y0, double s, const DrawOptions&)
{
    const QRect box = mapBox(Xpos2, Ypos2, w2, h2, x0, y0, s);
    drawBox(g, box, colourOf(backColor2), colourOf(frameColor2), framePen(lineSize2, s));
    drawBoxText(g, {GetRutText2(), rutFont2, fontSize2, colourOf(textColor2), GetRitas(0) || GetRitas(1)},
                box.x(), box.y(), w2 - kTextMargin, mapLength(6, s), s);
    if (markeratElement && andraRutanMarkerad)
        drawSelectionFrame(g, box, s, mapLength(3, s));
}

} // namespace orlev
