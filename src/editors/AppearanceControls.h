#pragma once

#include "editors/ElementEditor.h"

class QComboBox;
class QLineEdit;

namespace orlev {

class FargValjarRuta;
struct BoxAppearance;

// The controls of one box's appearance in an editor: frame, fill and text
// colour choosers, frame size and text size fields, font menu (nullptr
// where the editor has none). An editor has one set for the element's own
// box; the Deviation editor a second for the expected-outcome box.
struct AppearanceControls {
    FargValjarRuta* colours[3] = {nullptr, nullptr, nullptr}; // frame, fill, text
    QLineEdit* lineSize = nullptr;
    QLineEdit* fontSize = nullptr;
    QComboBox* font = nullptr;

    // Shows the parts of `look` named in `fields` (Colours, LineSize,
    // FontSize, Font) in the controls.
    void load(const BoxAppearance& look, ElementEditor::Fields fields) const;
    // Writes those parts of the controls into `look`; a font the menu
    // cannot show stays as it was.
    void store(BoxAppearance& look, ElementEditor::Fields fields) const;
};

} // namespace orlev
