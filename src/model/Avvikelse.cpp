/*
 * Implements a deviation's two boxes on the shared element base. Box 1 uses the base position,
 * size and look; box 2 uses the fields ending in 2 and its own look. Flags in dennaKolumnRitas
 * choose which parts each box text shows and whether box 2 is drawn, and that decides hit tests
 * and bounds. The marked box, set by MarkBoxAt, takes moves and appearance edits.
 */
#include "model/Avvikelse.h"

#include "core/Rounding.h"
#include "model/BoxGeometry.h"
#include "model/BoxText.h"
#include "strings/DynStrings.h"

#include <algorithm>

namespace orlev {

namespace {

// Flag 0 is the identifier line; flags 1, 2 and 3 are box 2's title, description and outcome, and
// flags 4, 5 and 6 are box 1's, as GetRutText and GetRutText2 pass them.
constexpr int kDeviationFlagCount = 7;

// A deviation box text: identifier line with the title, the outcome (also
// when empty), then the description.
QString deviationBoxText(const Avvikelse& a, int titleFlag, const QString& title, int outcomeFlag,
                         const QString& outcome, int descriptionFlag, const QString& description)
{
    QString text;
    text.reserve(title.size() + outcome.size() + description.size() + 64);
    // With flag 0 the identifier line is written even without a title, as the identifier, ": " and
    // a separator; without flag 0 a title stands alone, and an empty title adds nothing.
    if (a.GetRitas(0)) {
        text += a.GetTranslatedIDNR();
        text += QStringLiteral(": ");
        if (a.GetRitas(titleFlag) && !title.isEmpty())
            text += title;
        text += BoxTextSeparator;
    } else if (a.GetRitas(titleFlag) && !title.isEmpty()) {
        text += title;
        text += BoxTextSeparator;
    }
    if (a.GetRitas(outcomeFlag)) {
        text += outcome;
        text += BoxTextSeparator;
    }
    if (a.GetRitas(descriptionFlag) && !description.isEmpty()) {
        text += description;
        text += BoxTextSeparator;
    }
    return text;
}

} // namespace

Avvikelse::Avvikelse(const QString& title, QUORObjekt* owner)
    : QUORObjekt(title, owner)
{
    namn = DynStrings::strVUtfall();
    namn2 = DynStrings::strFUtfall();
    lineSize = 1;
    minMaxVidd = kDeviationWidth;
    // Pads the flags to seven, then shows both outcomes and box 1's title and description (flags 3
    // to 6); flag 0 and box 2's title and description keep their values.
    while (dennaKolumnRitas.size() < kDeviationFlagCount)
        dennaKolumnRitas.append(false);
    for (int i = 3; i <= 6; ++i)
        dennaKolumnRitas[i] = true;
}

BoxAppearance& Avvikelse::boxAppearance(int box)
{
    return box == kExpectedOutcomeBox ? expectedOutcomeLook_ : appearance();
}

const BoxAppearance& Avvikelse::boxAppearance(int box) const
{
    return box == kExpectedOutcomeBox ? expectedOutcomeLook_ : appearance();
}

BoxRect Avvikelse::boxRect(int box) const
{
    return box == kExpectedOutcomeBox ? BoxRect{Xpos2, Ypos2, w2, h2} : BoxRect{Xpos, Ypos, w, h};
}

QString Avvikelse::boxText(int box) const
{
    return box == kExpectedOutcomeBox ? GetRutText2() : GetRutText();
}

// ---- Box texts ---------------------------------------------------------------

QString Avvikelse::GetRutText() const
{
    return deviationBoxText(*this, 4, namn, 6, verkligtUtfall, 5, beskrivning);
}

QString Avvikelse::GetRutText2() const
{
    return deviationBoxText(*this, 1, namn2, 3, forvantatUtfall, 2, beskrivning2);
}

bool Avvikelse::RitaForstaRutan() const
{
    // Box 1 needs a shown, non-empty outcome or any of flags 0, 4 and 5; RitaAndraRutan mirrors
    // this with flags 3, 0, 1 and 2.
    return (GetRitas(6) && !verkligtUtfall.isEmpty()) || GetRitas(0) || GetRitas(4) || GetRitas(5);
}

bool Avvikelse::RitaAndraRutan() const
{
    return (GetRitas(3) && !forvantatUtfall.isEmpty()) || GetRitas(0) || GetRitas(1) || GetRitas(2);
}

// ---- Placement ---------------------------------------------------------------

void Avvikelse::PlaceraMig(int spacing)
{
    if (!parent)
        return;
    // Both boxes stand spacing below the owner, kCentreGap to either side of its centre: an owner
    // with Xpos 100 and w 80, and a w2 of 80, give a centre of 140, so Xpos is 146 and Xpos2 is
    // 54.
    const double centre = parent->Xpos + parent->w / 2.0;
    const int top = parent->Ypos + parent->h + spacing;
    Xpos = roundHalfAway(centre + kCentreGap);
    Ypos = top;
    Xpos2 = roundHalfAway(centre - w2 - kCentreGap);
    Ypos2 = top;
}

QPoint Avvikelse::GetLinkPunkt() const
{
    return {Xpos + roundHalfAway(w / 2.0), Ypos};
}

QPoint Avvikelse::GetLinkPunkt2() const
{
    return {Xpos2 + roundHalfAway(w2 / 2.0), Ypos2};
}

// ---- Hit and grip tests, bounds ------------------------------------------------

int Avvikelse::boxAt(int x, int y) const
{
    if (RitaAndraRutan() && boxRect(kExpectedOutcomeBox).contains(x, y))
        return kExpectedOutcomeBox;
    return boxRect(kRealOutcomeBox).contains(x, y) ? kRealOutcomeBox : 0;
}

QUORObjekt* Avvikelse::PointInsideMe(int x, int y)
{
    return boxAt(x, y) != 0 ? this : nullptr;
}

bool Avvikelse::PointInsideSecondBox(int x, int y) const
{
    return boxAt(x, y) == kExpectedOutcomeBox;
}

void Avvikelse::MarkBoxAt(int x, int y)
{
    andraRutanMarkerad = PointInsideSecondBox(x, y);
}

namespace {

// A grip of the box on top at the point. Every grip band lies inside its
// box, so a grip of the box underneath is covered where the boxes overlap.
bool topBoxGrip(const Avvikelse& a, int x, int y, bool (BoxRect::*grip)(int, int) const)
{
    const int box = a.boxAt(x, y);
    // boxAt picks the box on top, and the member pointer then runs the width, height or corner
    // grip test on that box's rectangle only.
    return box != 0 && (a.boxRect(box).*grip)(x, y);
}

} // namespace

bool Avvikelse::PointInsideChangeWidth(int x, int y) const
{
    return topBoxGrip(*this, x, y, &BoxRect::widthGrip);
}

bool Avvikelse::PointInsideChangeHeight(int x, int y) const
{
    return topBoxGrip(*this, x, y, &BoxRect::heightGrip);
}

bool Avvikelse::PointInsideChangeSize(int x, int y) const
{
    return topBoxGrip(*this, x, y, &BoxRect::cornerGrip);
}

QPoint Avvikelse::GetMinPoint() const
{
    // While box 2 is not drawn the bounds are box 1 alone, even if box 2 lies further out.
    if (!RitaAndraRutan())
        return {Xpos, Ypos};
    return {std::min(Xpos, Xpos2), std::min(Ypos, Ypos2)};
}

QPoint Avvikelse::GetMaxPoint() const
{
    if (!RitaAndraRutan())
        return {Xpos + w, Ypos + h};
    return {std::max(Xpos + w, Xpos2 + w2), std::max(Ypos + h, Ypos2 + h2)};
}

void Avvikelse::FlyttaMig(int x, int y, bool /*withChildren*/)
{
    // Moves only the marked box and leaves the other one where it is; withChildren is not used.
    if (andraRutanMarkerad) {
        Xpos2 = x;
        Ypos2 = y;
    } else {
        Xpos = x;
        Ypos = y;
    }
}

// ---- Sizing and appearance -------------------------------------------------------

void Avvikelse::JusteraMinStorlek()
{
    // Box 1 is sized by the base routine. Box 2 gets the fixed width when fastVidd is set, and
    // with autoHojd a height from its text wrapped at w2 less the margin, in its own font.
    SizeBoxToText(GetRutText());
    if (fastVidd)
        w2 = minMaxVidd;
    if (autoHojd) {
        const BoxAppearance& look = boxAppearance(kExpectedOutcomeBox);
        h2 = boxSide(measuredHeight2_.of(boxTextToLines(GetRutText2()), look.rutFont,
                                         look.fontSize, w2 - kTextMargin),
                     kTextMargin);
    }
}

int Avvikelse::GetBoxHeight(int width) const
{
    return QUORObjekt::GetBoxHeight(width);
}

void Avvikelse::SetDefault()
{
    // Both boxes get appearance 1 before the sizes are reset, and JusteraMinStorlek then fits them
    // to their texts.
    for (int box : kBoxes)
        boxAppearance(box) = DefaultAppearance(1);
    h = kDefaultHeight;
    hornRundning = 0;
    minMaxVidd = kDeviationWidth;
    fastVidd = true;
    w = kDefaultWidth;
    h2 = kDefaultHeight;
    w2 = kDefaultWidth;
    JusteraMinStorlek();
}

BoxAppearance Avvikelse::GetMarkedAppearance() const
{
    return boxAppearance(markedBox());
}

void Avvikelse::SetMarkedAppearance(const BoxAppearance& look)
{
    boxAppearance(markedBox()) = look;
}

// ---- Copying ---------------------------------------------------------------------

std::unique_ptr<Avvikelse> Avvikelse::Clone() const
{
    // The constructor gives the new deviation the localised titles and default flags.
    // CopyCloneFieldsFrom covers the base fields, the lines below copy the deviation's own, and
    // the clone starts with no owner.
    auto clone = std::make_unique<Avvikelse>(namn, nullptr);
    clone->CopyCloneFieldsFrom(*this);
    clone->automatiskPlacering = automatiskPlacering;
    clone->namn2 = namn2;
    clone->beskrivning2 = beskrivning2;
    clone->expectedOutcomeLook_ = expectedOutcomeLook_;
    clone->Xpos2 = Xpos2;
    clone->Ypos2 = Ypos2;
    clone->w2 = w2;
    clone->h2 = h2;
    clone->forvantatUtfall = forvantatUtfall;
    clone->verkligtUtfall = verkligtUtfall;
    clone->andraRutanMarkerad = andraRutanMarkerad;
    return clone;
}

std::unique_ptr<QUORObjekt> Avvikelse::CloneElement() const
{
    return Clone();
}

} // namespace orlev
