/*
 * Turns document coordinates into device pixels at a zoom and draws the diagram's primitives with
 * a QPainter: filled and framed boxes, selection frames, lines and wrapped box text. A frame
 * always lies inside its rectangle, and drawBox fills before it frames. Every drawing function
 * saves and restores the painter's state, so the caller's pen and brush survive. The exceptions
 * are setConnectorPen, which is there to leave a pen set, and drawBoxText, which changes only the
 * pen and puts it back by hand.
 */
#include "diagram/DrawingTools.h"

#include "core/Rounding.h"
#include "core/TextMetrics.h"
#include "core/ValueRanges.h"
#include "model/BoxText.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <cmath>
#include <cstdlib>

namespace orlev {
namespace drawing {

namespace {

// No box is taller than the largest size: the lines of its text below that
// never show, and are neither laid out nor drawn.
constexpr double kTallest = ValueRanges::kSize.high;

// Miter joins and square caps make the corners of a frame meet fully instead of leaving notches.
QPen solidPen(const QColor& colour, int width)
{
    QPen pen(colour);
    pen.setWidth(width);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

} // namespace

QColor colourOf(std::uint32_t rgb)
{
    // The top byte is cleared before the conversion, so the colour comes out opaque whatever that
    // byte held.
    return QColor(QRgb(rgb & 0xFFFFFFu));
}

QColor highlightColour()
{
    QColor colour = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    colour.setAlpha(255);
    return colour;
}

int mapPoint(double p, double origin, double scale)
{
    // Shifts first and then scales: p 13, origin 10 and scale 2 give 6.
    return roundHalfAway(scale * (p - origin));
}

int mapLength(double length, double scale)
{
    return roundHalfAway(scale * length);
}

QRect mapBox(int x, int y, int w, int h, double originX, double originY, double scale)
{
    return QRect(mapPoint(x, originX, scale), mapPoint(y, originY, scale), mapLength(w, scale),
                 mapLength(h, scale));
}

int framePen(int lineSize, double scale)
{
    // The width is rounded up, so a lineSize of 1 at scale 0.4 still draws 1 pixel. A product of
    // zero or less gives 0, which draws nothing.
    const double pen = std::ceil(static_cast<double>(lineSize) * scale);
    return pen > 0 ? static_cast<int>(pen) : 0;
}

void fillRect(QPainter& painter, int x, int y, int w, int h, const QColor& colour, int corner)
{
    // An empty or inverted box is skipped rather than passed on to Qt.
    if (w <= 0 || h <= 0)
        return;
    if (corner <= 0) {
        painter.fillRect(QRect(x, y, w, h), colour);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // `corner` is a diameter, so the arc radius is half of it.
    painter.drawRoundedRect(QRectF(x, y, w, h), corner / 2.0, corner / 2.0);
    painter.restore();
}

void frameRect(QPainter& painter, int x, int y, int w, int h, const QColor& colour, int pen,
               int corner)
{
    if (pen <= 0 || w <= 0 || h <= 0)
        return;
    // A frame thicker than half the box fills it.
    if (2 * pen >= w || 2 * pen >= h) {
        fillRect(painter, x, y, w, h, colour, corner);
        return;
    }
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(solidPen(colour, pen));
    // A Qt pen straddles its path. Insetting the path by half the pen keeps the stroke inside the
    // box: x 10, w 20 and pen 4 give a path from 12 to 28, and a stroke covering 10 to 30.
    const double half = pen / 2.0;
    const QRectF inner(x + half, y + half, w - pen, h - pen);
    if (corner <= 0) {
        painter.drawRect(inner);
    } else {
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The radius shrinks by half the pen so the stroke's outer edge follows an arc of radius
        // corner/2. It never goes below 0.
        const double radius = std::max(0.0, corner / 2.0 - half);
        painter.drawRoundedRect(inner, radius, radius);
    }
    painter.restore();
}

void drawBox(QPainter& painter, const QRect& box, const QColor& back, const QColor& frame, int pen,
             int corner)
{
    fillRect(painter, box.x(), box.y(), box.width(), box.height(), back, corner);
    frameRect(painter, box.x(), box.y(), box.width(), box.height(), frame, pen, corner);
}

void drawSelectionFrame(QPainter& painter, const QRect& box, double scale, int pen)
{
    // The frame stands 6 document units outside the box on every side.
    const int d = mapLength(6, scale);
    frameRect(painter, box.x() - d, box.y() - d, box.width() + 2 * d, box.height() + 2 * d,
              highlightColour(), pen);
}

void line(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& colour, int pen)
{
    if (pen <= 0)
        return;
    painter.save();
    QPen linePen = solidPen(colour, pen);
    // Flat caps end the line exactly at its endpoints, where the square caps of solidPen would
    // overshoot by half the pen.
    linePen.setCapStyle(Qt::FlatCap);
    painter.setPen(linePen);
    // A line of zero length is drawn as a point.
    if (x1 == x2 && y1 == y2)
        painter.drawPoint(x1, y1);
    else
        painter.drawLine(x1, y1, x2, y2);
    painter.restore();
}

ConnectorPen connectorPen(const QPainter& painter)
{
    const QPen& pen = painter.pen();
    ConnectorPen result;
    result.colour = pen.color();
    // A NoPen pen reads as width 0, the same mapping setConnectorPen applies, so a read and a
    // later set give back the same pen.
    result.width = pen.style() == Qt::NoPen ? 0 : pen.width();
    return result;
}

void setConnectorPen(QPainter& painter, const QColor& colour, int width)
{
    if (width <= 0) {
        painter.setPen(Qt::NoPen);
        return;
    }
    painter.setPen(solidPen(colour, width));
}

int causeLineLowerX(int linkX, int ownerCentre, double originX, double scale)
{
    // A link point within 2 units of the centre gives a vertical line: link 100 and centre 101 map
    // x 100.
    return mapPoint(std::abs(ownerCentre - linkX) < 2 ? linkX : ownerCentre, originX, scale);
}

void drawBoxText(QPainter& painter, const BoxText& boxText, int x, int y, double wrapWidth,
                 int inset, double scale)
{
    // Empty text, or a scale of zero or less, draws nothing.
    if (boxText.text.isEmpty() || scale <= 0)
        return;
    const QPen savedPen = painter.pen();
    painter.setPen(boxText.colour);
    const int fontSize = boxText.fontSize > 0 ? boxText.fontSize : TextMetrics::kFallbackFontSize;
    // At scale 1 with fontSize 10, the first baseline is y + 16.
    const int baseline = y + roundHalfAway(6.0 * scale + fontSize * scale);
    const double left = x + inset;
    const QFont plain = TextMetrics::documentFont(boxText.fontFamily, fontSize, false);
    // The metrics helper draws from a line's top: the first baseline lies one ascent lower.
    auto topFor = [&](const QFont& font, double base) {
        return base - TextMetrics::ascent(font) * scale;
    };

    if (!boxText.boldFirstLine) {
        TextMetrics::drawText(painter, boxTextToLines(boxText.text), plain, left,
                              topFor(plain, baseline), wrapWidth, scale, kTallest);
        painter.setPen(savedPen);
        return;
    }
    // The text splits at the first separator. Without one, all of it is the bold first line.
    const int cut = boxText.text.indexOf(BoxTextSeparator);
    const QString first = cut < 0 ? boxText.text : boxText.text.left(cut);
    const QString rest = cut < 0 ? QString() : boxText.text.mid(cut + BoxTextSeparator.size());
    const QFont bold = TextMetrics::documentFont(boxText.fontFamily, fontSize, true);
    // An empty first line still takes its line, as it did when the box was measured.
    TextMetrics::drawText(painter, first, bold, left, topFor(bold, baseline), wrapWidth, scale,
                          kTallest);
    // The plain rest starts one scaled bold block lower, whatever height the wrapped first line
    // took.
    const double firstHeight = TextMetrics::textHeight(first, bold, wrapWidth, kTallest) * scale;
    if (!rest.isEmpty())
        TextMetrics::drawText(painter, boxTextToLines(rest), plain, left,
                              topFor(plain, baseline + firstHeight), wrapWidth, scale, kTallest);
    painter.setPen(savedPen);
}

} // namespace drawing
} // namespace orlev
