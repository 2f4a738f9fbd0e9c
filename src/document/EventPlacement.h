#pragma once

#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"

#include <QString>

#include <type_traits>
#include <vector>

namespace orlev {

// Calls `visit` for the event and everything attached to it, in the order
// their records are written: the event, its cause trees (each cause before
// its sub-causes), the barrier, the deviation, the text boxes. `Event` is
// Handelse or const Handelse; the elements are handed out alike.
template <typename Event, typename Visit>
void forEachRecordedElement(Event& event, Visit&& visit)
{
    using Element = std::conditional_t<std::is_const_v<Event>, const QUORObjekt, QUORObjekt>;
    using Cause = std::conditional_t<std::is_const_v<Event>, const Orsak, Orsak>;
    const auto causeTree = [&](Cause& cause, const auto& self) -> void {
        visit(static_cast<Element&>(cause));
        for (const auto& sub : cause.Orsaker)
            self(*sub, self);
    };
    visit(static_cast<Element&>(event));
    for (const auto& cause : event.Orsaker)
        causeTree(*cause, causeTree);
    if (event.HarBarriar())
        visit(static_cast<Element&>(*event.Barriaren));
    if (event.HarAvvikelse())
        visit(static_cast<Element&>(*event.Avvikelsen));
    for (const auto& text : event.Fritexter)
        visit(static_cast<Element&>(*text));
}

// Where an event and its attached elements stand and what they are called:
// the values a renumbering or a layout changes, element by element in record
// order. An event that differs from a recorded one only in these takes them
// back instead of being read again.
struct ElementPlacement {
    QString identifier;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    int textX = 0;
    int textY = 0;
    int textW = 0;
    int textH = 0;
    // A deviation's second box; zero for the other kinds.
    int x2 = 0;
    int y2 = 0;
    int w2 = 0;
    int h2 = 0;
};

struct EventPlacement {
    std::vector<ElementPlacement> elements;
};

EventPlacement placementOf(const Handelse& event);

// Gives the event and its elements `placement`. False, with nothing
// changed, when the event does not have as many elements as `placement`.
bool applyPlacement(Handelse& event, const EventPlacement& placement);

} // namespace orlev
