/*
 * Builds and runs the Cause editor for an Orsak. The constructor lays out the control table
 * through ElementEditor::build, then sets up the two controls the base class does not know: the
 * editable factor list and the corner-radius field. DoDialog points a fresh dialog at the cause
 * and runs it. runDialog calls SetupEditFields to load the shared fields, the factor and the
 * corner; OK calls writeFields, which stores them back in the same split. The preview paints from
 * the current control values, not from the cause.
 */
#include "editors/EditOrsakFonster.h"

#include "core/ControlCharacters.h"
#include "editors/EditorConversions.h"
#include "editors/EditorPreview.h"
#include "editors/EventPreview.h"
#include "editors/FargValjarRuta.h"
#include "editors/FontMenu.h"
#include "model/Orsak.h"
#include "strings/DynStrings.h"

#include <QComboBox>
#include <QLineEdit>

namespace orlev {

using namespace EditorConversions;

namespace {

// AutoPosition is included even though its check box is hidden, so the cause's automatic-position
// flag is loaded and written back as it was. Position is absent, so the hidden X, Y, width and
// height fields are never filled or written.
constexpr ElementEditor::Fields kCauseFields =
    ElementEditor::Field::Title | ElementEditor::Field::Description
    | ElementEditor::Field::Colours | ElementEditor::Field::AutoPosition
    | ElementEditor::Field::AutoHeight | ElementEditor::Field::FixedWidth
    | ElementEditor::Field::LineSize | ElementEditor::Field::FontSize
    | ElementEditor::Field::Font;

} // namespace

// The window is 712 by 420, so the hidden position controls at x 724 and beyond lie outside it.
EditOrsakFonster::EditOrsakFonster(QWidget* parent)
    : ElementEditor(DynStrings::strO(), QSize(712, 420), parent)
{
    using C = ControlClass;
    // After the table come two name lists. Both namnField and beskrivningField get the Edit menu
    // as their context menu. Only beskrivningField takes OK's default role away while it has the
    // focus, so Return types a line break there instead of closing the dialog.
    build({
              {"Label1", C::Label, 20, 15, 98, 20, 11, "strDiaTitle", nullptr, kShown},
              {"namnField", C::TextField, 130, 14, 220, 22, 0, nullptr, nullptr, kShown},
              {"Label3", C::Label, 20, 49, 98, 20, 12, "strDiaFactor", nullptr, kShown},
              {"faktorField", C::PopupMenu, 130, 48, 220, 22, 1, nullptr, nullptr, kShown},
              {"Label16", C::Label, 20, 83, 98, 20, 13, "strDiaComments", nullptr, kShown},
              {"beskrivningField", C::TextArea, 130, 82, 220, 120, 2, nullptr, nullptr, kShown},
              {"exempelBild", C::Canvas, 130, 226, 220, 100, 14, nullptr, nullptr, kShown},
              {"autoSizeCheck", C::CheckBox, 472, 15, 208, 20, 9, "strDiaFixedWidth", nullptr,
               kChecked},
              {"autoHeightCheck", C::CheckBox, 472, 49, 208, 20, 10, "strDiaAutoHeight", nullptr,
               kChecked},
              {"Label17", C::Label, 362, 83, 98, 20, 15, "strDiaCorner", nullptr, kShown},
              {"hornrundField", C::TextField, 472, 82, 60, 22, 8, nullptr, nullptr, kShown},
              {"Label10", C::Label, 362, 117, 98, 20, 16, "strDiaFrameSize", nullptr, kShown},
              {"linesizeField", C::TextField, 472, 116, 60, 22, 5, nullptr, nullptr, kShown},
              {"Label15", C::Label, 362, 155, 98, 20, 17, "strDiaColor", nullptr, kShown},
              {"fargValjare(0)", C::ColourChooser, 472, 150, 60, 25, 18, nullptr, nullptr, kShown},
              {"Label12", C::Label, 362, 192, 98, 20, 19, "strDiaFillColor", nullptr, kShown},
              {"fargValjare(1)", C::ColourChooser, 472, 187, 60, 25, 20, nullptr, nullptr, kShown},
              {"Label11", C::Label, 362, 226, 98, 20, 21, "strDiaFont", nullptr, kShown},
              {"fontMenu", C::PopupMenu, 472, 224, 220, 22, 7, nullptr, nullptr, kShown},
              {"Label13", C::Label, 362, 259, 98, 20, 22, "strDiaSize", nullptr, kShown},
              {"textsizeField", C::TextField, 472, 258, 60, 22, 6, nullptr, nullptr, kShown},
              {"Label14", C::Label, 362, 296, 98, 20, 23, "strDiaColor", nullptr, kShown},
              {"fargValjare(2)", C::ColourChooser, 472, 291, 60, 25, 24, nullptr, nullptr, kShown},
              {"PushButton2", C::PushButton, 520, 378, 80, 22, 4, "strCancel", nullptr, kShown},
              {"OKButton", C::PushButton, 612, 378, 80, 22, 3, "strOK", nullptr, kDefaultButton},
              // Never shown: the position and size are not edited here, and
              // the automatic-position flag passes through.
              {"Label7", C::Label, 724, 15, 20, 20, 25, nullptr, "X:", kHidden | kDisabled},
              {"xField", C::TextField, 748, 14, 60, 22, 26, nullptr, nullptr, kHidden | kDisabled},
              {"Label5", C::Label, 724, 49, 20, 20, 27, nullptr, "Y:", kHidden | kDisabled},
              {"yField", C::TextField, 748, 48, 60, 22, 28, nullptr, nullptr, kHidden | kDisabled},
              {"Label9", C::Label, 724, 83, 98, 20, 29, "strDiaWidth", nullptr,
               kHidden | kDisabled},
              {"wField", C::TextField, 834, 82, 60, 22, 30, nullptr, nullptr, kHidden | kDisabled},
              {"Label8", C::Label, 724, 117, 98, 20, 31, "strDiaHeight", nullptr,
               kHidden | kDisabled},
              {"hField", C::TextField, 834, 116, 60, 22, 32, nullptr, nullptr, kHidden | kDisabled},
              {"autoPosCheck", C::CheckBox, 724, 151, 208, 20, 33, "strDiaAutoPosition", nullptr,
               kChecked | kHidden},
          },
          {QStringLiteral("namnField"), QStringLiteral("beskrivningField")},
          {QStringLiteral("beskrivningField")});

    // faktorField is not a standard control, so it is looked up by name after build(); the base
    // class neither finds nor wires it.
    faktorField = control<QComboBox>(QStringLiteral("faktorField"));
    // Editable, with no completer and NoInsert: typed text is kept as the factor but never added
    // as a new row, and typing is not completed toward an existing row.
    faktorField->setEditable(true);
    faktorField->setCompleter(nullptr);
    faktorField->setInsertPolicy(QComboBox::NoInsert);
    faktorField->addItems(factorRows());
    // This starts on the "-" row. SetupEditFields later overwrites the edit text with the cause's
    // own factor.
    faktorField->setCurrentIndex(kNoFactorRow);

    hornrundField = control<QLineEdit>(QStringLiteral("hornrundField"));
    // Changing the corner radius repaints the preview, as the base class already arranges for the
    // title, sizes, font and colours.
    connect(hornrundField, &QLineEdit::textChanged, this, &EditOrsakFonster::repaintPreview);
    // The preview calls back into this dialog for every paint.
    exempelBild->setPainter([this](QPainter& g) { exempelBild_Paint(g); });
}

bool EditOrsakFonster::DoDialog(Orsak* cause, QWidget* parent)
{
    // Without a cause no dialog is built and nothing is shown.
    if (!cause)
        return false;
    // A fresh dialog is built on each call and destroyed on return, so no control state carries
    // over between edits.
    EditOrsakFonster dialog(parent);
    dialog.dennaOrsak = cause;
    // runDialog loads the cause, runs the dialog through Platform, and gives true only if OK was
    // pressed.
    return dialog.runDialog();
}

QStringList EditOrsakFonster::factorRows()
{
    using namespace DynStrings;
    // The row order is fixed: kNoFactorRow (3) must stay the index of the "-" entry. The strings
    // are fetched from DynStrings on each call, so they follow the current language.
    return {strUtrustning(), strManniska(), strMiljo(), QStringLiteral("-"), strPSUDEO(),
            strMF(), strSOLAV(), strFMROB(), strArbetsmiljo(), strArbetstider(),
            strKompetens(), strArbetsledning(), strInformationsflode(), strInstruktioner(),
            strUtrustningsrelaterad()};
}

void EditOrsakFonster::SetupEditFields()
{
    // DoDialog sets dennaOrsak before runDialog, so it is set whenever this runs.
    const Orsak& cause = *dennaOrsak;
    // For example: strDiaEdit, then strO, then ": ", then the cause's translated ID.
    setWindowTitle(DynStrings::strDiaEdit() + DynStrings::strO() + QStringLiteral(": ")
                   + cause.GetTranslatedIDNR());
    loadFields(cause, kCauseFields);
    // setEditText is used rather than choosing a row, so a factor that matches no row still shows
    // exactly as stored; the current index stays the one set in the constructor.
    faktorField->setEditText(cause.faktor);
    // A factor longer than the field shows from its start.
    faktorField->lineEdit()->setCursorPosition(0);
    hornrundField->setText(numberToField(cause.hornRundning));
    // selectTitle runs last so the focus ends in the title field with all its text selected.
    selectTitle();
}

void EditOrsakFonster::writeFields()
{
    Orsak& cause = *dennaOrsak;
    // The shared fields are stored first, then the two fields only this kind has.
    storeFields(cause, kCauseFields);
    // currentText of an editable combo box is the typed text, so any free text is kept once
    // control characters are stripped.
    cause.faktor = StripControlCharacters(faktorField->currentText());
    // The corner is parsed like any number field: a comma or point as the decimal point, the
    // fraction dropped, unreadable text giving 0, and the result held within ValueRanges::kCorner.
    cause.hornRundning = numberFromField(hornrundField->text(), ValueRanges::kCorner);
}

void EditOrsakFonster::exempelBild_Paint(QPainter& g) const
{
    // The size fields go into the sample as typed text, and the font menu's choice falls back on
    // the cause's rutFont (an empty string with no cause).
    EventPreview::Sample sample{namnField->text(), textsizeField->text(), linesizeField->text(),
                                FontMenu::chosen(*fontMenu, dennaOrsak ? dennaOrsak->rutFont
                                                                       : QString()),
                                fargValjare[0]->GetFarg(), fargValjare[1]->GetFarg(),
                                fargValjare[2]->GetFarg()};
    // The corner is set after the initialiser and parsed with the same range writeFields uses, so
    // the preview shows the radius OK would store.
    sample.corner = numberFromField(hornrundField->text(), ValueRanges::kCorner);
    EventPreview::paint(g, sample);
}

} // namespace orlev
