// A text box's picture: plain text at its event's corner plus its own
// offset, without fill or frame; a selected one shows an outline exactly on
// its rectangle, under the text.
#include "model/Fritext.h"

#include "diagram/DrawingTools.h"

#include <QPainter>

namespace orlev {

using namespace drawing;

void Fritext::RitaMig(QPainter& g, double x0, double y0, double s, const DrawOptions&) const
{
    const QRect box = mapBox(GetDocumentX(), GetDocumentY(), w, h, x0, y0, s);
    if (markeratElement)
        frameRect(g, box.x(), box.y(), box.width(), box.height(), highlightColour(), mapLength(3, s));
    drawBoxText(g, {GetRutText(), rutFont, fontSize, colourOf(textColor), false}, box.x(), box.y(), w,
                0, s);
}

} // namespace orlev
