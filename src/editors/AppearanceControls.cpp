/*
 * Copies one box's appearance between a BoxAppearance and a set of editor controls, limited to the
 * field groups the caller names. load fills the colour choosers, size fields and font menu from
 * the look, and store writes them back. Any control left as nullptr is skipped both ways, so that
 * part of the look or the control stays as it was.
 */
#include "editors/AppearanceControls.h"

#include "editors/EditorConversions.h"
#include "editors/FargValjarRuta.h"
#include "editors/FontMenu.h"
#include "model/BoxAppearance.h"
#include "platform/Platform.h"

#include <QComboBox>
#include <QLineEdit>

namespace orlev {

using namespace EditorConversions;
using Field = ElementEditor::Field;

void AppearanceControls::load(const BoxAppearance& look, ElementEditor::Fields fields) const
{
    if (fields.testFlag(Field::Colours)) {
        // The order frame, fill, text matches colours[0..2], so index i pairs each value with its
        // own chooser.
        const quint32 values[3] = {look.frameColor, look.backColor, look.textColor};
        for (int i = 0; i < 3; ++i) {
            if (colours[i])
                colours[i]->SetFarg(values[i]);
        }
    }
    if (fields.testFlag(Field::LineSize) && lineSize)
        lineSize->setText(numberToField(look.lineSize));
    if (fields.testFlag(Field::FontSize) && fontSize)
        fontSize->setText(numberToField(look.fontSize));
    if (fields.testFlag(Field::Font) && font)
        FontMenu::fill(*font, Platform::instance().fontFamilies(), look.rutFont);
}

void AppearanceControls::store(BoxAppearance& look, ElementEditor::Fields fields) const
{
    if (fields.testFlag(Field::Colours)) {
        if (colours[0])
            look.frameColor = colours[0]->GetFarg();
        if (colours[1])
            look.backColor = colours[1]->GetFarg();
        // Only the text colour goes through textColourFromChooser; frame and fill are stored
        // exactly as the choosers give them.
        if (colours[2])
            look.textColor = textColourFromChooser(colours[2]->GetFarg());
    }
    if (fields.testFlag(Field::LineSize) && lineSize)
        look.lineSize = numberFromField(lineSize->text(), ValueRanges::kLineWidth);
    // Both numbers are read through numberFromField against their own range, line width and font
    // size.
    if (fields.testFlag(Field::FontSize) && fontSize)
        look.fontSize = numberFromField(fontSize->text(), ValueRanges::kFontSize);
    if (fields.testFlag(Field::Font) && font)
        look.rutFont = FontMenu::chosen(*font, look.rutFont);
}

} // namespace orlev
