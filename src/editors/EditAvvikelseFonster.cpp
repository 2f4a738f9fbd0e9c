/*
 * Edits a deviation in a fixed-layout dialog with two boxes. The real-outcome box uses the
 * editor's standard controls, and the expected-outcome box uses a second title and description,
 * its own size fields, font menu, colour choosers 3 to 5 and preview. DoDialog makes the dialog
 * and runs it. SetupEditFields loads texts, flags and both appearances into the controls, and
 * writeFields stores them back. appearanceControls is the one mapping from a box to its controls,
 * shared by loading, storing and painting the previews. Reset fills the controls with defaults and
 * leaves the deviation untouched.
 */
#include "editors/EditAvvikelseFonster.h"

#include "core/ControlCharacters.h"
#include "editors/AppearanceControls.h"
#include "editors/EditorConversions.h"
#include "editors/EditorPreview.h"
#include "editors/EventPreview.h"
#include "editors/FargValjarRuta.h"
#include "editors/FontMenu.h"
#include "model/Avvikelse.h"
#include "strings/DynStrings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace orlev {

using namespace EditorConversions;

namespace {

// The deviation's texts and the three flags of the deviation as a whole;
// box 1's appearance. Box 2's fields have no standard controls.
constexpr ElementEditor::Fields kTextsAndFlags =
    ElementEditor::Field::Title | ElementEditor::Field::Description
    | ElementEditor::Field::AutoPosition | ElementEditor::Field::AutoHeight
    | ElementEditor::Field::FixedWidth;
// Both boxes use every appearance group, through different control sets.
constexpr ElementEditor::Fields kAppearance =
    ElementEditor::Field::Colours | ElementEditor::Field::LineSize
    | ElementEditor::Field::FontSize | ElementEditor::Field::Font;

} // namespace

