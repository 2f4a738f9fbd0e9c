/*
 * Estimates, without laying text out, the rectangle in document units that an event and everything
 * attached to it can paint, so that drawing far off the surface can be skipped.
 * PaintBoundsFinder::of grows a PaintBounds box by box over the event, its deviation boxes, its
 * barrier and label, its whole tree of causes and its free texts. mayShow tries the cheaper
 * box-only bounds first. The finder caches line heights per font between calls, so reusing one
 * finder saves measuring the same font again.
 */
#include "diagram/PaintBounds.h"

#include "core/TextMetrics.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace orlev {

namespace {

// How far an element's drawing reaches beyond its boxes: the barrier's
// arrow (25 units), the text inset (6), selection frames (6 units and
// their pen) and pens, in document units and in pixels.
constexpr double kReachUnits = 40;
// Added after scaling, so this part of the margin keeps its size at every zoom.
constexpr int kReachPixels = 8;

// Grows the bounds to cover the rectangle. Taking the min and max of x and x + w also handles
// negative widths and heights.
void include(PaintBounds& bounds, double x, double y, double w, double h)
{
    bounds.left = std::min({bounds.left, x, x + w});
    bounds.right = std::max({bounds.right, x, x + w});
    bounds.top = std::min({bounds.top, y, y + h});
    bounds.bottom = std::max({bounds.bottom, y, y + h});
}

} // namespace

bool PaintBounds::mayShow(int x, int y, double scale, const QSize& surface) const
{
    // Each edge is mapped to surface pixels as scale times its distance from the origin, with this
    // margin allowed. At scale 2 the margin is 40 * 2 + 8 = 88 pixels.
    const double reach = kReachUnits * scale + kReachPixels;
    return scale * (right - x) + reach >= 0 && scale * (left - x) - reach <= surface.width()
        && scale * (bottom - y) + reach >= 0 && scale * (top - y) - reach <= surface.height();
}

bool PaintBounds::mayShowBelow(int x, int y, double scale, const QSize& surface) const
{
    // With an infinite bottom only the top, left and right tests remain, so the answer is true
    // when the surface lies beside or below the boxes.
    PaintBounds unbounded = *this;
    unbounded.bottom = std::numeric_limits<double>::infinity();
    return unbounded.mayShow(x, y, scale, surface);
}

double PaintBoundsFinder::textReach(const QString& boxText, const QString& family, int size)
{
    if (boxText.isEmpty())
        return 0;
    // The key combines family and size. Heights are cached for the finder's lifetime.
    const QString key = family + QLatin1Char('/') + QString::number(size);
    auto found = lineHeights_.constFind(key);
    if (found == lineHeights_.constEnd()) {
        const double plain = TextMetrics::lineHeight(TextMetrics::documentFont(family, size, false));
        const double bold = TextMetrics::lineHeight(TextMetrics::documentFont(family, size, true));
        // The taller of the plain and bold line, so the reach holds for either weight.
        found = lineHeights_.insert(key, std::max(plain, bold));
    }
    // A size of 0 or less is measured at kFallbackFontSize.
    const int usedSize = size > 0 ? size : TextMetrics::kFallbackFontSize;
    // The 6-unit inset, one font size, and one line for each character plus one more. For example,
    // size 12, line height 15 and a 10-character text reach 6 + 12 + 11 * 15 = 183 units below the
    // box's top.
    return 6 + usedSize + (boxText.size() + 1) * found.value();
}

PaintBounds PaintBoundsFinder::of(const Handelse& event, bool withText)
{
    // Starts as a zero-size rectangle at the event's position, so include only ever grows it.
    PaintBounds bounds{double(event.Xpos), double(event.Ypos), double(event.Xpos), double(event.Ypos)};
    // The text reach is added as a rectangle from the box's top, as wide as the box.
    auto box = [&](int x, int y, int w, int h, const QString& text, const QString& family, int size) {
        include(bounds, x, y, w, h);
        if (withText)
            include(bounds, x, y, w, textReach(text, family, size));
    };
    // Texts are built only when withText is set; avoiding that work is the point of the box-only
    // pass.
    box(event.Xpos, event.Ypos, event.w, event.h, withText ? event.GetRutText() : QString(), event.rutFont,
        event.fontSize);
    if (const Avvikelse* d = event.Avvikelsen.get()) {
        for (int n : Avvikelse::kBoxes) {
            const BoxRect r = d->boxRect(n);
            const BoxAppearance& look = d->boxAppearance(n);
            box(r.x, r.y, r.w, r.h, withText ? d->boxText(n) : QString(), look.rutFont, look.fontSize);
        }
    }
    if (const Barriar* b = event.Barriaren.get()) {
        include(bounds, b->Xpos, b->Ypos, b->w, b->h);
        // The label is centred under the event, at most as wide as the event
        // (fixed width) or as its width limit, and starts under the bar.
        const double half = std::abs(b->GetLabelWidthLimit()) / 2.0 + 1;
        const double centre = event.Xpos + event.w / 2.0;
        // A negative bar height counts as zero, so the label then starts at the bar's top.
        const double labelTop = double(b->Ypos) + std::max(0, b->h);
        include(bounds, centre - half, labelTop, 2 * half,
                withText ? textReach(b->GetRutText(), b->rutFont, b->fontSize) : 0.0);
    }
    std::vector<const Orsak*> causes;
    for (const auto& cause : event.Orsaker)
        causes.push_back(cause.get());
    // An explicit stack instead of recursion: each popped cause pushes its subcauses, so causes at
    // any depth are covered. Visiting order does not affect the union.
    while (!causes.empty()) {
        const Orsak* c = causes.back();
        causes.pop_back();
        box(c->Xpos, c->Ypos, c->w, c->h, withText ? c->GetRutText() : QString(), c->rutFont, c->fontSize);
        for (const auto& sub : c->Orsaker)
            causes.push_back(sub.get());
    }
    for (const auto& t : event.Fritexter) {
        box(t->GetDocumentX(), t->GetDocumentY(), t->w, t->h, withText ? t->GetRutText() : QString(),
            t->rutFont, t->fontSize);
    }
    return bounds;
}

bool PaintBoundsFinder::mayShow(const Handelse& event, int x, int y, double scale, const QSize& surface)
{
    // The boxes alone first: most events far from the surface are ruled out
    // without building their texts.
    const PaintBounds boxes = of(event, false);
    // Text reaches only downwards from the boxes, so it can matter only when the surface lies
    // below them. In that case the full bounds, texts built, decide.
    if (!boxes.mayShow(x, y, scale, surface))
        return boxes.mayShowBelow(x, y, scale, surface) && of(event, true).mayShow(x, y, scale, surface);
    return true;
}

} // namespace orlev
