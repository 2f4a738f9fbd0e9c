#include "model/Barriar.h"

#include "core/Rounding.h"
#include "model/Avvikelse.h"
#include "model/BoxGeometry.h"
#include "model/BoxText.h"
#include "model/Handelse.h"

#include <algorithm>

namespace orlev {

namespace {

// The extent measure adds this to the label's width and wraps 6 narrower.
constexpr int kLabelMeasureMargin = 12;
constexpr int kLabelMeasureWrapInset = 6;

} // namespace

Barriar::Barriar(const QString& title, QUORObjekt* owner)
    : QUORObjekt(title, owner)
{
    lineSize = 2;
    typ = 1;
    h = kBarHeight;
    w = kBarWidth;
    minMaxVidd = kBarWidth;
    SetRitas(1, true);
}

Handelse* Barriar::event() const
{
    return parent && parent->kind() == ElementKind::Event ? static_cast<Handelse*>(parent)
                                                          : nullptr;
}

void Barriar::PlaceraMig(int spacing)
{
    const Handelse* e = event();
    if (!e)
        return;
    Xpos = roundHalfAway(e->Xpos + e->w / 2.0 - w / 2.0);
    if (const Avvikelse* a = e->Avvikelsen.get())
        Ypos = std::max(a->Ypos + a->h, a->Ypos2 + a->h2) + spacing;
    else
        Ypos = e->Ypos + e->h + spacing;
}

// ---- The label -------------------------------------------------------------------

QString Barriar::GetLabelText() const
{
    return boxTextToLines(GetRutText());
}

QRect Barriar::GetLabelRect() const
{
    return event() ? labelRect(currentLabelMeasure()) : storedLabelRect();
}

QRect Barriar::storedLabelRect() const
{
    return {textensYtaX, textensYtaY, textensYtaW, textensYtaH};
}

// The label's rectangle under its event (which the caller checked it has),
// from one measuring of its text.
QRect Barriar::labelRect(const LabelMeasure& measure) const
{
    return labelRectOfSize(labelWidth(measure), labelHeightAt(measure, labelWrapWidth(measure)));
}

int Barriar::labelWidth(const LabelMeasure& measure) const
{
    return truncateTowardZero(std::min(labelWidthLimit(measure), measure.width));
}

QRect Barriar::labelRectOfSize(int width, int height) const
{
    const Handelse* e = event();
    if (!e)
        return storedLabelRect();
    const int x = truncateTowardZero(e->Xpos + e->w / 2.0 - width / 2.0);
    const int y = Ypos + h + roundHalfAway(fontSize / 2.0);
    return {x, y, width, height};
}

double Barriar::GetLabelWidthLimit() const
{
    // The text is measured only when nothing else sets the limit: the
    // picture asks this of every barrier on each repaint.
    if (const std::optional<double> limit = labelWidthLimitUnmeasured())
        return *limit;
    return currentLabelMeasure().width;
}

int Barriar::GetLabelWrapWidth() const
{
    return labelWrapWidth(currentLabelMeasure());
}

double Barriar::labelWidthLimit(const LabelMeasure& measure) const
{
    return labelWidthLimitUnmeasured().value_or(measure.width);
}

std::optional<double> Barriar::labelWidthLimitUnmeasured() const
{
    const Handelse* e = event();
    if (fastVidd && e)
        return e->w;
    if (textensYtaW > 0)
        return textensYtaW;
    return std::nullopt;
}

int Barriar::labelWrapWidth(const LabelMeasure& measure) const
{
    // A label narrower than its limit keeps its own lines: wrapping it at
    // its width with the fraction dropped would break its last word. The
    // stored limit is such a width once a drawing has recorded it, so the
    // dropped fraction still counts as fitting.
    const double limit = labelWidthLimit(measure);
    return measure.width < limit + 1.0 ? 0 : std::max(truncateTowardZero(limit), 1);
}

void Barriar::UpdateLabelRect()
{
    StoreLabelRect(GetLabelSpan());
}

// Storing is stable: the stored width is at most the width limit it was
// measured under, and measures again to the same width and height.
void Barriar::StoreLabelRect(const BarrierLabelSpan& span)
{
    const QRect label = labelRectOfSize(span.width, span.height);
    textensYtaX = label.x();
    textensYtaY = label.y();
    textensYtaW = label.width();
    textensYtaH = label.height();
}

int Barriar::measuredLabelHeight(const LabelMeasure& measure) const
{
    double width = measure.width;
    if (const Handelse* e = event())
        width = std::min(static_cast<double>(e->w), width);
    const int labelWidth = truncateTowardZero(width + kLabelMeasureMargin);
    return labelHeightAt(measure, labelWidth - kLabelMeasureWrapInset);
}

const Barriar::LabelMeasure& Barriar::currentLabelMeasure() const
{
    const QString text = GetLabelText();
    LabelMeasure& m = labelMeasure;
    if (m.text != text || m.font != rutFont || m.size != fontSize) {
        m.text = text;
        m.font = rutFont;
        m.size = fontSize;
        m.width = text.isEmpty() ? 0 : measureTextWidth(text, rutFont, fontSize, false);
        m.heights.clear();
    }
    return m;
}

int Barriar::labelHeightAt(const LabelMeasure& m, int wrapWidth) const
{
    if (m.text.isEmpty())
        return 0;
    for (const auto& known : m.heights) {
        if (known.first == wrapWidth)
            return known.second;
    }
    const int height = measureTextHeight(m.text, m.font, m.size, false, wrapWidth);
    constexpr int kKeptHeights = 4;
    if (labelMeasure.heights.size() >= kKeptHeights)
        labelMeasure.heights.removeFirst();
    labelMeasure.heights.append({wrapWidth, height});
    return height;
}

// ---- Hit and grip tests, bounds -------------------------------------------------

QUORObjekt* Barriar::PointInsideMe(int x, int y)
{
    if (BoxRect{Xpos, Ypos, w, h}.contains(x, y))
        return this;
    const QRect label = GetLabelRect();
    return BoxRect{label.x(), label.y(), label.width(), label.height()}.contains(x, y) ? this
                                                                                     : nullptr;
}

bool Barriar::PointInsideChangeWidth(int x, int y) const
{
    const QRect label = GetLabelRect();
    const int right = label.x() + label.width();
    return inRange(x, right - kGripDepth, right + kGripReach)
        && inRange(y, label.y(), label.y() + label.height());
}

bool Barriar::PointInsideChangeHeight(int, int) const
{
    return false;
}

bool Barriar::PointInsideChangeSize(int, int) const
{
    return false;
}

QPoint Barriar::GetMinPoint() const
{
    const Handelse* e = event();
    const int left = e ? e->Xpos : Xpos;
    return {std::min(left, GetLabelRect().x()), Ypos};
}

QPoint Barriar::GetMaxPoint() const
{
    // The label text is built once for both the label and the measured
    // extent: layout and margins ask every barrier for it.
    return GetMaxPoint(GetLabelSpan());
}

QPoint Barriar::GetMaxPointNoText() const
{
    return {Xpos + w, Ypos + h + measuredLabelHeight(currentLabelMeasure())};
}

BarrierLabelSpan Barriar::GetLabelSpan() const
{
    const LabelMeasure& measure = currentLabelMeasure();
    BarrierLabelSpan span;
    if (event()) {
        span.width = labelWidth(measure);
        span.height = labelHeightAt(measure, labelWrapWidth(measure));
    }
    span.measuredHeight = measuredLabelHeight(measure);
    return span;
}

QPoint Barriar::GetMinPoint(const BarrierLabelSpan& span) const
{
    const Handelse* e = event();
    const int left = e ? e->Xpos : Xpos;
    return {std::min(left, labelRectOfSize(span.width, span.height).x()), Ypos};
}

QPoint Barriar::GetMaxPoint(const BarrierLabelSpan& span) const
{
    const QRect label = labelRectOfSize(span.width, span.height);
    const QPoint measured = GetMaxPointNoText(span);
    return {std::max(measured.x(), label.x() + label.width()),
            std::max(measured.y(), label.y() + label.height())};
}

QPoint Barriar::GetMaxPointNoText(const BarrierLabelSpan& span) const
{
    return {Xpos + w, Ypos + h + span.measuredHeight};
}

// ---- Sizing --------------------------------------------------------------------

void Barriar::JusteraMinStorlek()
{
    w = kBarWidth;
    h = kBarHeight;
}

int Barriar::GetBoxHeight(int) const
{
    return h;
}

// ---- Copying ---------------------------------------------------------------------

std::unique_ptr<Barriar> Barriar::Clone() const
{
    auto clone = std::make_unique<Barriar>(namn, nullptr);
    clone->CopyCloneFieldsFrom(*this);
    clone->automatiskPlacering = automatiskPlacering;
    clone->textensYtaX = textensYtaX;
    clone->textensYtaY = textensYtaY;
    clone->textensYtaW = textensYtaW;
    clone->textensYtaH = textensYtaH;
    return clone;
}

std::unique_ptr<QUORObjekt> Barriar::CloneElement() const
{
    return Clone();
}

} // namespace orlev
