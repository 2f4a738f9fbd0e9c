// A barrier's picture: an upright bar crossed by a horizontal arrow in one
// of three forms (functional, broken, lacking/potential), its label centred
// under the event, and its two selection frames.
#include "model/Barriar.h"
#include "model/Handelse.h"

#include "diagram/ArrowLine.h"
#include "core/Rounding.h"
#include "core/TextMetrics.h"
#include "diagram/DrawingTools.h"

#include <QPainter>

#include <algorithm>

namespace orlev {

using namespace drawing;

namespace {

// The selected label's frame: its pen, and how far outside the label it
// reaches (the pen and a gap for glyphs that overhang their advance).
constexpr int kLabelFramePen = 3;
constexpr int kLabelFrameReach = kLabelFramePen + 2;

struct BarGeometry {
    QRect bar;     // X, Y, W, H in pixels
    int pen = 0;   // Ceil(lineSize x scale)
    double reach = 0; // how far the arrow reaches beyond the bar: 25 x scale
    int head = 0;  // arrow head length
    QColor fill;
    QColor frame;
};

void arrow(QPainter& g, const BarGeometry& b, int x1, int x2, int y)
{
    if (b.pen <= 0)
        return;
    g.save();
    QPen pen(b.frame);
    pen.setWidth(b.pen);
    pen.setCapStyle(Qt::FlatCap);
    g.setPen(pen);
    DrawArrowLine(g, x1, y, x2, y, b.head);
    g.restore();
}

// Form 0: a filled bar, the arrow coming from the left and stopping one pen
// width before it.
void drawFunctional(QPainter& g, const BarGeometry& b)
{
    const QRect& r = b.bar;
    drawBox(g, QRect(r.x(), r.y(), r.width() + b.pen, r.height()), b.fill, b.frame, b.pen);
    const int y = r.y() + roundHalfAway(r.height() / 2.0);
    arrow(g, b, truncateTowardZero(r.x() - b.reach), r.x() - b.pen, y);
}

// Form 1: the bar cut in two by a gap with the arrow passing through it.
void drawBroken(QPainter& g, const BarGeometry& b, double scale)
{
    const QRect& r = b.bar;
    const int X = r.x(), Y = r.y(), W = r.width(), H = r.height();
    const int m = roundHalfAway(H / 2.0);
    const int e = mapLength(10, scale);
    const int halfPen = roundHalfAway(b.pen / 2.0);
    fillRect(g, X, Y, W, m - e + halfPen, b.fill);
    fillRect(g, X, Y + m + e + halfPen, W, m - e, b.fill);
    line(g, X, Y, X + W, Y, b.frame, b.pen);
    line(g, X, Y + H, X + W, Y + H, b.frame, b.pen);
    line(g, X, Y, X, Y + m - e, b.frame, b.pen);
    line(g, X + W, Y, X + W, Y + m - e, b.frame, b.pen);
    line(g, X, Y + H, X, Y + m + e, b.frame, b.pen);
    line(g, X + W, Y + H, X + W, Y + m + e, b.frame, b.pen);
    arrow(g, b, truncateTowardZero(X - b.reach), truncateTowardZero(X + W + b.reach),
          roundHalfAway(Y + H / 2.0));
}

// Any other form (lacking/potential): no fill, a dashed outline open in the
// middle where the arrow passes.
void drawLacking(QPainter& g, const BarGeometry& b)
{
    const QRect& r = b.bar;
    const int X = r.x(), Y = r.y(), W = r.width(), H = r.height();
    for (const int y : {Y, Y + H}) {
        line(g, X, y, roundHalfAway(X + 0.25 * W), y, b.frame, b.pen);
        line(g, roundHalfAway(X + 0.75 * W), y, X + W, y, b.frame, b.pen);
    }
    const int dashes[4][2] = {
        {Y, roundHalfAway(Y + 0.125 * H)},
        {roundHalfAway(Y + 0.25 * H), roundHalfAway(Y + 0.375 * H)},
        {roundHalfAway(Y + 0.625 * H), roundHalfAway(Y + 0.75 * H)},
        {roundHalfAway(Y + 0.875 * H), Y + H},
    };
    for (const int x : {X, X + W}) {
        for (const auto& dash : dashes)
            line(g, x, dash[0], x, dash[1], b.frame, b.pen);
    }
    arrow(g, b, truncateTowardZero(X - b.reach), truncateTowardZero(X + W + b.reach),
          roundHalfAway(Y + H / 2.0));
}

} // namespace

void Barriar::RitaMig(QPainter& g, double x0, double y0, double s, const DrawOptions&) const
{
    BarGeometry bar;
    bar.bar = mapBox(Xpos, Ypos, w, h, x0, y0, s);
    bar.pen = framePen(lineSize, s);
    bar.reach = 25 * s;
    bar.head = mapLength(3 * lineSize, s);
    bar.fill = colourOf(backColor);
    bar.frame = colourOf(frameColor);
    switch (typ) {
    case 0:
        drawFunctional(g, bar);
        break;
    case 1:
        drawBroken(g, bar, s);
        break;
    default:
        drawLacking(g, bar);
        break;
    }

    const Handelse* owner = event();
    const QRect& r = bar.bar;
    const int d = mapLength(6, s);
    if (!owner) {
        // Without its event the label has nowhere to stand: the bar alone.
        if (markeratElement)
            drawSelectionFrame(g, r, s, mapLength(3, s));
        return;
    }

    // The label, centred under the event and as wide as the layout recorded
    // it, so every drawing puts it in the same place.
    const QRect eventBox = mapBox(owner->Xpos, owner->Ypos, owner->w, owner->h, x0, y0, s);
    const int labelWidth = truncateTowardZero(textensYtaW * s);
    const int labelX = eventBox.x() + roundHalfAway(eventBox.width() / 2.0) - roundHalfAway(labelWidth / 2.0);
    // Wrapped exactly as the label's recorded height was measured.
    drawBoxText(g, {GetRutText(), rutFont, fontSize, colourOf(textColor), false}, labelX,
                r.y() + r.height(), GetLabelWrapWidth(), 0, s);

    if (!markeratElement)
        return;
    // The label's frame stands clear outside its text, and the selection
    // frame clear outside the bar and the label's frame.
    const QRect label = mapBox(textensYtaX, textensYtaY, textensYtaW, textensYtaH, x0, y0, s);
    QRect selected = r;
    QRect labelFrame;
    if (!label.isEmpty()) {
        labelFrame = label.adjusted(-kLabelFrameReach, -kLabelFrameReach, kLabelFrameReach,
                                    kLabelFrameReach);
        selected = selected.united(labelFrame);
    }
    if (fastVidd) {
        selected.setLeft(std::min(selected.left(), eventBox.left()));
        selected.setRight(std::max(selected.right(), eventBox.right()));
    }
    frameRect(g, selected.x() - d, selected.y() - d, selected.width() + 2 * d,
              selected.height() + 2 * d, highlightColour(), mapLength(3, s));
    if (!labelFrame.isNull())
        frameRect(g, labelFrame.x(), labelFrame.y(), labelFrame.width(), labelFrame.height(),
                  colourOf(kPreviewColour), kLabelFramePen);
}

} // namespace orlev
