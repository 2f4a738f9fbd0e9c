/*
 * Builds and runs the Text box editor for a Fritext. Only the text, fixed-width check, font, text
 * size and text colour are visible. The other standard controls sit hidden to the right of the
 * 370-wide window, so the base class still finds, loads and stores them. SetupEditFields also
 * loads the automatic height and position, but writeFields stores only kTextBoxFields, so those
 * loaded values are dropped. The preview draws the text alone with drawing::drawBoxText, from the
 * current control values.
 */
#include "editors/EditTextFonster.h"

#include "diagram/DrawingTools.h"
#include "editors/EditorConversions.h"
#include "editors/EditorPreview.h"
#include "editors/FargValjarRuta.h"
#include "editors/FontMenu.h"
#include "model/Fritext.h"
#include "strings/DynStrings.h"

#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

#include <algorithm>

namespace orlev {

using namespace EditorConversions;

namespace {

// Position and AutoHeight are left out of this set. SetupEditFields adds them for loading only, so
// they are never written.
constexpr ElementEditor::Fields kTextBoxFields =
    ElementEditor::Field::Title | ElementEditor::Field::Description
    | ElementEditor::Field::Colours | ElementEditor::Field::FixedWidth
    | ElementEditor::Field::LineSize | ElementEditor::Field::FontSize
    | ElementEditor::Field::Font;

// The preview's text stands where the other previews put a box's title.
constexpr int kTextLeft = 16;
constexpr int kTextTop = 9; // first baseline: this + 6 + the text size
constexpr int kTextWidth = 168;
// The preview is 100 high: a larger text shows nothing more, and this bound
// keeps any typed number quick to draw.
constexpr int kLargestTextSize = 400;

} // namespace

// The window is 370 by 532; every control at x 380 or beyond is hidden outside it.
EditTextFonster::EditTextFonster(QWidget* parent)
    : ElementEditor(DynStrings::strT(), QSize(370, 532), parent)
{
    using C = ControlClass;
    // namnField and beskrivningField get the Edit menu; only beskrivningField takes OK's default
    // role away while focused, so Return types a line break in the text.
    build({
              {"Label18", C::Label, 20, 21, 98, 20, 7, "strDiaText", nullptr, kShown},
              {"beskrivningField", C::TextArea, 130, 20, 220, 174, 1, nullptr, nullptr, kShown},
              {"autoSizeCheck", C::CheckBox, 130, 206, 208, 20, 6, "strDiaFixedWidth", nullptr,
               kChecked},
              {"Label15", C::Label, 20, 240, 98, 20, 8, "strDiaFont", nullptr, kShown},
              {"fontMenu", C::PopupMenu, 130, 239, 220, 22, 2, nullptr, nullptr, kShown},
              {"Label16", C::Label, 20, 274, 98, 20, 9, "strDiaSize", nullptr, kShown},
              {"textsizeField", C::TextField, 130, 273, 60, 22, 3, nullptr, nullptr, kShown},
              {"Label17", C::Label, 20, 312, 98, 20, 10, "strDiaColor", nullptr, kShown},
              {"fargValjare(2)", C::ColourChooser, 130, 307, 60, 25, 11, nullptr, nullptr, kShown},
              {"exempelBild", C::Canvas, 130, 344, 220, 100, 12, nullptr, nullptr, kShown},
              {"PushButton2", C::PushButton, 178, 490, 80, 22, 5, "strCancel", nullptr, kShown},
              {"OKButton", C::PushButton, 270, 490, 80, 22, 4, "strOK", nullptr, kDefaultButton},
              // Never shown: these fields pass through OK or are not written.
              {"namnField", C::TextField, 400, 20, 220, 22, 0, nullptr, nullptr, kHidden},
              {"Label1", C::Label, 380, 0, 98, 20, 13, "strDiaTitle", nullptr, kHidden},
              {"linesizeField", C::TextField, 400, 70, 60, 22, 14, nullptr, nullptr, kHidden},
              {"Label7", C::Label, 380, 50, 98, 20, 15, nullptr, "Ramstorlek:", kHidden},
              {"fargValjare(0)", C::ColourChooser, 400, 120, 50, 25, 16, nullptr, nullptr, kHidden},
              {"Label12", C::Label, 380, 100, 98, 20, 17, nullptr, "Färg:", kHidden},
              {"fargValjare(1)", C::ColourChooser, 400, 170, 50, 25, 18, nullptr, nullptr, kHidden},
              {"Label9", C::Label, 380, 150, 98, 20, 19, nullptr, "Fyllningsfärg:", kHidden},
              {"autoHeightCheck", C::CheckBox, 400, 200, 208, 20, 20, "strDiaAutoHeight", nullptr,
               kChecked | kHidden},
              {"xField", C::TextField, 400, 230, 60, 22, 21, nullptr, nullptr, kHidden | kDisabled},
              {"Label5", C::Label, 380, 230, 20, 20, 22, nullptr, "X:", kHidden | kDisabled},
              {"yField", C::TextField, 400, 260, 60, 22, 23, nullptr, nullptr, kHidden | kDisabled},
              {"Label3", C::Label, 380, 260, 20, 20, 24, nullptr, "Y:", kHidden | kDisabled},
              {"wField", C::TextField, 500, 230, 60, 22, 25, nullptr, nullptr, kHidden | kDisabled},
              {"Label14", C::Label, 470, 230, 98, 20, 26, "strDiaWidth", nullptr,
               kHidden | kDisabled},
              {"hField", C::TextField, 500, 260, 60, 22, 27, nullptr, nullptr, kHidden | kDisabled},
              {"Label13", C::Label, 470, 260, 98, 20, 28, "strDiaHeight", nullptr,
               kHidden | kDisabled},
          },
          {QStringLiteral("namnField"), QStringLiteral("beskrivningField")},
          {QStringLiteral("beskrivningField")});

    // The preview shows the text, so typing it repaints the preview.
    connect(beskrivningField, &QPlainTextEdit::textChanged, this,
            &EditTextFonster::repaintPreview);
    // The preview calls back into this dialog for every paint.
    exempelBild->setPainter([this](QPainter& g) { exempelBild_Paint(g); });
}

bool EditTextFonster::DoDialog(Fritext* textBox, QWidget* parent)
{
    // Without a text box no dialog is built and nothing is shown.
    if (!textBox)
        return false;
    // A fresh dialog is built on each call, so nothing carries over between edits.
    EditTextFonster dialog(parent);
    dialog.dennaFritext = textBox;
    return dialog.runDialog();
}

void EditTextFonster::SetupEditFields()
{
    // DoDialog sets dennaFritext before runDialog, so it is set whenever this runs.
    const Fritext& textBox = *dennaFritext;
    setWindowTitle(DynStrings::strDiaEdit() + DynStrings::strT() + QStringLiteral(": ")
                   + textBox.GetTranslatedIDNR());
    // The automatic height and the position are shown in hidden fields only.
    loadFields(textBox, kTextBoxFields | Field::AutoHeight | Field::Position);
    // The title field is hidden: the text is where the user starts.
    namnField->setSelection(0, namnField->text().size());
    // The focus goes to the text area directly; selectTitle would focus the hidden title field.
    beskrivningField->setFocus();
}

void EditTextFonster::writeFields()
{
    // The hidden title, frame size and frame and fill colours are stored again from the values
    // they were loaded with. The loaded X, Y, width, height and automatic height are not written.
    storeFields(*dennaFritext, kTextBoxFields);
}

void EditTextFonster::exempelBild_Paint(QPainter& g) const
{
    // The canvas is cleared to white before the text is drawn.
    g.fillRect(g.window(), Qt::white);
    // The font menu's choice falls back on the box's stored rutFont, or an empty string when no
    // box is set.
    const QString font =
        FontMenu::chosen(*fontMenu, dennaFritext ? dennaFritext->rutFont : QString());
    // The text passes through the same conversions writeFields uses. The size is held within
    // kFontSize and then cut to kLargestTextSize, so a typed 1000 draws at 400 at most.
    drawing::drawBoxText(g,
                         {descriptionFromArea(areaText(*beskrivningField)), font,
                          std::min(numberFromField(textsizeField->text(), ValueRanges::kFontSize),
                                   kLargestTextSize),
                          drawing::colourOf(fargValjare[2]->GetFarg()), false},
                         kTextLeft, kTextTop, kTextWidth, 0, 1.0);
}

} // namespace orlev
