// A cause's picture: its sub-cause trees with their lines, then its own box.
#include "model/Orsak.h"

#include "core/Rounding.h"
#include "diagram/DrawingTools.h"

#include <QPainter>

namespace orlev {

using namespace drawing;

// A cause draws the lines from its sub-causes down to itself and the
// sub-causes' trees before its own rounded box, so its box covers the lines'
// lower ends.
void Orsak::RitaMig(QPainter& g, double x0, double y0, double s, const DrawOptions& options) const
{
    const ConnectorPen connector = connectorPen(g);
    const QRect box = mapBox(Xpos, Ypos, w, h, x0, y0, s);

    if (HarOrsaker()) {
        const int centre = roundHalfAway(Xpos + w / 2.0);
        for (const auto& sub : Orsaker) {
            const QPoint link = sub->GetLinkPunkt();
            const int upperY = mapPoint(link.y(), y0, s) - roundHalfAway(connector.width / 2.0);
            line(g, mapPoint(link.x(), x0, s), upperY, causeLineLowerX(link.x(), centre, x0, s),
                 box.y(), connector.colour, connector.width);
            setConnectorPen(g, connector.colour, connector.width);
            sub->RitaMig(g, x0, y0, s, options);
        }
    }

    drawBox(g, box, colourOf(backColor), colourOf(frameColor), framePen(lineSize, s),
            mapLength(hornRundning, s));
    drawBoxText(g, {GetRutText(), rutFont, fontSize, colourOf(textColor), false}, box.x(), box.y(),
                w - kTextMargin, mapLength(6, s), s);
    if (markeratElement)
        drawSelectionFrame(g, box, s, mapLength(3, s));
}

} // namespace orlev
