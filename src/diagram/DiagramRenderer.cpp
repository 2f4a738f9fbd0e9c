#include "diagram/DiagramRenderer.h"

#include "diagram/ArrowLine.h"
#include "core/Rounding.h"
#include "diagram/DisplaySettings.h"
#include "diagram/DrawingTools.h"
#include "diagram/PaintBounds.h"
#include "diagram/PageSetupText.h"
#include "document/AnalysisDocument.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orlev {

using namespace drawing;

namespace {

// Arrow styles of the arrow leading into an event.
constexpr int kNoArrow = 2;
constexpr int kDottedArrow = 1;

QSize surfaceOf(QPainter& g, QSize surface)
{
    if (surface.isValid() && !surface.isEmpty())
        return surface;
    const QPaintDevice* device = g.device();
    return device ? QSize(device->width(), device->height()) : QSize();
}

// Lines at document k x step for k = 1, 2, ... up to one step past
// `visibleEnd` (document units); lines left of `origin` are not visible and
// are skipped.
template <typename Draw>
void pageLines(std::int64_t step, std::int64_t origin, std::int64_t visibleEnd, Draw draw)
{
    if (step <= 0)
        return;
    std::int64_t k = std::max<std::int64_t>(1, origin / step);
    for (; (k - 1) * step <= visibleEnd; ++k)
        draw(k * step);
}

void drawPageGrid(QPainter& g, const AnalysisDocument& document, int x, int y, double scale,
                  const QSize& surface)
{
    const DocumentSettings& settings = document.DokumentParametrar;
    if (!settings.visaUtskriftsYta())
        return;
    const QString setup = settings.utskriftsInstallning();
    if (!PageSetupText::isStored(setup))
        return;
    const std::optional<QSize> page = PageSetupText::printableSize(setup);
    if (!page || page->width() <= 0 || page->height() <= 0)
        return;
    const QColor colour = highlightColour();
    pageLines(page->width(), x, std::int64_t(roundHalfAway(surface.width() / scale)) + x,
              [&](std::int64_t i) {
                  const int sx = mapPoint(static_cast<double>(i), x, scale);
                  line(g, sx, 0, sx, surface.height(), colour, 1);
              });
    pageLines(page->height(), y, std::int64_t(roundHalfAway(surface.height() / scale)) + y,
              [&](std::int64_t j) {
                  const int sy = mapPoint(static_cast<double>(j), y, scale);
                  line(g, 0, sy, surface.width(), sy, colour, 1);
              });
}

// The pen of the time-line arrows. The arrow geometry uses the pen width;
// the line is drawn as thick as the thicker of width and height.
struct ArrowPen {
    QColor colour;
    int width = 0;  // Round(scale x "huvudLinjeStorlek"), at least 1
    int height = 0; // Round(scale x "annanLinjeStorlek"), at least 1
};

// A line size in pixels at scale `s`: a positive size is never drawn thinner
// than one pixel, so arrows and connector lines stay visible when zoomed out.
int linePixels(float s, double size)
{
    const int pixels = roundHalfAway(s * static_cast<float>(size));
    return size > 0 ? std::max(pixels, 1) : pixels;
}

// The display settings one drawing uses, read when the drawing starts:
// nothing changes them while it runs.
struct DrawingSettings {
    ArrowPen pen;
    double distans = 0;
    DrawOptions shown;

