/*
 * Keeps a cause tree: each cause owns its sub-causes, numbers them, builds their box and report
 * texts, and lays them out in rows growing upward from the element below. Layout first records
 * every subtree's width in pre-order in a reused list, then walks the tree in the same order to
 * read those widths back. Renumbering, hit testing, bounds, resizing, flag copying and cloning
 * recurse through the tree the same way. Freestanding row functions are shared with the event,
 * which places its top-level causes with them.
 */
#include "model/Orsak.h"

#include "core/Rounding.h"
#include "model/BoxText.h"
#include "model/Handelse.h"
#include "model/IdentifierBuilder.h"
#include "model/OwnedList.h"

#include <algorithm>

namespace orlev {

Orsak::Orsak(const QString& title, QUORObjekt* owner)
    : QUORObjekt(title, owner)
{
    lineSize = 1;
    hornRundning = 20;
    minMaxVidd = 100;
    // Flag 1 makes GetRutText show the name.
    SetRitas(1, true);
}

Orsak::~Orsak() = default;

// ---- Tree ------------------------------------------------------------------------

int Orsak::AddOrsak(std::unique_ptr<Orsak> orsak)
{
    // A null cause is not added and gives -1; otherwise the cause's parent becomes this cause.
    return appendOwned(Orsaker, std::move(orsak), this);
}

std::unique_ptr<Orsak> Orsak::TakeOrsak(const Orsak* orsak)
{
    // Gives null when the cause is not a direct sub-cause; a cause that is taken out has no
    // parent.
    return takeOwned(Orsaker, orsak);
}

int Orsak::GetAntalOrsaker() const
{
    return static_cast<int>(Orsaker.size());
}

int Orsak::GetOrsakIndex() const
{
    return identifierFieldCount(IDNRStr, QStringLiteral("."));
}

int Orsak::GetOrsakerLevels() const
{
    // A leaf gives 0, and a cause whose sub-causes are all leaves gives 1.
    if (Orsaker.empty())
        return 0;
    int deepest = 0;
    for (const auto& sub : Orsaker)
        deepest = std::max(deepest, sub->GetOrsakerLevels());
    return 1 + deepest;
}

// Searches depth first, this cause before its sub-causes, and returns the first match.
Orsak* Orsak::GetThisOrsak(const QString& id)
{
    if (IDNRStr == id)
        return this;
    for (const auto& sub : Orsaker) {
        if (Orsak* found = sub->GetThisOrsak(id))
            return found;
    }
    return nullptr;
}

Handelse* Orsak::event() const
{
    // Walk down the owners to the event; an unattached tree has none.
    for (QUORObjekt* owner = parent; owner; owner = owner->parent) {
        if (owner->kind() == ElementKind::Event)
            return static_cast<Handelse*>(owner);
        // Any owner that is neither a cause nor an event ends the search.
        if (owner->kind() != ElementKind::Cause)
            return nullptr;
    }
    return nullptr;
}

Orsak* Orsak::GetFirstOrsak() const
{
    const Handelse* e = event();
    return e && !e->Orsaker.empty() ? e->Orsaker.front().get() : nullptr;
}

// ---- Identifiers and texts ---------------------------------------------------------

void Orsak::SetIDNR(int number, QStringView prefix, const IdentifierChanges& changes)
{
    IdentifierBuilder identifier;
    identifier << prefix;
    // With -1 the identifier is the prefix alone.
    if (number != -1)
        identifier << number;
    identifier.assignTo(*this, changes);
    if (Orsaker.empty())
        return;
    // Built after assignTo, so the sub-causes get the new identifier. With prefix "P" and number
    // 3: this cause is "P3", its sub-causes "P3.1", "P3.2", and "P3.1"'s first is "P3.1.1".
    const IdentifierBuilder subPrefix = IdentifierBuilder() << IDNRStr << u".";
    // Sub-causes are renumbered even when this identifier did not change; assignTo leaves any that
    // are already right untouched.
    for (std::size_t i = 0; i < Orsaker.size(); ++i)
        Orsaker[i]->SetIDNR(static_cast<int>(i) + 1, subPrefix.view(), changes);
}

QString Orsak::GetRutText() const
{
    QString text = QUORObjekt::GetRutText();
    // Flag 3 adds the factor in parentheses, but only when it is not empty.
    if (GetRitas(3) && !faktor.isEmpty())
        text += QStringLiteral("(") + faktor + QStringLiteral(")");
    return text;
}

QString Orsak::GetStrData() const
{
    const QChar tab(9);
    QString data = GetTranslatedIDNR() + tab + namn + tab + beskrivning + tab + faktor;
    // Each sub-cause's data follows in pre-order after a BoxTextSeparator.
    for (const auto& sub : Orsaker)
        data += BoxTextSeparator + sub->GetStrData();
    return data;
}

// ---- Geometry ----------------------------------------------------------------------

QPoint Orsak::GetLinkPunkt() const
{
    // Bottom centre of the box; the half unit is rounded away from zero.
    return {Xpos + roundHalfAway(w / 2.0), Ypos + h};
}

int causeRowWidth(int ownWidth, const std::vector<std::unique_ptr<Orsak>>& causes)
{
    if (causes.empty())
        return ownWidth;
    // Example: sub-causes whose subtrees are 100 and 80 wide give 6 + 180 = 186, and 186 is kept
    // if it is at least ownWidth.
    int sum = Orsak::kCauseGap * (static_cast<int>(causes.size()) - 1);
    for (const auto& cause : causes)
        sum += cause->GetBredasteVidd();
    return std::max(ownWidth, sum);
}

namespace {

// The width of every subtree of the row, in pre-order (a cause before its
// sub-causes), each causeRowWidth of its cause; returns the row's width.
int collectSubtreeWidths(int ownWidth, const std::vector<std::unique_ptr<Orsak>>& causes,
                         std::vector<int>& widths)
{
    if (causes.empty())
        return ownWidth;
    int sum = Orsak::kCauseGap * (static_cast<int>(causes.size()) - 1);
    for (const auto& cause : causes) {
        // An index and not a reference, because the recursive push_back calls can reallocate the
        // list.
        const std::size_t at = widths.size();
        widths.push_back(0);
        // The slot is pushed before the recursion, so this cause's width comes before the widths
        // of its descendants: that is pre-order.
        widths[at] = collectSubtreeWidths(cause->w, cause->Orsaker, widths);
        sum += widths[at];
    }
    return std::max(ownWidth, sum);
}

// An empty list for the widths, kept between calls so a layout of
// thousands of events does not allocate one per event. Placing a row never
// starts another placement while it reads the list.
std::vector<int>& subtreeWidthScratch()
{
    thread_local std::vector<int> widths;
    widths.clear();
    return widths;
}

void placeTree(Orsak& cause, int spacing, const int*& nextWidth);

// placeCauseRow with each subtree's width read from `nextWidth`, which it
// moves past the row's subtrees.
void placeRow(const std::vector<std::unique_ptr<Orsak>>& causes, int left, int ownerTop, int spacing,
              const int*& nextWidth)
{
    int offset = 0;
    for (const auto& cause : causes) {
        const int slot = *nextWidth;
        // Example: left 0, slot 186 and box width 100 give Xpos 43.
        cause->Xpos = truncateTowardZero(left + offset + (slot - cause->w) / 2.0);
        cause->Ypos = ownerTop - cause->h - spacing;
        // Consumes this cause's width and its whole subtree's, so nextWidth then points at the
        // next sibling's width.
        placeTree(*cause, spacing, nextWidth);
        // With slots of 186 and 80, the second cause's slot starts at 192.
        offset += slot + Orsak::kCauseGap;
    }
}

// Orsak::PlaceraMig with the subtree widths read in pre-order.
void placeTree(Orsak& cause, int spacing, const int*& nextWidth)
{
    // The width of the whole subtree of this cause; it is at least the cause's own width.
    const int width = *nextWidth++;
    const QUORObjekt* owner = cause.parent;
    // A sole sub-cause is centred straight over its owner with the half unit rounded away from
    // zero, replacing the truncated slot position placeRow gave it.
    if (owner && owner->GetAntalOrsaker() == 1) {
        cause.Xpos = roundHalfAway(owner->Xpos + owner->w / 2.0 - cause.w / 2.0);
        cause.Ypos = owner->Ypos - cause.h - spacing;
    }
    // The sub-cause row is centred on this cause's final position, so it must come after the
    // recentring above.
    if (!cause.Orsaker.empty())
        placeRow(cause.Orsaker, roundHalfAway(cause.Xpos + cause.w / 2.0 - width / 2.0), cause.Ypos,
                 spacing, nextWidth);
}

} // namespace

// Every subtree's width is measured once, before the row is placed: asking
// each cause afresh would walk a subtree once for every level above it.
void placeCauseRow(const std::vector<std::unique_ptr<Orsak>>& causes, int left, int ownerTop,
                   int spacing)
{
    std::vector<int>& widths = subtreeWidthScratch();
    // Own width 0: the row is only as wide as its subtrees, and the returned width is not needed.
    collectSubtreeWidths(0, causes, widths);
    const int* next = widths.data();
    placeRow(causes, left, ownerTop, spacing, next);
}

void placeCausesAbove(const QUORObjekt& owner, const std::vector<std::unique_ptr<Orsak>>& causes,
                      int spacing)
{
    // Returns before touching the scratch list when there is nothing to place.
    if (causes.empty())
        return;
    std::vector<int>& widths = subtreeWidthScratch();
    const int rowWidth = collectSubtreeWidths(owner.w, causes, widths);
    const int* next = widths.data();
    // Example: an owner at Xpos 200 that is 100 wide, under a row 186 wide, gives left = 250 − 93
    // = 157.
    placeRow(causes, roundHalfAway(owner.Xpos + owner.w / 2.0 - rowWidth / 2.0), owner.Ypos, spacing,
             next);
}

int Orsak::GetBredasteVidd() const
{
    return causeRowWidth(w, Orsaker);
}

void Orsak::PlaceraMig(int spacing)
{
    // The same sole-child recentring that placeTree does, for a cause that is placed on its own.
    if (parent && parent->GetAntalOrsaker() == 1) {
        Xpos = roundHalfAway(parent->Xpos + parent->w / 2.0 - w / 2.0);
        Ypos = parent->Ypos - h - spacing;
    }
    placeCausesAbove(*this, Orsaker, spacing);
}

void Orsak::FlyttaMig(int x, int y, bool withChildren)
{
    const int dx = x - Xpos;
    const int dy = y - Ypos;
    Xpos = x;
    Ypos = y;
    // Without children only this box moves, and its sub-causes stay where they are.
    if (!withChildren)
        return;
    for (const auto& sub : Orsaker)
        sub->FlyttaMig(sub->Xpos + dx, sub->Ypos + dy, true);
}

// The cause's box is drawn over its sub-causes, and each sub-cause's tree
// over the trees of the sub-causes before it: the box on top is found first.
QUORObjekt* Orsak::PointInsideMe(int x, int y)
{
    if (QUORObjekt::PointInsideMe(x, y))
        return this;
    return lastDrawnHit(Orsaker, x, y);
}

QPoint Orsak::GetMinPoint() const
{
    // The top-left corner of the bounding box of the whole subtree.
    QPoint result(Xpos, Ypos);
    for (const auto& sub : Orsaker) {
        const QPoint p = sub->GetMinPoint();
        result = {std::min(result.x(), p.x()), std::min(result.y(), p.y())};
    }
    return result;
}

QPoint Orsak::GetMaxPoint() const
{
    QPoint result(Xpos + w, Ypos + h);
    for (const auto& sub : Orsaker) {
        const QPoint p = sub->GetMaxPoint();
        result = {std::max(result.x(), p.x()), std::max(result.y(), p.y())};
    }
    return result;
}

void Orsak::JusteraMinStorlek()
{
    QUORObjekt::JusteraMinStorlek();
    // Resizes every box of the subtree.
    for (const auto& sub : Orsaker)
        sub->JusteraMinStorlek();
}

void Orsak::SetChildrenRitaPara()
{
    for (const auto& sub : Orsaker) {
        for (int i = 0; i <= 4; ++i) {
            // GetRitas reads false past the end of the list, so the size check makes SetRitas grow
            // a short list even when the values already match. Flags above 4 are left as they are.
            if (sub->GetRitas(i) != GetRitas(i) || i >= sub->dennaKolumnRitas.size())
                sub->SetRitas(i, GetRitas(i));
        }
        sub->SetChildrenRitaPara();
    }
}

// ---- Copying ---------------------------------------------------------------------

std::unique_ptr<Orsak> Orsak::Clone() const
{
    // No owner: the clone is not attached to any tree until the caller adds it.
    auto clone = std::make_unique<Orsak>(namn, nullptr);
    // The copied flags replace the flags the constructor set.
    clone->CopyCloneFieldsFrom(*this);
    clone->automatiskPlacering = automatiskPlacering;
    clone->faktor = faktor;
    for (const auto& sub : Orsaker)
        clone->AddOrsak(sub->Clone());
    return clone;
}

std::unique_ptr<QUORObjekt> Orsak::CloneElement() const
{
    return Clone();
}

} // namespace orlev
