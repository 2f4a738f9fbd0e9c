/*
 * Paints the program's two logos in code with QPainter instead of loading image files. productLogo
 * and makerLogo each call their drawing function only on first use and keep the pixmap in a
 * function-local static, so every later call returns a reference to the same pixmap. The three
 * shared colours link the two pictures: kTimeLine outlines boxes and draws lines and text, while
 * the other two fill event and cause boxes.
 */
#include "resources/Logos.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace orlev {

namespace {

const QColor kTimeLine(0x2E, 0x4A, 0x7A);
const QColor kEventFill(0xF6, 0xB2, 0x3E);
const QColor kCauseFill(0x7F, 0xB8, 0xE0);

// A new QPixmap's contents are undefined, so it is filled with transparency; whatever a logo
// leaves unpainted, such as tile corners or space around the text, then shows the background
// behind it.
QPixmap transparentPixmap(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// Every box gets the same 1.5 outline and corner radius 3, so only the fill tells an event box
// from a cause box.
void drawRoundBox(QPainter& painter, const QRectF& box, const QColor& fill)
{
    painter.setPen(QPen(kTimeLine, 1.5));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 3, 3);
}

QPixmap drawProductLogo()
{
    QPixmap pixmap = transparentPixmap(70, 70);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);

    // Rounded tile with a soft gradient.
    QLinearGradient tile(0, 0, 0, 70);
    tile.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    tile.setColorAt(1, QColor(0xDD, 0xE6, 0xF2));
    painter.setPen(QPen(kTimeLine, 2));
    painter.setBrush(tile);
    // The tile is inset by 2 in the 70 x 70 pixmap so the 2-wide pen is not clipped at the edges.
    painter.drawRoundedRect(QRectF(2, 2, 66, 66), 12, 12);

    // Time line with an arrow head.
    painter.setPen(QPen(kTimeLine, 2.5, Qt::SolidLine, Qt::RoundCap));
    // The line stops at x 58 and the head spans 55 to 62, so the line's round cap is hidden under
    // the head.
    painter.drawLine(QPointF(8, 50), QPointF(58, 50));
    QPainterPath head;
    head.moveTo(62, 50);
    head.lineTo(55, 45.5);
    head.lineTo(55, 54.5);
    head.closeSubpath();
    painter.fillPath(head, kTimeLine);

    // Three events on the line, a cause tree above the middle one.
    drawRoundBox(painter, QRectF(7, 43, 12, 14), kEventFill);
    drawRoundBox(painter, QRectF(28, 43, 12, 14), kEventFill);
    drawRoundBox(painter, QRectF(49, 43, 10, 14), kEventFill);
    painter.setPen(QPen(kTimeLine, 1.5));
    // The trunk rises from the middle box's top (y 43) at x 34, the box's centre (28 + 6), and is
    // drawn in two pieces up to the bar at y 27.
    painter.drawLine(QPointF(34, 43), QPointF(34, 33));
    // The bar runs from 22 to 46, the centres of the two cause boxes (14 + 8 and 38 + 8).
    painter.drawLine(QPointF(22, 27), QPointF(46, 27));
    painter.drawLine(QPointF(34, 33), QPointF(34, 27));
    drawRoundBox(painter, QRectF(14, 13, 16, 12), kCauseFill);
    drawRoundBox(painter, QRectF(38, 13, 16, 12), kCauseFill);
    // Short drops join each cause box's bottom edge (13 + 12 = 25) to the bar at 27.
    painter.drawLine(QPointF(22, 25), QPointF(22, 27));
    painter.drawLine(QPointF(46, 25), QPointF(46, 27));
    return pixmap;
}

QPixmap drawMakerLogo()
{
    QPixmap pixmap = transparentPixmap(150, 42);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);

    // A small mark of three rising bars, then the name.
    const QColor bars[] = {kCauseFill, kEventFill, kTimeLine};
    for (int i = 0; i < 3; ++i) {
        // Bars are 12, 20 and 28 high and their tops sit at 36 − height, so all end at y 36. For i
        // = 2 the rectangle is (24, 8, 7, 28); a 9-step spacing with width 7 leaves 2 pixels
        // between bars.
        const qreal height = 12 + 8 * i;
        painter.setPen(Qt::NoPen);
        painter.setBrush(bars[i]);
        painter.drawRoundedRect(QRectF(6 + 9 * i, 36 - height, 7, height), 2, 2);
    }
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(20);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(kTimeLine);
    // The text area starts at x 40, past the last bar's right edge at 31, and the name is centred
    // vertically in the band from 4 to 38.
    painter.drawText(QRectF(40, 4, 108, 34), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("ORLEV"));
    return pixmap;
}

} // namespace

const QPixmap& productLogo()
{
    // A QPixmap cannot be made before the GUI application object exists, so the first call must
    // come after it is created.
    static const QPixmap logo = drawProductLogo();
    return logo;
}

const QPixmap& makerLogo()
{
    static const QPixmap logo = drawMakerLogo();
    return logo;
}

} // namespace orlev
