#include "document/EventPlacement.h"

namespace orlev {

bool operator==(const ElementPlacement& a, const ElementPlacement& b)
{
    return a.identifier == b.identifier && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h
        && a.textX == b.textX && a.textY == b.textY && a.textW == b.textW && a.textH == b.textH
        && a.x2 == b.x2 && a.y2 == b.y2 && a.w2 == b.w2 && a.h2 == b.h2;
}

EventPlacement placementOf(const Handelse& event)
{
    EventPlacement placement;
    forEachRecordedElement(event, [&](const QUORObjekt& element) {
        ElementPlacement p;
        p.identifier = element.IDNRStr;
        p.x = element.Xpos;
        p.y = element.Ypos;
        p.w = element.w;
        p.h = element.h;
        p.textX = element.textensYtaX;
        p.textY = element.textensYtaY;
        p.textW = element.textensYtaW;
        p.textH = element.textensYtaH;
        if (element.kind() == ElementKind::Deviation) {
            const auto& deviation = static_cast<const Avvikelse&>(element);
            p.x2 = deviation.Xpos2;
            p.y2 = deviation.Ypos2;
            p.w2 = deviation.w2;
            p.h2 = deviation.h2;
        }
        placement.elements.push_back(std::move(p));
    });
    return placement;
}

bool applyPlacement(Handelse& event, const EventPlacement& placement)
{
    size_t count = 0;
    forEachRecordedElement(event, [&](const QUORObjekt&) { ++count; });
    if (count != placement.elements.size())
        return false;
    auto next = placement.elements.begin();
    forEachRecordedElement(event, [&](QUORObjekt& element) {
        const ElementPlacement& p = *next++;
        element.IDNRStr = p.identifier;
        element.Xpos = p.x;
        element.Ypos = p.y;
        element.w = p.w;
        element.h = p.h;
        element.textensYtaX = p.textX;
        element.textensYtaY = p.textY;
        element.textensYtaW = p.textW;
        element.textensYtaH = p.textH;
        if (element.kind() == ElementKind::Deviation) {
            auto& deviation = static_cast<Avvikelse&>(element);
            deviation.Xpos2 = p.x2;
            deviation.Ypos2 = p.y2;
            deviation.w2 = p.w2;
            deviation.h2 = p.h2;
        }
    });
    return true;
}

} // namespace orlev
