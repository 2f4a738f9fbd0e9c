#pragma once

#include "editors/ElementEditor.h"

class QPainter;
class QRadioButton;

namespace orlev {

class Barriar;

// The Barrier editor: title, type (functional, broken, lacking/potential),
// description, outline size (held to 1..5), colours, font, text size and
// fixed width, with a preview drawn by the diagram's own barrier drawing.
class EditBarriarFonster : public ElementEditor {
    Q_OBJECT
public:
    static constexpr int kTypeButtons = 3;
    static constexpr int kSmallestOutline = 1;
    static constexpr int kLargestOutline = 5;

    explicit EditBarriarFonster(QWidget* parent = nullptr);

    // Edits `barrier` in a new Barrier editor; true only after OK, when
    // every field has been written into it. No barrier gives false.
    static bool DoDialog(Barriar* barrier, QWidget* parent = nullptr);

    // The outline size a field's text stores: the number held to 1..5, then
    // its fraction dropped ("abc" -> 1, "9" -> 5, "4.9" and "4,9" -> 4).
    static int outlineFromField(const QString& text);

    Barriar* dennaBarriar = nullptr;
    // The type OK stores: the barrier's own until a type button is chosen,
    // so a stored type no button stands for survives an untouched OK.
    int tempTyp = -1;
    QRadioButton* typeRadioB[kTypeButtons] = {};

protected:
    void SetupEditFields() override;
    void writeFields() override;

private:
    void typeRadioB_Action(int index);
    void exempelBild_Paint(QPainter& g) const;
};

} // namespace orlev
