#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include <cstdint>

class QPainter;

namespace orlev {
namespace drawing {

// The orange of drag previews and of a selected barrier's label frame.
constexpr std::uint32_t kPreviewColour = 0x00FFA020;

// A stored 32-bit colour as drawn: the top byte is not alpha.
QColor colourOf(std::uint32_t rgb);
// The system highlight colour of selection frames, drawn opaque.
QColor highlightColour();

// Document coordinate p seen from `origin` at `scale`, in device pixels.
int mapPoint(double p, double origin, double scale);
// A document length at `scale`, in device pixels.
int mapLength(double length, double scale);

// A document box (left, top, width, height) seen from the origin at `scale`:
// each corner coordinate and each length rounded on its own.
QRect mapBox(int x, int y, int w, int h, double originX, double originY, double scale);

// The element pens: a frame of Ceil(lineSize x scale) pixels, never negative.
int framePen(int lineSize, double scale);

// Rectangles in device pixels. A frame of pen width `pen` lies inside its
// rectangle, like a pen that hangs inside the shape; a pen of 0 or less draws
// nothing. `corner` is the diameter of the corner arcs (0: square corners).
void fillRect(QPainter& painter, int x, int y, int w, int h, const QColor& colour,
              int corner = 0);
void frameRect(QPainter& painter, int x, int y, int w, int h, const QColor& colour, int pen,
               int corner = 0);
// An element box: filled with `back`, framed with `frame` by a pen of
// `pen` pixels; `corner` as above.
void drawBox(QPainter& painter, const QRect& box, const QColor& back, const QColor& frame, int pen,
             int corner = 0);
// The selection frame around a box, enlarged by Round(6 x scale) on every
// side, in the system highlight colour with a pen of `pen` pixels.
void drawSelectionFrame(QPainter& painter, const QRect& box, double scale, int pen);

// A straight line with a pen of `pen` pixels (nothing when pen <= 0).
void line(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& colour, int pen);

// The pen left on the painter for connector lines: its colour and thickness
// are what an event or cause reads on entry to draw the lines to its parts.
struct ConnectorPen {
    QColor colour;
    int width = 0;
};
ConnectorPen connectorPen(const QPainter& painter);
void setConnectorPen(QPainter& painter, const QColor& colour, int width);

// Box text of an element drawn into its box at device position (x, y):
// left edge x + inset, first baseline y + Round(6 x scale + fontSize x scale),
// wrapped at `wrapWidth` document units. With `boldFirstLine` the part before
// the first separator is bold and the rest follows below it, plain.
// Pixel x of the lower end of the line from a cause's link point (x
// `linkX`) to its owner's top edge: straight down when the cause stands within
// 2 units of the owner's centre `ownerCentre`, else slanted to that centre.
int causeLineLowerX(int linkX, int ownerCentre, double originX, double scale);

struct BoxText {
    QString text;          // with the separator, as the element gives it
    QString fontFamily;
    int fontSize = 0;      // document units
    QColor colour;
    bool boldFirstLine = false;
};
void drawBoxText(QPainter& painter, const BoxText& boxText, int x, int y, double wrapWidth,
                 int inset, double scale);

} // namespace drawing
} // namespace orlev
