#pragma once

#include "model/QUORObjekt.h"

#include <QList>
#include <QPair>
#include <QRect>

#include <optional>

namespace orlev {

class Handelse;

// The size of a barrier's label and the label height its extent counts
// below the bar: they follow from the text, the fonts and the widths alone,
// so one measuring serves every extent asked while the positions change
// (see Barriar::GetLabelSpan).
struct BarrierLabelSpan {
    int width = 0;
    int height = 0;
    int measuredHeight = 0;
};

// An event's barrier: a fixed 12 x 40 bar centred under the event (or under
// its deviation) with a text label below. `typ` 0 functional, 1 broken,
// 2 lacking/potential. The label rectangle is kept in textensYtaX/Y/W/H,
// recorded by the layout.
class Barriar final : public QUORObjekt {
public:
    static constexpr int kBarWidth = 12;
    static constexpr int kBarHeight = 40;
    static constexpr int kGripReach = 20; // width grip reaches this far right of the label

    Barriar(const QString& title, QUORObjekt* owner);

    ElementKind kind() const override { return ElementKind::Barrier; }

    void PlaceraMig(int spacing);

    // The label rectangle in document units, computed from the event, the
    // barrier's text and font (and, without fixed width, the stored width
    // limit). Without an event it is the stored rectangle.
    QRect GetLabelRect() const;
    // Stores GetLabelRect() in textensYtaX/Y/W/H, where the drawing reads it.
    void UpdateLabelRect();
    // The same from the label's span measured beforehand (GetLabelSpan):
    // the layout records every barrier's label this way once its event
    // stands where it stays, so what is saved never depends on what was
    // drawn.
    void StoreLabelRect(const BarrierLabelSpan& span);
    // The label text: the box text with its separators as line ends.
    QString GetLabelText() const;
    // The width the label text wraps at, in document units (0: it fits on
    // its own lines and is not wrapped). Drawing wraps at the same width.
    int GetLabelWrapWidth() const;
    // The width the label may take: the event's with fixed width, else the
    // stored width. A stored width of 0 or less sets no limit: the label
    // keeps its own lines (its text's width is returned).
    double GetLabelWidthLimit() const;

    QUORObjekt* PointInsideMe(int x, int y) override;
    bool PointInsideChangeWidth(int x, int y) const override;
    bool PointInsideChangeHeight(int x, int y) const override;
    bool PointInsideChangeSize(int x, int y) const override;
    QPoint GetMinPoint() const override;
    QPoint GetMaxPoint() const override;
    QPoint GetMaxPointNoText() const;
    // The label's span, measured now, and the extents above from it: equal
    // to the plain ones while the text, fonts and widths stay as measured.
    BarrierLabelSpan GetLabelSpan() const;
    QPoint GetMinPoint(const BarrierLabelSpan& span) const;
    QPoint GetMaxPoint(const BarrierLabelSpan& span) const;
    QPoint GetMaxPointNoText(const BarrierLabelSpan& span) const;

    void JusteraMinStorlek() override;
    int GetBoxHeight(int width) const override;

    // Draws the bar, and the label in its recorded rectangle.
    // Defined in diagram/ (BarrierDrawing.cpp).
    void RitaMig(QPainter& g, double xOffset, double yOffset, double scale,
                 const DrawOptions& options) const override;
    std::unique_ptr<Barriar> Clone() const;
    std::unique_ptr<QUORObjekt> CloneElement() const override;

    // The owning event, or none.
    Handelse* event() const;

private:
    // The label text's width and its heights at the wrap widths asked so
    // far, kept while the text, font and size stay the same: hit tests and
    // extents ask for them often.
    struct LabelMeasure {
        QString text;
        QString font;
        int size = 0;
        double width = 0;
        QList<QPair<int, int>> heights; // wrap width -> height
    };
    mutable LabelMeasure labelMeasure;
    const LabelMeasure& currentLabelMeasure() const;
    int labelHeightAt(const LabelMeasure& measure, int wrapWidth) const;
    double labelWidthLimit(const LabelMeasure& measure) const;
    // The limit when the fixed width or the stored label sets it; nothing
    // when the label's own text width does.
    std::optional<double> labelWidthLimitUnmeasured() const;
    int labelWrapWidth(const LabelMeasure& measure) const;
    QRect labelRect(const LabelMeasure& measure) const;
    int labelWidth(const LabelMeasure& measure) const;
    // The label rectangle of the given size where the positions put it:
    // under the event, or the stored one without an event.
    QRect labelRectOfSize(int width, int height) const;
    QRect storedLabelRect() const;
    // Height of the label measured for the extent: the text at its own
    // width (at most the event's) plus 12, wrapped 6 narrower.
    int measuredLabelHeight(const LabelMeasure& measure) const;
};

} // namespace orlev
