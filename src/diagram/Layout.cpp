#include "diagram/Layout.h"

#include "diagram/LayoutPrefetch.h"

#include "core/Rounding.h"
#include "document/AnalysisDocument.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"

#include <algorithm>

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

// Pushes `event` right until its group (text boxes left out) stands
// kGroupGap right of `right`, the previous event's group's right edge; a
// new row is never pushed.
void pushClearOf(int right, Handelse& event)
{
    if (event.rad != 0)
        return;
    const int left = event.GetMinPointNoText().x();
    if (left <= right)
        event.FlyttaMig(event.Xpos + right - left + kGroupGap, event.Ypos, true);
}

// One pass over the events, each placed from the one before it: the event,
// its causes in a row above it, each centred in a slot as wide as its own
// subtree, its deviation, barrier and text boxes, then the push.
void layOutOnce(AnalysisDocument& document)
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
        if (i > 0)
            pushClearOf(previousRight, event);
        previousRight = groupRightNoText(event);
    }
}

bool hasSeveralRows(const AnalysisDocument& document)
{
    return std::any_of(document.Handelserna.begin() + (document.Handelserna.empty() ? 0 : 1),
                       document.Handelserna.end(), [](const auto& event) { return event->rad != 0; });
}

} // namespace

void JusteraAllasPositioner(AnalysisDocument& document)
{
    layOutOnce(document);
    // A new row finds its top from where its own events stand, which the
    // pass has only just decided (a cause added to it, a row above grown or
    // shrunk): a second pass puts every row where the first pass says it
    // belongs, so the picture does not move again at the next, unrelated
    // change. One row needs no second pass.
    if (hasSeveralRows(document))
        layOutOnce(document);
}

void AnpassaPositionSetYtterstaPunkten(AnalysisDocument& document)
{
    const DocumentSettings& settings = document.DokumentParametrar;
    const int left = settings.distans();
    const int top = settings.gridSize();
    int mx = left;
    int my = top;
    const auto& events = document.Handelserna;
    const LayoutPrefetch prefetch(events);
    for (std::size_t i = 0; i < events.size(); ++i) {
        prefetch.ahead(i);
        const QPoint p = events[i]->GetMinPoint();
        mx = std::min(mx, p.x());
        my = std::min(my, p.y());
    }
    const int dx = left - mx;
    const int dy = top - my;
    // Each event's group is moved and then measured while it is at hand: no
    // group's extent depends on another's position.
    const bool move = dx != 0 || dy != 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        prefetch.ahead(i);
        Handelse& event = *events[i];
        if (move)
            event.FlyttaMig(event.Xpos + dx, event.Ypos + dy, true);
        const QPoint p = event.GetMaxPoint();
        mx = std::max(mx, p.x());
        my = std::max(my, p.y());
    }
    document.ytterstaPunkten[0] = mx;
    document.ytterstaPunkten[1] = my;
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
