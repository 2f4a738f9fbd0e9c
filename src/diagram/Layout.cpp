#include "diagram/Layout.h"

#include "diagram/LayoutPrefetch.h"

#include "document/AnalysisDocument.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"

#include <algorithm>
#include <vector>

namespace orlev {

namespace {

// Gap left between an event's group and the previous event's group when the
// layout has to push the event right.
constexpr int kGroupGap = 6;

// The right edge of an event's group without its text boxes, which is
// GetMaxPointNoText().x(): the barrier counts with its bar alone there, so
// its label need not be measured.
int groupRightNoText(const Handelse& event)
{
    int right = event.Xpos + event.w;
    if (event.Avvikelsen)
        right = std::max(right, event.Avvikelsen->GetMaxPoint().x());
    if (event.Barriaren)
        right = std::max(right, event.Barriaren->Xpos + event.Barriaren->w);
    for (const auto& cause : event.Orsaker)
        right = std::max(right, cause->GetMaxPoint().x());
    return right;
}

// The event's barrier's label span, or an empty one without a barrier.
BarrierLabelSpan labelSpanOf(const Handelse& event)
{
    return event.Barriaren ? event.Barriaren->GetLabelSpan() : BarrierLabelSpan();
}

// Records the barrier's label rectangle where the event now stands: every
// barrier's, drawn or not, so the saved file, the undo states and the
// autosave file hold the same rectangles whatever the picture showed.
void recordLabel(Handelse& event, const BarrierLabelSpan& span)
{
    if (event.Barriaren)
        event.Barriaren->StoreLabelRect(span);
}

// Pushes `event` right until its group (text boxes left out) stands
// kGroupGap right of `right`, the previous event's group's right edge; a
// new row is never pushed.
void pushClearOf(int right, Handelse& event, const BarrierLabelSpan& span)
{
    if (event.rad != 0)
        return;
    const int left = event.GetMinPointNoText(span).x();
    if (left <= right)
        event.FlyttaMig(event.Xpos + right - left + kGroupGap, event.Ypos, true);
}

// The top-left corner the margins start from and, once given, the least
// corner of the groups seen so far, with each event's barrier label span
// measured on the way for the walk that moves the groups.
struct MarginCorner {
    int x;
    int y;
    std::vector<BarrierLabelSpan> spans;

    void include(QPoint p)
    {
        x = std::min(x, p.x());
        y = std::min(y, p.y());
    }
};

// One pass over the events, each placed from the one before it: the event,
// its causes in a row above it, each centred in a slot as wide as its own
// subtree, its deviation, barrier and text boxes, then the push. With
// `corner`, each group's top-left corner (text boxes included) goes into it
// once the group is final, while it is at hand.
void layOutOnce(AnalysisDocument& document, MarginCorner* corner)
{
    const DocumentSettings& settings = document.DokumentParametrar;
    const int distans = settings.distans();
    const int gridSize = settings.gridSize();
    int previousRight = 0;
    const LayoutPrefetch prefetch(document.Handelserna);
    const std::size_t count = document.Handelserna.size();
    for (std::size_t i = 0; i < count; ++i) {
        prefetch.ahead(i);
        Handelse& event = *document.Handelserna[i];
        event.PlaceraMig(distans);
        placeCausesAbove(event, event.Orsaker, gridSize);
        if (event.HarAvvikelse())
            event.Avvikelsen->PlaceraMig(gridSize);
        if (event.HarBarriar())
            event.Barriaren->PlaceraMig(gridSize);
        for (const auto& text : event.Fritexter)
            text->PlaceraMig(gridSize);
        // The label's size does not depend on where the groups stand.
        const BarrierLabelSpan span = labelSpanOf(event);
        if (i > 0)
            pushClearOf(previousRight, event, span);
        recordLabel(event, span);
        previousRight = groupRightNoText(event);
        if (corner) {
            corner->include(event.GetMinPoint(span));
            corner->spans.push_back(span);
        }
    }
}

bool hasSeveralRows(const AnalysisDocument& document)
{
    return std::any_of(document.Handelserna.begin() + (document.Handelserna.empty() ? 0 : 1),
                       document.Handelserna.end(), [](const auto& event) { return event->rad != 0; });
}

// The layout's passes; the last one fills `corner` when given.
void layOut(AnalysisDocument& document, MarginCorner* corner)
{
    // A new row finds its top from where its own events stand, which the
    // pass has only just decided (a cause added to it, a row above grown or
    // shrunk): a second pass puts every row where the first pass says it
    // belongs, so the picture does not move again at the next, unrelated
    // change. One row needs no second pass.
    if (hasSeveralRows(document))
        layOutOnce(document, nullptr);
    layOutOnce(document, corner);
}

MarginCorner marginStart(const AnalysisDocument& document)
{
    return {document.DokumentParametrar.distans(), document.DokumentParametrar.gridSize(), {}};
}

// Moves every group by the difference between the margins and `corner`,
// the least corner of all groups, and records the bottom-right corner.
void moveToMargins(AnalysisDocument& document, const MarginCorner& corner)
{
    const MarginCorner margins = marginStart(document);
    const int dx = margins.x - corner.x;
    const int dy = margins.y - corner.y;
    // Each event's group is moved and then measured while it is at hand: no
    // group's extent depends on another's position.
    const bool move = dx != 0 || dy != 0;
    int mx = corner.x;
    int my = corner.y;
    const auto& events = document.Handelserna;
    const LayoutPrefetch prefetch(events);
    for (std::size_t i = 0; i < events.size(); ++i) {
        prefetch.ahead(i);
        Handelse& event = *events[i];
        if (move)
            event.FlyttaMig(event.Xpos + dx, event.Ypos + dy, true);
        recordLabel(event, corner.spans[i]);
        const QPoint p = event.GetMaxPoint(corner.spans[i]);
        mx = std::max(mx, p.x());
        my = std::max(my, p.y());
    }
    document.ytterstaPunkten[0] = mx;
    document.ytterstaPunkten[1] = my;
}

} // namespace

void JusteraAllasPositioner(AnalysisDocument& document)
{
    layOut(document, nullptr);
}

void AnpassaPositionSetYtterstaPunkten(AnalysisDocument& document)
{
    MarginCorner corner = marginStart(document);
    const auto& events = document.Handelserna;
    const LayoutPrefetch prefetch(events);
    corner.spans.reserve(events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        prefetch.ahead(i);
        const Handelse& event = *events[i];
        corner.spans.push_back(labelSpanOf(event));
        corner.include(event.GetMinPoint(corner.spans.back()));
    }
    moveToMargins(document, corner);
}

void layOutWithinMargins(AnalysisDocument& document)
{
    MarginCorner corner = marginStart(document);
    corner.spans.reserve(document.Handelserna.size());
    layOut(document, &corner);
    moveToMargins(document, corner);
}

int CheckOrsaksnivaer(const AnalysisDocument& document)
{
    int deepest = 0;
    for (const auto& event : document.Handelserna) {
        for (const auto& cause : event->Orsaker)
            deepest = std::max(deepest, cause->GetOrsakerLevels());
    }
    return deepest;
}

} // namespace orlev
