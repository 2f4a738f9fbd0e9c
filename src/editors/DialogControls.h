#pragma once

#include <QString>
#include <QWidget>

#include <initializer_list>

class QDialog;

namespace orlev {

// Dialogs whose controls stand at fixed rectangles are built from a table of
// these: one row per control in creation order. A member of a control array
// is named after the array with its index in brackets ("fargValjare(2)").
enum class ControlClass {
    Label,         // QLabel
    TextField,     // QLineEdit
    TextArea,      // QPlainTextEdit as a GuardedTextArea, vertical scroll bar, Tab moves the focus
    PopupMenu,     // QComboBox
    CheckBox,      // QCheckBox
    RadioButton,   // QRadioButton; the window's radio buttons form one group
    PushButton,    // QPushButton
    ColourChooser, // FargValjarRuta
    Canvas,        // EditorPreview
    GroupBox,      // QGroupBox without a caption; holds the controls placed inside it
    Listbox,       // QTableWidget, no rows or columns yet
};

enum ControlFlag : unsigned {
    kShown = 0,
    kHidden = 1u << 0,
    kDisabled = 1u << 1,
    kChecked = 1u << 2,
    kDefaultButton = 1u << 3,
};

struct ControlSpec {
    const char* name;
    ControlClass kind;
    int left;
    int top;
    int width;
    int height;
    int tab;                 // place in the tab order
    const char* captionKey;  // localised caption (DynStrings constant), or nullptr
    const char* designText;  // fixed caption or text, or nullptr
    unsigned flags;
};

namespace DialogControls {

// Pixel size of the font every fixed-layout dialog uses, chosen so that every
// caption fits its rectangle whatever the screen's DPI.
constexpr int kDialogFontPixels = 12;

// Makes `dialog` a fixed-size dialog of `size` in the pixel-sized dialog font.
void setUpFixedDialog(QDialog& dialog, QSize size);

// Creates the controls of `table` on `window` in order: each at its
// rectangle, named, captioned, with its flags; then chains the tab order by
// the tab column. Rectangles are measured from the window's top left; a
// control whose rectangle lies within that of a group box made before it
// becomes a child of the group box (and is disabled with it).
void build(QWidget& window, std::initializer_list<ControlSpec> table);

// The name of member `index` of the control array `array`.
QString memberName(const char* array, int index);

} // namespace DialogControls
} // namespace orlev
