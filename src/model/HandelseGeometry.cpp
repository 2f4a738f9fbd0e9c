// Where an event stands on the time line, what it covers with its
// attachments, and how it is hit and moved.
#include "model/Handelse.h"

#include "core/Rounding.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Orsak.h"
#include "model/OwnedList.h"

#include <algorithm>

namespace orlev {

namespace {

QPoint maxOf(QPoint a, QPoint b)
{
    return {std::max(a.x(), b.x()), std::max(a.y(), b.y())};
}

QPoint minOf(QPoint a, QPoint b)
{
    return {std::min(a.x(), b.x()), std::min(a.y(), b.y())};
}

// The height both arrow anchors share.
int anchorLine(const Handelse& e)
{
    return e.toppjustering ? e.Ypos + Handelse::kArrowOffset : e.Ypos + roundHalfAway(e.h / 2.0);
}

} // namespace

QPoint Handelse::GetPilBakPunkt() const
{
    return {Xpos + w, anchorLine(*this)};
}

QPoint Handelse::GetPilSpetsPunkt() const
{
    return {Xpos - kArrowHeadGap, anchorLine(*this)};
}

void Handelse::PlaceraMig(int spacing)
{
    const Handelse* previous = previousEvent();
    if (!previous) {
        Xpos = 0;
        Ypos = 0;
        return;
    }
    if (rad == 1) {
        Xpos = 0;
        const QPoint above = GetParentsMaxPoint();
        const QPoint rowTop = nextEvent() ? GetChildrensMinPoint() : GetMinPoint();
        Ypos = Ypos + above.y() + spacing - rowTop.y();
        return;
    }
    Xpos = previous->Xpos + previous->w + spacing;
    Ypos = toppjustering ? previous->Ypos
                         : roundHalfAway(previous->Ypos + previous->h / 2.0 - h / 2.0);
}

QPoint Handelse::GetParentsMaxPoint() const
{
    QPoint result(0, 0);
    if (const Handelse* previous = previousEvent()) {
        result = maxOf(result, previous->GetMaxPoint());
        if (previous->rad == 0)
            result = maxOf(result, previous->GetParentsMaxPoint());
    }
    return result;
}

QPoint Handelse::GetChildrensMinPoint() const
{
    QPoint result = GetMinPoint();
    const Handelse* next = nextEvent();
    if (next && next->rad == 0) {
        result = minOf(result, next->GetMinPoint());
        result = minOf(result, next->GetChildrensMinPoint());
    }
    return result;
}

// The corners of the event with its attachments; the text boxes count only
// `withText`, and without them the barrier counts without its stored label.
// The barrier's label is measured now, or given as `span`.
QPoint Handelse::extentMax(bool withText, const BarrierLabelSpan* span) const
{
    QPoint result(Xpos + w, Ypos + h);
    if (Avvikelsen)
        result = maxOf(result, Avvikelsen->GetMaxPoint());
    if (Barriaren && span)
        result = maxOf(result, withText ? Barriaren->GetMaxPoint(*span) : Barriaren->GetMaxPointNoText(*span));
    else if (Barriaren)
        result = maxOf(result, withText ? Barriaren->GetMaxPoint() : Barriaren->GetMaxPointNoText());
    for (const auto& orsak : Orsaker)
        result = maxOf(result, orsak->GetMaxPoint());
    if (withText) {
        for (const auto& fritext : Fritexter)
            result = maxOf(result, fritext->GetMaxPoint());
    }
    return result;
}

QPoint Handelse::extentMin(bool withText, const BarrierLabelSpan* span) const
{
    QPoint result(Xpos, Ypos);
    if (Avvikelsen)
        result = minOf(result, Avvikelsen->GetMinPoint());
    if (Barriaren)
        result = minOf(result, span ? Barriaren->GetMinPoint(*span) : Barriaren->GetMinPoint());
    for (const auto& orsak : Orsaker)
        result = minOf(result, orsak->GetMinPoint());
    if (withText) {
        for (const auto& fritext : Fritexter)
            result = minOf(result, fritext->GetMinPoint());
    }
    return result;
}

QPoint Handelse::GetMaxPoint() const
{
    return extentMax(true, nullptr);
}

QPoint Handelse::GetMinPoint() const
{
    return extentMin(true, nullptr);
}

QPoint Handelse::GetMaxPointNoText() const
{
    return extentMax(false, nullptr);
}

QPoint Handelse::GetMinPointNoText() const
{
    return extentMin(false, nullptr);
}

QPoint Handelse::GetMaxPoint(const BarrierLabelSpan& span) const
{
    return extentMax(true, &span);
}

QPoint Handelse::GetMinPoint(const BarrierLabelSpan& span) const
{
    return extentMin(true, &span);
}

QPoint Handelse::GetMinPointNoText(const BarrierLabelSpan& span) const
{
    return extentMin(false, &span);
}

// RitaMig draws the cause trees, the deviation, the event's box, the barrier
// and the text boxes, in that order and each list in its order; the walk
// goes the other way, so what is drawn on top is found first.
QUORObjekt* Handelse::elementAt(int x, int y, const DrawOptions& shown)
{
    if (shown.visaTextrutor) {
        if (QUORObjekt* hit = lastDrawnHit(Fritexter, x, y))
            return hit;
    }
    if (shown.visaBarriar && Barriaren) {
        if (QUORObjekt* hit = Barriaren->PointInsideMe(x, y))
            return hit;
    }
    if (QUORObjekt::PointInsideMe(x, y))
        return this;
    if (shown.visaAvvikelse && Avvikelsen) {
        if (QUORObjekt* hit = Avvikelsen->PointInsideMe(x, y))
            return hit;
    }
    return shown.visaOrsaker ? lastDrawnHit(Orsaker, x, y) : nullptr;
}

QUORObjekt* Handelse::PointInsideMe(int x, int y)
{
    return elementAt(x, y, DrawOptions());
}

void Handelse::FlyttaMig(int x, int y, bool withChildren)
{
    const int dx = x - Xpos;
    const int dy = y - Ypos;
    Xpos = x;
    Ypos = y;
    if (Avvikelsen) {
        Avvikelsen->Xpos += dx;
        Avvikelsen->Xpos2 += dx;
        Avvikelsen->Ypos += dy;
        Avvikelsen->Ypos2 += dy;
    }
    if (Barriaren)
        Barriaren->FlyttaMig(Barriaren->Xpos + dx, Barriaren->Ypos + dy, withChildren);
    for (const auto& orsak : Orsaker)
        orsak->FlyttaMig(orsak->Xpos + dx, orsak->Ypos + dy, withChildren);
}

static_assert(Handelse::kCauseGap == Orsak::kCauseGap, "one gap between cause subtrees");

int Handelse::GetBredasteVidd() const
{
    return causeRowWidth(w, Orsaker);
}

} // namespace orlev
