#include "diagram/Layout.h"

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

// The event's top-level causes in one row above it, centred on the event,
// each in a slot as wide as its own subtree.
void placeCauses(Handelse& event, int gridSize)
{
    const int rowWidth = event.GetBredasteVidd();
    const int rowLeft = roundHalfAway(event.Xpos + event.w / 2.0 - rowWidth / 2.0);
    int offset = 0;
    for (const auto& cause : event.Orsaker) {
        const int slot = cause->GetBredasteVidd();
        cause->Xpos = truncateTowardZero(rowLeft + offset + (slot - cause->w) / 2.0);
        cause->Ypos = event.Ypos - cause->h - gridSize;
        offset += slot + Handelse::kCauseGap;
        cause->PlaceraMig(gridSize);
    }
}

// Pushes `event` right until its group (text boxes left out) stands
// kGroupGap right of the previous event's group; a new row is never pushed.
void pushClearOf(const Handelse& previous, Handelse& event)
{
    if (event.rad != 0)
        return;
    const int right = previous.GetMaxPointNoText().x();
    const int left = event.GetMinPointNoText().x();
    if (left <= right)
        event.FlyttaMig(event.Xpos + right - left + kGroupGap, event.Ypos, true);
}

// One pass over the events, each placed from the one before it.
void layOutOnce(AnalysisDocument& document)
{
    const std::size_t count = document.Handelserna.size();
    for (std::size_t i = 0; i < count; ++i) {
        Handelse& event = *document.Handelserna[i];
        const DocumentSettings& settings = document.DokumentParametrar;
        event.PlaceraMig(settings.distans());
        const int gridSize = settings.gridSize();
        if (event.HarOrsaker())
            placeCauses(event, gridSize);
        if (event.HarAvvikelse())
            event.Avvikelsen->PlaceraMig(gridSize);
        if (event.HarBarriar())
            event.Barriaren->PlaceraMig(gridSize);
        for (const auto& text : event.Fritexter)
            text->PlaceraMig(gridSize);
        if (i > 0)
            pushClearOf(*document.Handelserna[i - 1], event);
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
    for (const auto& event : document.Handelserna) {
        const QPoint p = event->GetMinPoint();
        mx = std::min(mx, p.x());
        my = std::min(my, p.y());
    }
    const int dx = left - mx;
    const int dy = top - my;
    if (dx != 0 || dy != 0) {
        for (const auto& event : document.Handelserna)
            event->FlyttaMig(event->Xpos + dx, event->Ypos + dy, true);
    }
    for (const auto& event : document.Handelserna) {
        const QPoint p = event->GetMaxPoint();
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
