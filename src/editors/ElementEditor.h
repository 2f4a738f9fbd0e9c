#pragma once

#include "editors/DialogControls.h"

#include <QDialog>
#include <QFlags>
#include <QStringList>

#include <initializer_list>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orlev {

struct AppearanceControls;
class EditorPreview;
class FargValjarRuta;
class QUORObjekt;

// What every element editor shares. An editor is a fixed-size modal dialog
// built from its control table. It loads the element into its controls
// (SetupEditFields), leaves the element untouched while it runs, and writes
// the controls back only when OK is pressed; Cancel, Escape and the close
// box write nothing. The caller, not the editor, refreshes the document and
// records the undo state after OK.
//
// A kind's editor derives from this class, builds its table with build(),
// and implements SetupEditFields() and writeFields(). Its static DoDialog
// makes a fresh dialog and returns runOn(element).
class ElementEditor : public QDialog {
    Q_OBJECT
public:
    // The element fields shared by the kinds, each with its standard control.
    enum class Field {
        Title = 1 << 0,        // namn, namnField
        Description = 1 << 1,  // beskrivning, beskrivningField
        LineSize = 1 << 2,     // lineSize, linesizeField
        FontSize = 1 << 3,     // fontSize, textsizeField
        Font = 1 << 4,         // rutFont, fontMenu
        Colours = 1 << 5,      // frameColor, backColor, textColor: fargValjare(0..2)
        FixedWidth = 1 << 6,   // fastVidd, autoSizeCheck
        AutoPosition = 1 << 7, // automatiskPlacering, autoPosCheck
        AutoHeight = 1 << 8,   // autoHojd, autoHeightCheck
        Position = 1 << 9,     // Xpos, Ypos, w, h: the hidden xField, yField, wField,
                               // hField; loaded only, never written back
    };
    Q_DECLARE_FLAGS(Fields, Field)

    // True once OK was pressed during the current run.
    bool changeOK = false;

    // The standard controls (nullptr where the editor has none).
    QPushButton* OKButton = nullptr;
    QPushButton* PushButton2 = nullptr; // Cancel
    QLineEdit* namnField = nullptr;
    QPlainTextEdit* beskrivningField = nullptr;
    QLineEdit* linesizeField = nullptr;
    QLineEdit* textsizeField = nullptr;
    QComboBox* fontMenu = nullptr;
    FargValjarRuta* fargValjare[3] = {nullptr, nullptr, nullptr};
    QCheckBox* autoSizeCheck = nullptr;
    QCheckBox* autoPosCheck = nullptr;
    QCheckBox* autoHeightCheck = nullptr;
    EditorPreview* exempelBild = nullptr;

    // OK: writes the fields and closes the dialog.
    void OKButton_Action();
    // Cancel: closes the dialog; nothing is written.
    void PushButton2_Action();

protected:
    // `buildTitle` is the window title until SetupEditFields sets its own.
    ElementEditor(const QString& buildTitle, QSize size, QWidget* parent);

    // Builds the controls of `table`, finds the standard controls by their
    // names, and wires the shared handlers: OK and Cancel, the preview
    // repainting on changes of the title, sizes, font and colours and on a
    // click, the Edit menu on the named text controls, and the default-button
    // rule: while one of `noDefaultWhileFocused` has the focus, OK is not the
    // default button, so Return does not close the dialog with OK.
    void build(std::initializer_list<ControlSpec> table, const QStringList& editMenuControls,
               const QStringList& noDefaultWhileFocused);

    // Runs the editor on its element: SetupEditFields, the dialog through the
    // platform, and the result (True only after OK).
    bool runDialog();

    // Loads the element into the controls / writes the controls into the
    // element (the editor's OK step).
    virtual void SetupEditFields() = 0;
    virtual void writeFields() = 0;

    // The shared loading and writing of `fields` (Data model of the pattern).
    void loadFields(const QUORObjekt& element, Fields fields);
    void storeFields(QUORObjekt& element, Fields fields) const;
    // The standard appearance controls, those of the element's own box.
    AppearanceControls standardAppearanceControls() const;
    // The last loading step: the whole title selected, the title field focused.
    void selectTitle();

    template <class T>
    T* control(const QString& name) const
    {
        return findChild<T*>(name, Qt::FindDirectChildrenOnly);
    }

    // Asks the preview to repaint from the controls' current values.
    void repaintPreview();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void findStandardControls();
    void wireSharedHandlers();

    QStringList noDefaultWhileFocused_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ElementEditor::Fields)

} // namespace orlev
