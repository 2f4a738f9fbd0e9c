/*
 * Builds the Event editor from a control table, then wires five arrow buttons, a column-name menu,
 * a column-value area and the preview. DoDialog runs it for one event. SetupEditFields copies the
 * event into the controls, and writeFields copies them back on OK. The arrow style is held in
 * tempTyp. The column values are held in kolumner_, a copy that the menu and value area read and
 * write while editing. showingColumnValue_ tells a programmatic fill of the value area apart from
 * the user's typing, so only real edits change the copy.
 */
#include "editors/EditHandelseFonster.h"

#include "editors/EditorConversions.h"
#include "editors/EditorPreview.h"
#include "editors/EventPreview.h"
#include "editors/FontMenu.h"
#include "editors/FargValjarRuta.h"
#include "model/Handelse.h"
#include "strings/DynStrings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>

namespace orlev {

using namespace EditorConversions;

namespace {

// Everything OK stores. Position is loaded but not listed, so the hidden X and Y fields never
// write back.
constexpr ElementEditor::Fields kEventFields =
    ElementEditor::Field::Title | ElementEditor::Field::Description
    | ElementEditor::Field::LineSize | ElementEditor::Field::FontSize | ElementEditor::Field::Font
    | ElementEditor::Field::Colours | ElementEditor::Field::FixedWidth
    | ElementEditor::Field::AutoPosition | ElementEditor::Field::AutoHeight;

// Button index to style: 0 solid, 1 dotted, 2 none, 3 dotted with a new row, 4 none with a new
// row. No button stands for a solid arrow with a new row.
const EditHandelseFonster::ArrowStyle kButtonStyles[EditHandelseFonster::kArrowButtons] = {
    {0, 0}, {1, 0}, {2, 0}, {1, 1}, {2, 1}};

} // namespace

EditHandelseFonster::EditHandelseFonster(QWidget* parent)
    : ElementEditor(DynStrings::strH(), QSize(712, 481), parent)
{
    using C = ControlClass;
    // The hidden rows sit at negative y or past x 700 in a 712 wide window. nastaRadCB is hidden
    // too, yet the code below keeps it in step with the arrow style.
    build({
              {"OKButton", C::PushButton, 612, 439, 80, 22, 19, "strOK", nullptr, kDefaultButton},
              {"PushButton2", C::PushButton, 520, 439, 80, 22, 20, "strCancel", nullptr, kShown},
              {"kolumnNamnPopup", C::PopupMenu, 130, 48, 220, 22, 1, nullptr, nullptr, kShown},
              {"Label8", C::Label, 20, 191, 98, 20, 21, "strDiaArrow", nullptr, kShown},
              {"typRButton(0)", C::RadioButton, 130, 191, 220, 20, 3, "strHeldragen", nullptr, kShown},
              {"typRButton(2)", C::RadioButton, 130, 287, 220, 20, 6, "strIngen", nullptr, kShown},
              {"typRButton(1)", C::RadioButton, 130, 223, 220, 20, 4, "strStreckad", nullptr, kShown},
              {"beskrivningField", C::TextArea, 130, 351, 220, 96, 8, nullptr, nullptr, kShown},
              {"Label1", C::Label, 20, 16, 98, 20, 22, "strDiaTitle", nullptr, kShown},
              {"Label2", C::Label, 20, 351, 98, 19, 23, "strDiaComments", nullptr, kShown},
              {"Label9", C::Label, 20, 49, 98, 20, 24, "strDiaColumns", nullptr, kShown},
              {"kolumnDataField", C::TextArea, 130, 82, 220, 96, 2, nullptr, nullptr, kShown},
              {"namnField", C::TextField, 130, 14, 220, 22, 0, nullptr, nullptr, kShown},
              {"yField", C::TextField, 620, -65, 60, 22, 10, nullptr, nullptr, kHidden | kDisabled},
              {"Label10", C::Label, 596, -64, 20, 20, 25, nullptr, "Y:", kHidden | kDisabled},
              {"hField", C::TextField, 814, 83, 60, 22, 12, nullptr, nullptr, kHidden | kDisabled},
              {"Label11", C::Label, 704, 84, 98, 20, 26, "strDiaHeight", nullptr, kHidden},
              {"xField", C::TextField, 620, -92, 60, 22, 9, nullptr, nullptr, kHidden | kDisabled},
              {"Label12", C::Label, 596, -91, 20, 20, 27, nullptr, "X:", kHidden | kDisabled},
              {"wField", C::TextField, 814, 49, 60, 22, 11, nullptr, nullptr, kHidden | kDisabled},
              {"Label13", C::Label, 704, 50, 98, 20, 28, "strDiaWidth", nullptr, kHidden},
              {"linesizeField", C::TextField, 472, 82, 60, 22, 13, nullptr, nullptr, kShown},
              {"exempelBild", C::Canvas, 472, 311, 220, 100, 29, nullptr, nullptr, kShown},
              {"Label14", C::Label, 362, 83, 98, 20, 30, "strDiaFrameSize", nullptr, kShown},
              {"Label15", C::Label, 362, 191, 98, 20, 31, "strDiaFont", nullptr, kShown},
              {"textsizeField", C::TextField, 472, 223, 60, 22, 17, nullptr, nullptr, kShown},
              {"fontMenu", C::PopupMenu, 472, 190, 220, 22, 16, nullptr, nullptr, kShown},
              {"Label16", C::Label, 362, 158, 98, 20, 32, "strDiaFillColor", nullptr, kShown},
              {"Label17", C::Label, 362, 224, 98, 20, 33, "strDiaSize", nullptr, kShown},
              {"Label18", C::Label, 362, 262, 98, 20, 34, "strDiaColor", nullptr, kShown},
              {"Label19", C::Label, 362, 121, 98, 20, 35, "strDiaColor", nullptr, kShown},
              {"fargValjare(2)", C::ColourChooser, 472, 257, 60, 25, 18, nullptr, nullptr, kShown},
              {"fargValjare(1)", C::ColourChooser, 472, 153, 60, 25, 15, nullptr, nullptr, kShown},
              {"fargValjare(0)", C::ColourChooser, 472, 116, 60, 25, 14, nullptr, nullptr, kShown},
              {"nastaRadCB", C::CheckBox, 20, 117, 98, 20, 36, "strDiaNastaRad", nullptr, kHidden},
              {"autoSizeCheck", C::CheckBox, 472, 16, 208, 20, 37, "strDiaFixedWidth", nullptr,
               kChecked},
              {"autoPosCheck", C::CheckBox, 741, 16, 208, 20, 38, "strDiaAutoPosition", nullptr,
               kChecked | kHidden},
              {"typRButton(3)", C::RadioButton, 130, 255, 220, 20, 5, "strStreckadNyRad", nullptr,
               kShown},
              {"typRButton(4)", C::RadioButton, 130, 319, 220, 20, 7, "strIngenNyRad", nullptr,
               kShown},
              {"autoHeightCheck", C::CheckBox, 472, 49, 208, 20, 39, "strDiaAutoHeight", nullptr,
               kChecked},
          },
          {QStringLiteral("namnField"), QStringLiteral("beskrivningField"),
           QStringLiteral("kolumnDataField")},
          {QStringLiteral("beskrivningField"), QStringLiteral("kolumnDataField")});

    kolumnNamnPopup = control<QComboBox>(QStringLiteral("kolumnNamnPopup"));
    kolumnDataField = control<QPlainTextEdit>(QStringLiteral("kolumnDataField"));
    nastaRadCB = control<QCheckBox>(QStringLiteral("nastaRadCB"));
    // Each button acts only on becoming checked, so one choice runs typRButton_Action once.
    for (int i = 0; i < kArrowButtons; ++i) {
        typRButton[i] = control<QRadioButton>(DialogControls::memberName("typRButton", i));
        connect(typRButton[i], &QRadioButton::toggled, this, [this, i](bool checked) {
            if (checked)
                typRButton_Action(i);
        });
    }
    // Choosing a column shows its stored value in the value area.
    connect(kolumnNamnPopup, &QComboBox::currentIndexChanged, this,
            &EditHandelseFonster::kolumnNamnPopup_Change);
    // Typing in the value area writes into kolumner_ under the chosen column.
    connect(kolumnDataField, &QPlainTextEdit::textChanged, this,
            &EditHandelseFonster::kolumnDataField_TextChange);
    exempelBild->setPainter([this](QPainter& g) { exempelBild_Paint(g); });
}

bool EditHandelseFonster::DoDialog(Handelse* event, QWidget* parent)
{
    if (!event)
        return false;
    EditHandelseFonster dialog(parent);
    dialog.dennaHandelse = event;
    return dialog.runDialog();
}

// A rad other than 0 maps dotted or none to buttons 3 or 4, for example {1, 1} gives 3 and {2, 5}
// gives 4. A solid arrow with a new row, {0, 1}, maps to button 0, and a typ outside 0..2 gives
// -1.
int EditHandelseFonster::arrowButton(const ArrowStyle& style)
{
    if (style.typ < 0 || style.typ > 2)
        return -1;
    return style.rad != 0 && style.typ != 0 ? style.typ + 2 : style.typ;
}

EditHandelseFonster::ArrowStyle EditHandelseFonster::arrowStyle(int button)
{
    // An index outside 0..4 gives the default style {0, 0}, a solid arrow on the same row.
    return button >= 0 && button < kArrowButtons ? kButtonStyles[button] : ArrowStyle{};
}

void EditHandelseFonster::SetupEditFields()
{
    const Handelse& event = *dennaHandelse;
    setWindowTitle(DynStrings::strEdit() + QLatin1Char(' ') + DynStrings::strDiaH()
                   + QLatin1Char(' ') + event.GetTranslatedIDNR());
    loadFields(event, Field::Title | Field::Description | Field::Colours);

    // tempTyp holds the event's style before a button is checked. The toggled handler then finds
    // that the style already maps to this button and keeps it unchanged.
    tempTyp = {event.typ, event.rad};
    const int button = arrowButton(tempTyp);
    if (button >= 0)
        typRButton[button]->setChecked(true);
    nastaRadCB->setChecked(event.rad != 0);

    kolumner_ = event.Kolumner;
    {
        // Signals are blocked while the list is refilled, so clearing and adding items cannot call
        // kolumnNamnPopup_Change halfway.
        const QSignalBlocker quiet(kolumnNamnPopup);
        kolumnNamnPopup->clear();
        kolumnNamnPopup->addItems(event.columnNames());
        // Adding items to an empty combo box selects item 0. Resetting to -1 makes the later
        // setCurrentIndex(0) a real change, so the change handler fills the value area once.
        kolumnNamnPopup->setCurrentIndex(-1);
    }
    // Without columns there is nothing a value could be stored under.
    kolumnDataField->setEnabled(kolumnNamnPopup->count() > 0);
    // This fires kolumnNamnPopup_Change, which shows the first column's value. The textChanged
    // that follows is ignored because showingColumnValue_ is set.
    if (kolumnNamnPopup->count() > 0)
        kolumnNamnPopup->setCurrentIndex(0);

    // Position fills the hidden, disabled X and Y fields. writeFields never reads them back.
    loadFields(event, Field::AutoPosition | Field::AutoHeight | Field::FixedWidth
                          | Field::Position);
    loadFields(event, Field::LineSize | Field::FontSize | Field::Font);
    selectTitle();
}

void EditHandelseFonster::writeFields()
{
    Handelse& event = *dennaHandelse;
    // Title and description go first, then the arrow style, then the remaining fields. The mask
    // below removes the first two so they are not stored twice.
    storeFields(event, Field::Title | Field::Description);
    event.typ = tempTyp.typ;
    event.rad = tempTyp.rad;
    storeFields(event, kEventFields & ~(Field::Title | Field::Description));
    // The whole edited copy replaces the event's columns, including values of columns the user
    // never opened.
    event.Kolumner = kolumner_;
}

void EditHandelseFonster::typRButton_Action(int index)
{
    // Showing the event's own style (as loading does) keeps it exactly: a
    // style no button stands for, such as a new row under a solid arrow,
    // survives an OK that did not touch the buttons.
    if (arrowButton(tempTyp) != index)
        tempTyp = arrowStyle(index);
    // The hidden new-row box mirrors whatever style is now kept, including a style no button
    // stands for.
    nastaRadCB->setChecked(tempTyp.rad != 0);
}

void EditHandelseFonster::kolumnNamnPopup_Change()
{
    // Showing a stored value is not an edit of it.
    showingColumnValue_ = true;
    // A column missing from kolumner_ shows whatever value() returns for it.
    kolumnDataField->setPlainText(kolumner_.value(kolumnNamnPopup->currentText()));
    showingColumnValue_ = false;
}

void EditHandelseFonster::kolumnDataField_TextChange()
{
    // The change is skipped while a stored value is being shown, and when no column is selected,
    // such as an event without columns.
    if (showingColumnValue_ || kolumnNamnPopup->currentIndex() < 0)
        return;
    kolumner_.setValue(kolumnNamnPopup->currentText(),
                       descriptionFromArea(areaText(*kolumnDataField)));
}

void EditHandelseFonster::exempelBild_Paint(QPainter& g) const
{
    // The preview gets the raw field texts and colours. The edited event's font is passed beside
    // the menu choice, or an empty string when no event is set.
    EventPreview::paint(g, {namnField->text(), textsizeField->text(), linesizeField->text(),
                            FontMenu::chosen(*fontMenu, dennaHandelse ? dennaHandelse->rutFont
                                                                        : QString()),
                            fargValjare[0]->GetFarg(), fargValjare[1]->GetFarg(),
                            fargValjare[2]->GetFarg()});
}

} // namespace orlev
