/*
 * Implements the shared life of an element editor. build() creates the controls from the table,
 * looks the standard ones up by object name, and connects OK, Cancel and preview repainting. A
 * name with no matching control is skipped, so each editor's table decides which members stay
 * null. runDialog resets changeOK, has the subclass load the element, and runs the dialog; OK sets
 * changeOK, has the subclass write the element, and accepts. loadFields and storeFields move the
 * chosen Field flags between a QUORObjekt and the controls, handing sizes, font and colours to
 * AppearanceControls.
 */
#include "editors/ElementEditor.h"

#include "editors/AppearanceControls.h"
#include "editors/EditMenuCopy.h"
#include "editors/EditorConversions.h"
#include "editors/EditorPreview.h"
#include "editors/FargValjarRuta.h"
#include "model/QUORObjekt.h"
#include "platform/Platform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace orlev {

using namespace EditorConversions;

// CustomizeWindowHint limits the frame to the hints listed, so the window gets a title, a close
// box and a minimize button but no maximize button.
ElementEditor::ElementEditor(const QString& buildTitle, QSize size, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    setWindowTitle(buildTitle);
    DialogControls::setUpFixedDialog(*this, size);
}

void ElementEditor::build(std::initializer_list<ControlSpec> table,
                          const QStringList& editMenuControls,
                          const QStringList& noDefaultWhileFocused)
{
    // The three steps must keep this order: the controls must exist before they are looked up, and
    // the members must be found before they are connected.
    DialogControls::build(*this, table);
    findStandardControls();
    wireSharedHandlers();
    for (const QString& name : editMenuControls) {
        // Only names found among the dialog's direct children get the Edit menu.
        if (QWidget* textControl = control<QWidget>(name))
            EditMenuCopy::install(*textControl);
    }
    // Kept for eventFilter, which matches the watched object by its object name.
    noDefaultWhileFocused_ = noDefaultWhileFocused;
    for (const QString& name : noDefaultWhileFocused) {
        if (QWidget* focusable = control<QWidget>(name))
            focusable->installEventFilter(this);
    }
}

void ElementEditor::findStandardControls()
{
    // control() searches direct children only, so a control nested inside another widget stays
    // null here.
    OKButton = control<QPushButton>(QStringLiteral("OKButton"));
    PushButton2 = control<QPushButton>(QStringLiteral("PushButton2"));
    namnField = control<QLineEdit>(QStringLiteral("namnField"));
    beskrivningField = control<QPlainTextEdit>(QStringLiteral("beskrivningField"));
    linesizeField = control<QLineEdit>(QStringLiteral("linesizeField"));
    textsizeField = control<QLineEdit>(QStringLiteral("textsizeField"));
    fontMenu = control<QComboBox>(QStringLiteral("fontMenu"));
    for (int i = 0; i < 3; ++i)
        fargValjare[i] = control<FargValjarRuta>(DialogControls::memberName("fargValjare", i));
    autoSizeCheck = control<QCheckBox>(QStringLiteral("autoSizeCheck"));
    autoPosCheck = control<QCheckBox>(QStringLiteral("autoPosCheck"));
    autoHeightCheck = control<QCheckBox>(QStringLiteral("autoHeightCheck"));
    exempelBild = control<EditorPreview>(QStringLiteral("exempelBild"));
}

void ElementEditor::wireSharedHandlers()
{
    if (OKButton)
        connect(OKButton, &QPushButton::clicked, this, &ElementEditor::OKButton_Action);
    if (PushButton2)
        connect(PushButton2, &QPushButton::clicked, this, &ElementEditor::PushButton2_Action);
    // Each of the three line edits repaints the preview on every text change; an editor without
    // one of them skips it.
    for (QLineEdit* field : {namnField, linesizeField, textsizeField}) {
        if (field)
            connect(field, &QLineEdit::textChanged, this, &ElementEditor::repaintPreview);
    }
    if (fontMenu)
        connect(fontMenu, &QComboBox::currentIndexChanged, this, &ElementEditor::repaintPreview);
    for (FargValjarRuta* chooser : fargValjare) {
        if (chooser)
            connect(chooser, &FargValjarRuta::mouseExited, this, &ElementEditor::repaintPreview);
    }
}