EditAvvikelseFonster::EditAvvikelseFonster(QWidget* parent)
    : ElementEditor(DynStrings::strA(), QSize(792, 597), parent)
{
    using C = ControlClass;
    // The position and size fields and their labels are built hidden and disabled. Several lie
    // outside the 792-pixel-wide window, at x 829 or 934 or at negative x.
    constexpr unsigned kOff = kHidden | kDisabled;
    // The tab column runs down the left, expected-outcome column first: namnField1 is 0,
    // fUtfallField 1, beskrivningField1 2, and then the right column begins with namnField at 3.
    // The three check boxes come last, at 53 to 55.
    build({
              {"OKButton", C::PushButton, 692, 555, 80, 22, 26, "strOK", nullptr, kDefaultButton},
              {"CancelButton", C::PushButton, 508, 555, 80, 22, 27, "strCancel", nullptr, kShown},
              {"Label3", C::Label, 20, 48, 138, 20, 30, "strDiaFUtfall", nullptr, kShown},
              {"fUtfallField", C::TextField, 170, 50, 220, 22, 1, nullptr, nullptr, kShown},
              {"Label7", C::Label, 402, 49, 138, 20, 28, "strDiaVUtfall", nullptr, kShown},
              {"vUtfallField", C::TextField, 552, 50, 220, 22, 4, nullptr, nullptr, kShown},
              {"beskrivningField", C::TextArea, 552, 84, 220, 66, 5, nullptr, nullptr, kShown},
              {"namnField", C::TextField, 552, 14, 220, 22, 3, nullptr, nullptr, kShown},
              {"yField", C::TextField, 829, 27, 60, 20, 7, nullptr, nullptr, kOff},
              {"Label9", C::Label, 805, 28, 20, 20, 34, nullptr, "Y:", kOff},
              {"xField", C::TextField, 829, 0, 60, 20, 6, nullptr, nullptr, kOff},
              {"Label11", C::Label, 805, 1, 20, 20, 35, nullptr, "X:", kOff},
              {"exempelBild", C::Canvas, 552, 409, 220, 100, 25, nullptr, nullptr, kShown},
              {"hField", C::TextField, 934, 196, 60, 22, 18, nullptr, nullptr, kOff},
              {"Label12", C::Label, 784, 198, 138, 20, 29, "strDiaHeight", nullptr, kOff},
              {"linesizeField", C::TextField, 552, 196, 60, 22, 19, nullptr, nullptr, kShown},
              {"Label14", C::Label, 402, 196, 138, 20, 37, "strDiaFrameSize", nullptr, kShown},
              {"Label15", C::Label, 475, 304, 65, 20, 31, "strDiaFont", nullptr, kShown},
              {"textsizeField", C::TextField, 552, 338, 60, 22, 23, nullptr, nullptr, kShown},
              {"fontMenu", C::PopupMenu, 552, 304, 143, 22, 22, nullptr, nullptr, kShown},
              {"Label16", C::Label, 402, 272, 138, 20, 32, "strDiaFillColor", nullptr, kShown},
              {"Label18", C::Label, 402, 377, 138, 20, 38, "strDiaColor", nullptr, kShown},
              {"Label19", C::Label, 406, 235, 132, 20, 39, "strDiaColor", nullptr, kShown},
              {"fargValjare(2)", C::ColourChooser, 552, 372, 60, 25, 24, nullptr, nullptr, kShown},
              {"fargValjare(1)", C::ColourChooser, 552, 267, 60, 25, 21, nullptr, nullptr, kShown},
              {"fargValjare(0)", C::ColourChooser, 552, 230, 60, 25, 20, nullptr, nullptr, kShown},
              {"Label1", C::Label, 20, 16, 138, 20, 41, "strDiaTitle", nullptr, kShown},
              {"Label20", C::Label, 20, 85, 138, 20, 40, "strDiaComments", nullptr, kShown},
              {"exempelBild1", C::Canvas, 170, 443, 220, 100, 16, nullptr, nullptr, kShown},
              {"hField1", C::TextField, -92, 230, 60, 22, 9, nullptr, nullptr, kOff},
              {"Label21", C::Label, -242, 232, 138, 20, 43, "strDiaHeight", nullptr, kOff},
              {"wField1", C::TextField, -92, 196, 60, 22, 8, nullptr, nullptr, kOff},
              {"Label22", C::Label, -242, 198, 138, 20, 46, "strDiaWidth", nullptr, kOff},
              {"linesizeField1", C::TextField, 170, 230, 60, 22, 10, nullptr, nullptr, kShown},
              {"Label24", C::Label, 20, 340, 138, 20, 49, "strDiaFont", nullptr, kShown},
              {"textsizeField1", C::TextField, 170, 372, 60, 22, 14, nullptr, nullptr, kShown},
              {"fontMenu1", C::PopupMenu, 170, 338, 143, 22, 13, nullptr, nullptr, kShown},
              {"Label25", C::Label, 20, 306, 138, 20, 44, "strDiaFillColor", nullptr, kShown},
              {"Label26", C::Label, 20, 374, 138, 20, 51, "strDiaSize", nullptr, kShown},
              {"Label27", C::Label, 20, 411, 138, 20, 50, "strDiaColor", nullptr, kShown},
              {"Label28", C::Label, 20, 269, 138, 20, 47, "strDiaColor", nullptr, kShown},
              {"fargValjare(5)", C::ColourChooser, 170, 406, 60, 25, 15, nullptr, nullptr, kShown},
              {"fargValjare(4)", C::ColourChooser, 170, 301, 60, 25, 12, nullptr, nullptr, kShown},
              {"fargValjare(3)", C::ColourChooser, 170, 264, 60, 25, 11, nullptr, nullptr, kShown},
              {"namnField1", C::TextField, 170, 14, 220, 22, 0, nullptr, nullptr, kShown},
              {"Label2", C::Label, 402, 16, 138, 20, 42, "strDiaTitle", nullptr, kShown},
              {"beskrivningField1", C::TextArea, 170, 84, 220, 66, 2, nullptr, nullptr, kShown},
              {"Label29", C::Label, 402, 85, 138, 20, 45, "strDiaComments", nullptr, kShown},
              {"wField", C::TextField, 934, 162, 60, 22, 17, nullptr, nullptr, kOff},
              {"Label13", C::Label, 784, 164, 138, 20, 33, "strDiaWidth", nullptr, kOff},
              {"Label17", C::Label, 402, 340, 138, 20, 36, "strDiaSize", nullptr, kShown},
              {"ResetButton", C::PushButton, 600, 555, 80, 22, 52, "strReset", nullptr, kShown},
              {"autoSizeCheck", C::CheckBox, 170, 164, 208, 20, 53, "strDiaFixedWidth", nullptr,
               kChecked},
              {"autoPosCheck", C::CheckBox, 269, 262, 208, 20, 54, "strDiaAutoPosition", nullptr,
               kChecked | kHidden},
              {"Label23", C::Label, 20, 230, 138, 20, 48, "strDiaFrameSize", nullptr, kShown},
              {"autoHeightCheck", C::CheckBox, 170, 198, 208, 20, 55, "strDiaAutoHeight", nullptr,
               kChecked},
          },
          {QStringLiteral("namnField"), QStringLiteral("namnField1"),
           QStringLiteral("fUtfallField"), QStringLiteral("vUtfallField"),
           QStringLiteral("beskrivningField"), QStringLiteral("beskrivningField1")},
          // Return on a focused Cancel or Reset must not store the changes
          // with OK; the buttons themselves answer Space.
          {QStringLiteral("beskrivningField"), QStringLiteral("beskrivningField1"),
           QStringLiteral("CancelButton"), QStringLiteral("ResetButton")});

    // These are found by object name after build, so each string must match the table's name
    // column exactly.
    CancelButton = control<QPushButton>(QStringLiteral("CancelButton"));
    ResetButton = control<QPushButton>(QStringLiteral("ResetButton"));
    fUtfallField = control<QLineEdit>(QStringLiteral("fUtfallField"));
    vUtfallField = control<QLineEdit>(QStringLiteral("vUtfallField"));
    namnField1 = control<QLineEdit>(QStringLiteral("namnField1"));
    beskrivningField1 = control<QPlainTextEdit>(QStringLiteral("beskrivningField1"));
    linesizeField1 = control<QLineEdit>(QStringLiteral("linesizeField1"));
    textsizeField1 = control<QLineEdit>(QStringLiteral("textsizeField1"));
    fontMenu1 = control<QComboBox>(QStringLiteral("fontMenu1"));
    // Array members 3 to 5 are the expected box's frame, fill and text choosers, in that order;
    // members 0 to 2 belong to the real-outcome box through fargValjare.
    for (int i = 0; i < 3; ++i)
        fargValjare2[i] = control<FargValjarRuta>(DialogControls::memberName("fargValjare", i + 3));
    exempelBild1 = control<EditorPreview>(QStringLiteral("exempelBild1"));

    connect(CancelButton, &QPushButton::clicked, this, &EditAvvikelseFonster::PushButton2_Action);
    connect(ResetButton, &QPushButton::clicked, this, &EditAvvikelseFonster::ResetButton_Action);
    // Only the expected box's preview is wired here. Typing its title or sizes, or switching its
    // font, repaints it.
    for (QLineEdit* field : {namnField1, linesizeField1, textsizeField1})
        connect(field, &QLineEdit::textChanged, exempelBild1, qOverload<>(&QWidget::update));
    connect(fontMenu1, &QComboBox::currentIndexChanged, exempelBild1,
            qOverload<>(&QWidget::update));
    // Leaving any of the six colour choosers repaints both previews, whichever box the chooser
    // belongs to.
    for (FargValjarRuta* chooser : {fargValjare[0], fargValjare[1], fargValjare[2],
                                    fargValjare2[0], fargValjare2[1], fargValjare2[2]})
        connect(chooser, &FargValjarRuta::mouseExited, this,
                &EditAvvikelseFonster::repaintBothPreviews);
    // Each preview is painted through paintPreview for its own box. The lambdas capture this, so
    // they are valid only while the dialog exists.
    exempelBild->setPainter([this](QPainter& g) { paintPreview(g, Avvikelse::kRealOutcomeBox); });
    exempelBild1->setPainter(
        [this](QPainter& g) { paintPreview(g, Avvikelse::kExpectedOutcomeBox); });
}

