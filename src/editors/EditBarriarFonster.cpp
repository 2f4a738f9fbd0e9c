/*
 * Builds the Barrier editor from a control table, then wires the three type buttons and the
 * preview canvas. DoDialog creates the editor for one barrier and runs it. SetupEditFields copies
 * the barrier into the controls, and writeFields copies them back only on OK. The chosen type
 * lives in tempTyp, which the type buttons set, the preview draws and writeFields stores. The
 * preview builds a throwaway barrier under a sample event from the current control values, so
 * nothing reaches the edited barrier before OK.
 */
#include "editors/EditBarriarFonster.h"

#include "core/Rounding.h"
#include "editors/EditorConversions.h"
#include "editors/EditorPreview.h"
#include "editors/FargValjarRuta.h"
#include "editors/FontMenu.h"
#include "model/Barriar.h"
#include "model/Handelse.h"
#include "strings/DynStrings.h"

#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <algorithm>

namespace orlev {

using namespace EditorConversions;

namespace {

// The fields the shared helpers load and store. Line size is left out because it is loaded by the
// shared loader but stored through outlineFromField, which holds it to 1..5.
constexpr ElementEditor::Fields kBarrierFields =
    ElementEditor::Field::Title | ElementEditor::Field::Description
    | ElementEditor::Field::FixedWidth | ElementEditor::Field::Colours
    | ElementEditor::Field::FontSize | ElementEditor::Field::Font;

// The preview's barrier hangs under an event whose top-left corner is at
// (0, -20), one unit below it, and is drawn with the document point (1, 1)
// at the canvas origin: the bar stands at canvas (43, 10).
constexpr int kSampleEventY = -20;
constexpr int kSampleSpacing = 1;
constexpr double kSampleOrigin = 1;
// A larger text shows nothing more in the 100 high preview.
constexpr int kLargestTextSize = 400;

} // namespace

EditBarriarFonster::EditBarriarFonster(QWidget* parent)
    : ElementEditor(DynStrings::strB(), QSize(370, 680), parent)
{
    using C = ControlClass;
    // The X, Y, W and H rows sit at x 380 or more, past the 370 wide window. The automatic
    // position and height boxes are checked but hidden, so they belong to no visible layout.
    build({
              {"Label1", C::Label, 20, 16, 98, 20, 11, "strDiaTitle", nullptr, kShown},
              {"namnField", C::TextField, 130, 14, 220, 22, 0, nullptr, nullptr, kShown},
              {"autoSizeCheck", C::CheckBox, 130, 48, 208, 20, 10, "strDiaFixedWidth", nullptr,
               kChecked},
              {"Label3", C::Label, 20, 80, 98, 20, 12, "strDiaBT", nullptr, kShown},
              {"typeRadioB(0)", C::RadioButton, 130, 80, 220, 20, 1, "strBFungerande", nullptr,
               kShown},
              {"typeRadioB(1)", C::RadioButton, 130, 112, 220, 20, 2, "strBBrusten", nullptr,
               kShown},
              {"typeRadioB(2)", C::RadioButton, 130, 144, 220, 20, 3, "strBSaknad", nullptr,
               kShown},
              {"Label9", C::Label, 20, 177, 98, 20, 13, "strDiaComments", nullptr, kShown},
              {"beskrivningField", C::TextArea, 130, 176, 220, 120, 4, nullptr, nullptr, kShown},
              {"Label10", C::Label, 20, 309, 98, 20, 14, "strDiaOutlineSize", nullptr, kShown},
              {"linesizeField", C::TextField, 130, 308, 60, 22, 7, nullptr, nullptr, kShown},
              {"Label16", C::Label, 202, 309, 98, 20, 15, nullptr, "(1–5)", kShown},
              {"Label15", C::Label, 20, 347, 98, 20, 16, "strDiaColor", nullptr, kShown},
              {"fargValjare(0)", C::ColourChooser, 130, 342, 60, 25, 17, nullptr, nullptr, kShown},
              {"Label12", C::Label, 20, 384, 98, 20, 18, "strDiaFillColor", nullptr, kShown},
              {"fargValjare(1)", C::ColourChooser, 130, 379, 60, 25, 19, nullptr, nullptr, kShown},
              {"Label11", C::Label, 20, 417, 98, 20, 20, "strDiaFont", nullptr, kShown},
              {"fontMenu", C::PopupMenu, 130, 416, 220, 22, 8, nullptr, nullptr, kShown},
              {"Label13", C::Label, 20, 451, 98, 20, 21, "strDiaSize", nullptr, kShown},
              {"textsizeField", C::TextField, 130, 450, 60, 22, 9, nullptr, nullptr, kShown},
              {"Label14", C::Label, 33, 489, 85, 20, 22, "strDiaColor", nullptr, kShown},
              {"fargValjare(2)", C::ColourChooser, 130, 484, 60, 25, 23, nullptr, nullptr, kShown},
              {"exempelBild", C::Canvas, 130, 521, 220, 100, 24, nullptr, nullptr, kShown},
              {"PushButton2", C::PushButton, 178, 638, 80, 22, 6, "strCancel", nullptr, kShown},
              {"OKButton", C::PushButton, 270, 638, 80, 22, 5, "strOK", nullptr, kDefaultButton},
              // Never shown, loaded or read.
              {"Label7", C::Label, 380, 14, 20, 20, 25, nullptr, "X:", kHidden | kDisabled},
              {"xField", C::TextField, 404, 14, 60, 22, 26, nullptr, nullptr, kHidden | kDisabled},
              {"Label5", C::Label, 380, 48, 20, 20, 27, nullptr, "Y:", kHidden | kDisabled},
              {"yField", C::TextField, 404, 48, 60, 22, 28, nullptr, nullptr, kHidden | kDisabled},
              {"Label8", C::Label, 380, 82, 20, 20, 29, nullptr, "W:", kHidden | kDisabled},
              {"wField", C::TextField, 404, 82, 60, 22, 30, nullptr, nullptr, kHidden | kDisabled},
              {"Label6", C::Label, 380, 116, 20, 20, 31, nullptr, "H:", kHidden | kDisabled},
              {"hField", C::TextField, 404, 116, 60, 22, 32, nullptr, nullptr, kHidden | kDisabled},
              {"autoPosCheck", C::CheckBox, 380, 150, 208, 20, 33, "strDiaAutoPosition", nullptr,
               kChecked | kHidden},
              {"autoHeightCheck", C::CheckBox, 380, 184, 208, 20, 34, "strDiaAutoHeight", nullptr,
               kChecked | kHidden},
          },
          {QStringLiteral("namnField"), QStringLiteral("beskrivningField")},
          {QStringLiteral("beskrivningField")});

    // toggled fires for the button being cleared as well as the one being checked. Acting only
    // when checked calls typeRadioB_Action once per choice.
    for (int i = 0; i < kTypeButtons; ++i) {
        typeRadioB[i] = control<QRadioButton>(DialogControls::memberName("typeRadioB", i));
        connect(typeRadioB[i], &QRadioButton::toggled, this, [this, i](bool checked) {
            if (checked)
                typeRadioB_Action(i);
        });
    }
    exempelBild->setPainter([this](QPainter& g) { exempelBild_Paint(g); });
}

bool EditBarriarFonster::DoDialog(Barriar* barrier, QWidget* parent)
{
    // With no barrier there is nothing to load, and no editor is shown.
    if (!barrier)
        return false;
    EditBarriarFonster dialog(parent);
    dialog.dennaBarriar = barrier;
    return dialog.runDialog();
}

int EditBarriarFonster::outlineFromField(const QString& text)
{
    return truncateTowardZero(realFromField(text, {kSmallestOutline, kLargestOutline}));
}

void EditBarriarFonster::SetupEditFields()
{
    const Barriar& barrier = *dennaBarriar;
    // The window title reads the edit string, the barrier string, ": " and the barrier's
    // translated ID.
    setWindowTitle(DynStrings::strDiaEdit() + DynStrings::strB() + QStringLiteral(": ")
                   + barrier.GetTranslatedIDNR());
    // tempTyp is set before any button is checked. The toggled handler that setChecked triggers
    // then stores the same value it already holds.
    tempTyp = barrier.typ;
    // The range check keeps a stored type outside 0..2 from indexing past typeRadioB, and no
    // button is checked for it.
    if (tempTyp >= 0 && tempTyp < kTypeButtons)
        typeRadioB[tempTyp]->setChecked(true);
    // Line size is loaded here with the other fields but stored in writeFields by its own
    // conversion.
    loadFields(barrier, kBarrierFields | Field::LineSize);
    selectTitle();
}

void EditBarriarFonster::writeFields()
{
    Barriar& barrier = *dennaBarriar;
    // Line size is not in kBarrierFields, so storeFields leaves it alone and the assignment below
    // is the only write. For example, a field holding "7.5" stores 5.
    storeFields(barrier, kBarrierFields);
    barrier.typ = tempTyp;
    barrier.lineSize = outlineFromField(linesizeField->text());
}

void EditBarriarFonster::typeRadioB_Action(int index)
{
    // Repainting right away lets the preview show the new type before OK.
    tempTyp = index;
    repaintPreview();
}

void EditBarriarFonster::exempelBild_Paint(QPainter& g) const
{
    // The whole canvas is cleared first, because the barrier's drawing covers only its own shapes.
    g.fillRect(g.window(), Qt::white);
    Handelse event(QStringLiteral("H"));
    event.Xpos = 0;
    event.Ypos = kSampleEventY;
    // The sample barrier takes its title from the field as typed, so the preview follows unsaved
    // edits.
    Barriar barrier(namnField->text(), &event);
    barrier.PlaceraMig(kSampleSpacing);
    barrier.typ = tempTyp;
    barrier.frameColor = fargValjare[0]->GetFarg();
    barrier.backColor = fargValjare[1]->GetFarg();
    barrier.textColor = fargValjare[2]->GetFarg();
    // The text size is first held to the shared font-size range, then capped. A field reading 1000
    // is drawn at no more than 400.
    barrier.fontSize =
        std::min(numberFromField(textsizeField->text(), ValueRanges::kFontSize), kLargestTextSize);
    // The edited barrier's own font is passed along with the menu. An empty string is passed when
    // no barrier is set yet, which keeps the painter from dereferencing null.
    barrier.rutFont = FontMenu::chosen(*fontMenu, dennaBarriar ? dennaBarriar->rutFont : QString());
    barrier.lineSize = outlineFromField(linesizeField->text());
    barrier.UpdateLabelRect(); // as the layout records a document's barriers
    barrier.RitaMig(g, kSampleOrigin, kSampleOrigin, 1.0, DrawOptions());
}

} // namespace orlev