    DrawingSettings(const DocumentSettings& settings, double scale)
    {
        const float s = static_cast<float>(scale);
        pen.colour = colourOf(settings.linjeColor());
        pen.width = linePixels(s, settings.huvudLinjeStorlek());
        pen.height = linePixels(s, settings.annanLinjeStorlek());
        distans = settings.real(SettingKey::Distans);
        shown = shownKinds(settings);
    }
};

bool segmentMayShow(int x1, int y1, int x2, int y2, int reach, const QSize& surface)
{
    return std::max(x1, x2) + reach >= 0 && std::min(x1, x2) - reach <= surface.width()
        && std::max(y1, y2) + reach >= 0 && std::min(y1, y2) - reach <= surface.height();
}

void arrowLine(QPainter& g, const ArrowPen& pen, int x1, int y1, int x2, int y2,
               const QSize& surface)
{
    const int thickness = std::max(pen.width, pen.height);
    if (thickness <= 0 || !segmentMayShow(x1, y1, x2, y2, 3 * std::abs(pen.width) + thickness, surface))
        return;
    QPen qpen(pen.colour);
    qpen.setWidth(thickness);
    qpen.setCapStyle(Qt::FlatCap);
    g.setPen(qpen);
    DrawArrowLine(g, x1, y1, x2, y2, 3 * pen.width);
}

void drawTimeLine(QPainter& g, const AnalysisDocument& document, const DrawingSettings& settings,
                  int x, int y, double scale, const QSize& surface)
{
    const ArrowPen& pen = settings.pen;
    const int P = pen.width;
    int style = kNoArrow;
    QPoint tail(0, 0);
    bool first = true;
    for (const auto& event : document.Handelserna) {
        if (!first)
            style = event->typ;
        first = false;
        const QPoint headDoc = event->GetPilSpetsPunkt();
        int hx = mapPoint(headDoc.x(), x, scale);
        const int hy = mapPoint(headDoc.y(), y, scale);
        const int startX = tail.x() - roundHalfAway(P / 2.0);
        if (style == kDottedArrow) {
            const int shortLength = mapLength(roundHalfAway(settings.distans / 3.0), scale);
            arrowLine(g, pen, startX, tail.y(), tail.x() + shortLength, tail.y(), surface);
            hx = mapPoint(event->Xpos, x, scale);
            const int b = hx - P;
            const int thickness = std::max(pen.width, pen.height);
            for (const auto& dash : {std::pair<double, double>{0, 2}, {6, 8}, {12, 14}}) {
                const int from = b - mapLength(dash.first, scale);
                const int to = b - mapLength(dash.second, scale);
                if (segmentMayShow(from, hy, to, hy, thickness, surface))
                    line(g, from, hy, to, hy, pen.colour, thickness);
            }
        } else if (style != kNoArrow) {
            arrowLine(g, pen, startX, tail.y(), hx - P, hy, surface);
        }
        const QPoint tailDoc = event->GetPilBakPunkt();
        tail = QPoint(mapPoint(tailDoc.x(), x, scale), mapPoint(tailDoc.y(), y, scale));
    }
}

// The events in their order, each with what it carries (Handelse::RitaMig):
// a later event's drawing covers an earlier one's. The picture's hit test
// (elementAtPoint) walks this order backwards.
void drawEvents(QPainter& g, const AnalysisDocument& document, const DrawingSettings& settings,
                int x, int y, double scale, const QSize& surface)
{
    PaintBoundsFinder bounds;
    for (const auto& event : document.Handelserna) {
        if (!bounds.mayShow(*event, x, y, scale, surface))
            continue;
        setConnectorPen(g, settings.pen.colour, settings.pen.height);
        event->RitaMig(g, x, y, scale, settings.shown);
    }
}

} // namespace

void RitaDennaYta(QPainter& g, const AnalysisDocument& document, int x, int y, double scale,
                  QSize surface)
{
    if (!g.isActive())
        return;
    surface = surfaceOf(g, surface);
    if (surface.isEmpty())
        return;
    g.fillRect(QRect(QPoint(0, 0), surface), colourOf(document.DokumentParametrar.bakgrundsColor()));
    // A scale of zero or less shows nothing but the background.
    if (!(scale > 0) || !std::isfinite(scale))
        return;
    drawPageGrid(g, document, x, y, scale, surface);
    const DrawingSettings settings(document.DokumentParametrar, scale);
    drawTimeLine(g, document, settings, x, y, scale, surface);
    drawEvents(g, document, settings, x, y, scale, surface);
}

} // namespace orlev