bool EditAvvikelseFonster::DoDialog(Avvikelse* deviation, QWidget* parent)
{
    // A null deviation opens no dialog and counts as not confirmed.
    if (!deviation)
        return false;
    // The dialog lives only for this call. dennaAvvikelse is set before runDialog because the
    // loading, storing and painting members read through it.
    EditAvvikelseFonster dialog(parent);
    dialog.dennaAvvikelse = deviation;
    return dialog.runDialog();
}

void EditAvvikelseFonster::SetupEditFields()
{
    // For example, the edit prefix, the element name, ": " and then the deviation's translated id.
    setWindowTitle(DynStrings::strDiaEdit() + DynStrings::strA() + QStringLiteral(": ")
                   + dennaAvvikelse->GetTranslatedIDNR());
    // The texts and flags load first and both appearances next; selectTitle comes last.
    loadTextsAndFlags();
    loadAppearance(*dennaAvvikelse);
    selectTitle();
}

void EditAvvikelseFonster::loadTextsAndFlags()
{
    const Avvikelse& deviation = *dennaAvvikelse;
    // loadFields fills only the standard controls. The second box's title and description and both
    // outcomes are set by hand here.
    loadFields(deviation, kTextsAndFlags);
    vUtfallField->setText(deviation.verkligtUtfall);
    namnField1->setText(deviation.namn2);
    fUtfallField->setText(deviation.forvantatUtfall);
    beskrivningField1->setPlainText(deviation.beskrivning2);
}