bool ElementEditor::runDialog()
{
    // changeOK is reset before loading, so only an OK during this run gives true.
    changeOK = false;
    SetupEditFields();
    Platform::instance().runDialog(*this);
    return changeOK;
}

void ElementEditor::OKButton_Action()
{
    // changeOK is set before the fields are written, then accept closes the dialog.
    changeOK = true;
    writeFields();
    accept();
}

void ElementEditor::PushButton2_Action()
{
    // Only reject is called here, so nothing is written and changeOK stays false.
    reject();
}

void ElementEditor::repaintPreview()
{
    // An editor without a preview ignores repaint requests.
    if (exempelBild)
        exempelBild->update();
}

void ElementEditor::loadFields(const QUORObjekt& element, Fields fields)
{
    // Each step needs both its flag and its control, so a flag whose control is missing is
    // skipped.
    if (fields.testFlag(Field::Title) && namnField)
        namnField->setText(element.namn);
    if (fields.testFlag(Field::Description) && beskrivningField)
        beskrivningField->setPlainText(element.beskrivning);
    // The flags are passed on as well, so AppearanceControls loads only the appearance parts that
    // were asked for.
    standardAppearanceControls().load(element.appearance(), fields);
    if (fields.testFlag(Field::AutoPosition) && autoPosCheck)
        autoPosCheck->setChecked(element.automatiskPlacering);
    if (fields.testFlag(Field::AutoHeight) && autoHeightCheck)
        autoHeightCheck->setChecked(element.autoHojd);
    if (fields.testFlag(Field::FixedWidth) && autoSizeCheck)
        autoSizeCheck->setChecked(element.fastVidd);
    // The four position fields are looked up by name on each load, because no member holds them;
    // an absent one is skipped.
    if (fields.testFlag(Field::Position)) {
        const QString names[] = {QStringLiteral("xField"), QStringLiteral("yField"),
                                 QStringLiteral("wField"), QStringLiteral("hField")};
        const int values[] = {element.Xpos, element.Ypos, element.w, element.h};
        for (int i = 0; i < 4; ++i) {
            if (QLineEdit* field = control<QLineEdit>(names[i]))
                field->setText(numberToField(values[i]));
        }
    }
}

void ElementEditor::storeFields(QUORObjekt& element, Fields fields) const
{
    if (fields.testFlag(Field::Title) && namnField)
        element.namn = titleFromField(namnField->text());
    if (fields.testFlag(Field::Description) && beskrivningField)
        element.beskrivning = descriptionFromArea(areaText(*beskrivningField));
    standardAppearanceControls().store(element.appearance(), fields);
    if (fields.testFlag(Field::AutoPosition) && autoPosCheck)
        element.automatiskPlacering = autoPosCheck->isChecked();
    if (fields.testFlag(Field::AutoHeight) && autoHeightCheck)
        element.autoHojd = autoHeightCheck->isChecked();
    if (fields.testFlag(Field::FixedWidth) && autoSizeCheck)
        element.fastVidd = autoSizeCheck->isChecked();
}

AppearanceControls ElementEditor::standardAppearanceControls() const
{
    // The choosers keep the order frame, fill, text, as set out for Colours.
    return {{fargValjare[0], fargValjare[1], fargValjare[2]}, linesizeField, textsizeField, fontMenu};
}

void ElementEditor::selectTitle()
{
    if (!namnField)
        return;
    // The whole title is selected before the focus moves to it.
    namnField->setSelection(0, namnField->text().size());
    namnField->setFocus();
}

bool ElementEditor::eventFilter(QObject* watched, QEvent* event)
{
    // While a text area that types line breaks (or, in the Deviation editor,
    // Cancel or Reset) has the focus, Return belongs to it, so OK is not the
    // default button then.
    if (OKButton && noDefaultWhileFocused_.contains(watched->objectName())) {
        // FocusIn takes the default role away from OK and FocusOut gives it back, so leaving the
        // control restores Return as OK.
        if (event->type() == QEvent::FocusIn)
            OKButton->setDefault(false);
        else if (event->type() == QEvent::FocusOut)
            OKButton->setDefault(true);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace orlev
