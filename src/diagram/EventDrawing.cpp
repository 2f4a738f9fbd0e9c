// The event's picture: the lines to its causes and deviation boxes, those
// elements, the event box with its text and selection frame, then its
// barrier and text boxes. What is drawn later covers what was drawn before;
// the hit test (Handelse::elementAt) takes them in the reverse order.
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"

#include "core/Rounding.h"
#include "diagram/DrawingTools.h"

#include <QPainter>

namespace orlev {

using namespace drawing;

void Handelse::RitaMig(QPainter& g, double x0, double y0, double s, const DrawOptions& options) const
{
    // The connector pen the caller left on the painter: colour C, height P.
    const ConnectorPen connector = connectorPen(g);
    const QRect box = mapBox(Xpos, Ypos, w, h, x0, y0, s);

    if (options.visaOrsaker && HarOrsaker()) {
        const int centre = roundHalfAway(Xpos + w / 2.0);
        for (const auto& cause : Orsaker) {
            const QPoint link = cause->GetLinkPunkt();
            const int upperY = roundHalfAway(mapPoint(link.y(), y0, s) - connector.width / 2.0);
            line(g, mapPoint(link.x(), x0, s), upperY, causeLineLowerX(link.x(), centre, x0, s),
                 box.y(), connector.colour, connector.width);
            setConnectorPen(g, connector.colour, connector.width);
            cause->RitaMig(g, x0, y0, s, options);
        }
    }
    setConnectorPen(g, connector.colour, connector.width);

    if (options.visaAvvikelse && HarAvvikelse()) {
        const int pen = connector.width;
        const int bottom = box.y() + box.height() - pen;
        const Avvikelse& deviation = *Avvikelsen;
        if (deviation.RitaForstaRutan()) {
            const QPoint link = deviation.GetLinkPunkt();
            line(g, mapPoint(link.x(), x0, s), mapPoint(link.y(), y0, s),
                 truncateTowardZero(box.x() + box.width() / 2.0 - pen), bottom, connector.colour, pen);
        }
        if (deviation.RitaAndraRutan()) {
            const QPoint link = deviation.GetLinkPunkt2();
            line(g, mapPoint(link.x(), x0, s), mapPoint(link.y(), y0, s),
                 truncateTowardZero(box.x() + box.width() / 2.0), bottom, connector.colour, pen);
        }
        deviation.RitaMig(g, x0, y0, s, options);
    }

    const int corner = mapLength(hornRundning, s);
    drawBox(g, box, colourOf(backColor), colourOf(frameColor), framePen(lineSize, s), corner);
    drawBoxText(g, {GetRutText(), rutFont, fontSize, colourOf(textColor), GetRitas(0) || GetRitas(1)},
                box.x(), box.y(), w - kTextMargin, mapLength(6, s), s);
    if (markeratElement)
        drawSelectionFrame(g, box, s, mapLength(4, s));

    if (options.visaBarriar && HarBarriar())
        Barriaren->RitaMig(g, x0, y0, s, options);
    if (options.visaTextrutor && HarFritexter()) {
        for (const auto& text : Fritexter)
            text->RitaMig(g, x0, y0, s, options);
    }
}

} // namespace orlev