void EditAvvikelseFonster::loadAppearance(const Avvikelse& deviation)
{
    // Each box's stored appearance goes into the control set that appearanceControls picks for it.
    for (int box : Avvikelse::kBoxes)
        appearanceControls(box).load(deviation.boxAppearance(box), kAppearance);
}

AppearanceControls EditAvvikelseFonster::appearanceControls(int box) const
{
    // Any box other than the expected-outcome box maps to the standard controls.
    if (box != Avvikelse::kExpectedOutcomeBox)
        return standardAppearanceControls();
    // The set is built anew on each call. It only holds pointers to the dialog's own controls, in
    // the frame, fill, text order that load and store expect.
    return {{fargValjare2[0], fargValjare2[1], fargValjare2[2]}, linesizeField1, textsizeField1,
            fontMenu1};
}

void EditAvvikelseFonster::ResetButton_Action()
{
    // The defaults go into the controls only: a later Cancel leaves the
    // deviation exactly as it was, and OK stores them with everything else.
    // Text typed since the dialog opened gives way to the stored text.
    Avvikelse defaults(QString(), nullptr);
    defaults.SetDefault();
    // The texts and flags are loaded again from the edited deviation, not from the defaults. After
    // that, only the fixed-width check takes its default, so auto height keeps its stored value.
    loadTextsAndFlags();
    autoSizeCheck->setChecked(defaults.fastVidd);
    // Both boxes' appearances take the defaults, so OK stores them and Cancel drops them.
    loadAppearance(defaults);
    selectTitle();
    // Colour choosers changed in code raise no mouse exit, so both previews are repainted here.
    repaintBothPreviews();
}

void EditAvvikelseFonster::writeFields()
{
    Avvikelse& deviation = *dennaAvvikelse;
    // The standard fields are written first, then both boxes' appearances, then the second box's
    // texts.
    storeFields(deviation, kTextsAndFlags);
    for (int box : Avvikelse::kBoxes)
        appearanceControls(box).store(deviation.boxAppearance(box), kAppearance);
    // The second title and description go through the same conversions as titles and descriptions.
    // The outcomes only lose their control characters.
    deviation.namn2 = titleFromField(namnField1->text());
    deviation.beskrivning2 = descriptionFromArea(areaText(*beskrivningField1));
    // The outcomes are stored as typed.
    deviation.forvantatUtfall = StripControlCharacters(fUtfallField->text());
    deviation.verkligtUtfall = StripControlCharacters(vUtfallField->text());
}

void EditAvvikelseFonster::repaintBothPreviews()
{
    exempelBild->update();
    exempelBild1->update();
}

void EditAvvikelseFonster::paintPreview(QPainter& g, int box) const
{
    // A preview shows a box from its controls' current contents, so edits appear before OK stores
    // them.
    const AppearanceControls controls = appearanceControls(box);
    const QLineEdit* title = box == Avvikelse::kExpectedOutcomeBox ? namnField1 : namnField;
    // The stored font is what FontMenu::chosen falls back on. While no deviation is set, an empty
    // QString stands in for it.
    const QString storedFont =
        dennaAvvikelse ? dennaAvvikelse->boxAppearance(box).rutFont : QString();
    // The size fields are passed as raw text, unconverted, along with the three chooser colours in
    // frame, fill, text order.
    EventPreview::paint(g, {title->text(), controls.fontSize->text(), controls.lineSize->text(),
                            FontMenu::chosen(*controls.font, storedFont),
                            controls.colours[0]->GetFarg(), controls.colours[1]->GetFarg(),
                            controls.colours[2]->GetFarg()});
}

} // namespace orlev
