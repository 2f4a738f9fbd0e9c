/*
 * Captures and restores where an event and its attached elements stand, with one ElementPlacement
 * per element in forEachRecordedElement's order. applyPlacement walks that same order, so entry k
 * returns to the element it was read from.
 */
#include "document/EventPlacement.h"

#include <type_traits>

namespace orlev {

namespace {

// Hands `pair` each placement field of `element` with its slot in `p`, so
// reading a placement and giving one back name the same fields.
template <typename Element, typename Placement, typename Pair>
void pairFields(Element& element, Placement& p, Pair pair)
{
    pair(element.IDNRStr, p.identifier);
    pair(element.Xpos, p.x);
    pair(element.Ypos, p.y);
    pair(element.w, p.w);
    pair(element.h, p.h);
    pair(element.textensYtaX, p.textX);
    pair(element.textensYtaY, p.textY);
    pair(element.textensYtaW, p.textW);
    pair(element.textensYtaH, p.textH);
    // Other kinds leave x2 to h2 at their zero defaults when read, and untouched when applied.
    if (element.kind() == ElementKind::Deviation) {
        using Deviation = std::conditional_t<std::is_const_v<Element>, const Avvikelse, Avvikelse>;
        // The cast keeps Element's constness, so one template serves both the const reading pass
        // and the writing pass.
        auto& deviation = static_cast<Deviation&>(element);
        pair(deviation.Xpos2, p.x2);
        pair(deviation.Ypos2, p.y2);
        pair(deviation.w2, p.w2);
        pair(deviation.h2, p.h2);
    }
}

} // namespace

EventPlacement placementOf(const Handelse& event)
{
    EventPlacement placement;
    forEachRecordedElement(event, [&](const QUORObjekt& element) {
        ElementPlacement p;
        pairFields(element, p, [](const auto& field, auto& slot) { slot = field; });
        placement.elements.push_back(std::move(p));
    });
    return placement;
}

bool applyPlacement(Handelse& event, const EventPlacement& placement)
{
    // Counting before writing means a mismatch returns false with no field changed.
    size_t count = 0;
    forEachRecordedElement(event, [&](const QUORObjekt&) { ++count; });
    if (count != placement.elements.size())
        return false;
    auto next = placement.elements.begin();
    forEachRecordedElement(event, [&](QUORObjekt& element) {
        // The count check above guarantees that next never runs past the end.
        pairFields(element, *next++, [](auto& field, const auto& slot) { field = slot; });
    });
    return true;
}

} // namespace orlev
