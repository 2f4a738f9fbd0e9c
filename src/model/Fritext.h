#pragma once

#include "model/QUORObjekt.h"

namespace orlev {

// A free text box attached to an event. Its text is `beskrivning`; its
// Xpos/Ypos are offsets from the event's top-left corner, so it follows the
// event. Every operation that takes or returns a position speaks document
// coordinates and converts.
class Fritext final : public QUORObjekt {
public:
    static constexpr int kTextBoxWidth = 150; // minMaxVidd of a text box (unused by its sizing)
    static constexpr int kPlaceAboveEvent = -1; // PlaceraMig value that puts it above the event

    Fritext(const QString& text, QUORObjekt* owner);

    ElementKind kind() const override { return ElementKind::TextBox; }

    int GetElementIndex(bool eventWanted) const override;

    void PlaceraMig(int value);
    // The document rectangle's left and top.
    int GetDocumentX() const;
    int GetDocumentY() const;

    QUORObjekt* PointInsideMe(int x, int y) override;
    bool PointInsideChangeWidth(int x, int y) const override;
    bool PointInsideChangeHeight(int x, int y) const override;
    bool PointInsideChangeSize(int x, int y) const override;
    QPoint GetMinPoint() const override;
    QPoint GetMaxPoint() const override;
    void FlyttaMig(int x, int y, bool withChildren) override;
    void JusteraMinStorlek() override;

    // Draws the text at the event's position plus the relative position.
    // Defined in diagram/ (TextBoxDrawing.cpp).
    void RitaMig(QPainter& g, double xOffset, double yOffset, double scale,
                 const DrawOptions& options) const override;
    std::unique_ptr<Fritext> Clone() const;
    std::unique_ptr<QUORObjekt> CloneElement() const override;
};

} // namespace orlev
