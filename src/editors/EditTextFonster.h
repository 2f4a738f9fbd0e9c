#pragma once

#include "editors/ElementEditor.h"

class QPainter;

namespace orlev {

class Fritext;

// The Text box editor: the text, its font, size and colour, and fixed
// width, with a preview of the text. The title, frame size and frame and
// fill colours have only hidden controls and pass through OK unchanged; the
// automatic height, position and size are not written.
class EditTextFonster : public ElementEditor {
    Q_OBJECT
public:
    explicit EditTextFonster(QWidget* parent = nullptr);

    // Edits `textBox` in a new Text box editor; true only after OK, when
    // every field has been written into it. No text box gives false.
    static bool DoDialog(Fritext* textBox, QWidget* parent = nullptr);

    Fritext* dennaFritext = nullptr;

protected:
    void SetupEditFields() override;
    void writeFields() override;

private:
    void exempelBild_Paint(QPainter& g) const;
};

} // namespace orlev
