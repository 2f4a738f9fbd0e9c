#include "model/Fritext.h"

#include "core/Rounding.h"
#include "model/BoxGeometry.h"
#include "model/BoxText.h"

namespace orlev {

namespace {

// The text box's rectangle in document coordinates.
BoxRect documentBox(const Fritext& text)
{
    return {text.GetDocumentX(), text.GetDocumentY(), text.w, text.h};
}

} // namespace

Fritext::Fritext(const QString& text, QUORObjekt* owner)
    : QUORObjekt(text, owner)
{
    namn.clear();
    beskrivning = text;
    lineSize = 5;
    typ = 1;
    minMaxVidd = kTextBoxWidth;
    SetRitas(1, true);
}

int Fritext::GetElementIndex(bool eventWanted) const
{
    if (eventWanted)
        return GetTimeIndex();
    return identifierNumber(
        identifierField(identifierField(IDNRStr, QStringLiteral("-"), 2), QStringLiteral("T"), 2));
}

// A text box without an event measures from the document origin.
int Fritext::GetDocumentX() const
{
    return (parent ? parent->Xpos : 0) + Xpos;
}

int Fritext::GetDocumentY() const
{
    return (parent ? parent->Ypos : 0) + Ypos;
}

void Fritext::PlaceraMig(int value)
{
    if (value != kPlaceAboveEvent)
        return;
    Xpos = 0;
    Ypos = -h;
}

QUORObjekt* Fritext::PointInsideMe(int x, int y)
{
    return documentBox(*this).contains(x, y) ? this : nullptr;
}

bool Fritext::PointInsideChangeWidth(int x, int y) const
{
    return documentBox(*this).widthGrip(x, y);
}

// The height always follows the text, so a text box offers no height grip.
bool Fritext::PointInsideChangeHeight(int, int) const
{
    return false;
}

bool Fritext::PointInsideChangeSize(int, int) const
{
    return false;
}

QPoint Fritext::GetMinPoint() const
{
    const BoxRect box = documentBox(*this);
    return {box.x, box.y};
}

QPoint Fritext::GetMaxPoint() const
{
    const BoxRect box = documentBox(*this);
    return {box.right(), box.bottom()};
}

void Fritext::FlyttaMig(int x, int y, bool /*withChildren*/)
{
    Xpos = x - (parent ? parent->Xpos : 0);
    Ypos = y - (parent ? parent->Ypos : 0);
}

void Fritext::JusteraMinStorlek()
{
    const QString text = boxTextToLines(GetRutText());
    if (fastVidd)
        w = truncateTowardZero(measureTextWidth(text, rutFont, fontSize, true));
    h = boxSide(measuredHeight_.of(text, rutFont, fontSize, w - kTextMargin), kTextMargin);
}

std::unique_ptr<Fritext> Fritext::Clone() const
{
    auto clone = std::make_unique<Fritext>(beskrivning, nullptr);
    clone->CopyCloneFieldsFrom(*this);
    // A clone holds its own copy of the display flags (copied above) and
    // keeps the constructor's automatic placement.
    return clone;
}

std::unique_ptr<QUORObjekt> Fritext::CloneElement() const
{
    return Clone();
}

} // namespace orlev
