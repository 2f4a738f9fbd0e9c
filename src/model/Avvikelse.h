#pragma once

#include "model/BoxGeometry.h"
#include "model/QUORObjekt.h"

namespace orlev {

// An event's deviation: two boxes below the event. Box 1 (real outcome)
// uses the base fields; box 2 (expected outcome) has the fields ending in 2
// and its own appearance. Both appearances are reached by box number
// through boxAppearance(). `andraRutanMarkerad` tells which box is marked:
// a press on the deviation sets it through MarkBoxAt; hit tests leave it alone.
class Avvikelse final : public QUORObjekt {
public:
    static constexpr int kDeviationWidth = 80; // minMaxVidd of a deviation
    static constexpr int kCentreGap = 6;       // each box stands this far from the centre line
    static constexpr int kRealOutcomeBox = 1;
    static constexpr int kExpectedOutcomeBox = 2;
    static constexpr int kBoxes[] = {kRealOutcomeBox, kExpectedOutcomeBox};

    // The title argument is replaced by the localised box titles.
    Avvikelse(const QString& title, QUORObjekt* owner);

    ElementKind kind() const override { return ElementKind::Deviation; }

    QString forvantatUtfall; // expected outcome (box 2)
    QString verkligtUtfall;  // real outcome (box 1)
    int h2 = kDefaultHeight;
    int w2 = kDefaultWidth;
    int Xpos2 = -1;
    int Ypos2 = -1;
    bool andraRutanMarkerad = false;
    QString beskrivning2;
    QString namn2;

    // The appearance of box `box` (kRealOutcomeBox or kExpectedOutcomeBox;
    // any other number means box 1).
    BoxAppearance& boxAppearance(int box);
    const BoxAppearance& boxAppearance(int box) const;
    // Where box `box` stands and what it says (GetRutText or GetRutText2).
    BoxRect boxRect(int box) const;
    QString boxText(int box) const;
    // The number of the marked box.
    int markedBox() const { return andraRutanMarkerad ? kExpectedOutcomeBox : kRealOutcomeBox; }

    QString GetRutText() const override;
    QString GetRutText2() const;
    bool RitaForstaRutan() const;
    bool RitaAndraRutan() const;

    void PlaceraMig(int spacing);
    QPoint GetLinkPunkt() const;
    QPoint GetLinkPunkt2() const;

    // The number of the box drawn on top at (x, y), or 0 for neither:
    // box 2 where it is drawn (the drawing puts it over box 1), else box 1,
    // which takes part in hit tests whether or not it is drawn.
    int boxAt(int x, int y) const;
    // Either box (box 2 only while drawn); changes nothing.
    QUORObjekt* PointInsideMe(int x, int y) override;
    // The box on top at the point is box 2.
    bool PointInsideSecondBox(int x, int y) const;
    // A press at (x, y) marks the box it lies in: box 2 when
    // PointInsideSecondBox, else box 1.
    void MarkBoxAt(int x, int y);
    // The grips of the box on top at the point: a grip of a box lying under
    // the other one is covered there.
    bool PointInsideChangeWidth(int x, int y) const override;
    bool PointInsideChangeHeight(int x, int y) const override;
    bool PointInsideChangeSize(int x, int y) const override;
    QPoint GetMinPoint() const override;
    QPoint GetMaxPoint() const override;
    void FlyttaMig(int x, int y, bool withChildren) override;

    void JusteraMinStorlek() override;
    int GetBoxHeight(int width) const override;
    void SetDefault() override;
    BoxAppearance GetMarkedAppearance() const override;
    void SetMarkedAppearance(const BoxAppearance& look) override;

    // Draws box 1 (when shown) and then box 2 through RitaMig2.
    // Defined in diagram/ (DeviationDrawing.cpp).
    void RitaMig(QPainter& g, double xOffset, double yOffset, double scale,
                 const DrawOptions& options) const override;
    // Draws box 2 (the expected outcome) and its selection frame.
    // Defined in diagram/ (DeviationDrawing.cpp).
    void RitaMig2(QPainter& g, double xOffset, double yOffset, double scale,
                  const DrawOptions& options) const;
    std::unique_ptr<Avvikelse> Clone() const;
    std::unique_ptr<QUORObjekt> CloneElement() const override;

private:
    // The second box's text height as last measured.
    MeasuredHeight measuredHeight2_;
    BoxAppearance expectedOutcomeLook_ = DefaultAppearance(1);
};

} // namespace orlev
