#include "editing/ElementClipboard.h"

#include "model/QUORObjekt.h"

namespace orlev {

namespace {

std::unique_ptr<QUORObjekt>& holder()
{
    static std::unique_ptr<QUORObjekt> element;
    return element;
}

} // namespace

const QUORObjekt* copiedElement()
{
    return holder().get();
}

void setCopiedElement(const QUORObjekt& element)
{
    // Clone first: copying the element that is already on the clipboard
    // must not destroy it before the copy exists.
    std::unique_ptr<QUORObjekt> clone = element.CloneElement();
    holder() = std::move(clone);
}

std::unique_ptr<QUORObjekt> cloneCopiedElement()
{
    const QUORObjekt* element = copiedElement();
    return element ? element->CloneElement() : nullptr;
}

void releaseCopiedElement()
{
    holder().reset();
}

} // namespace orlev
