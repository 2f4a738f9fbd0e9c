/*
 * Builds fixed-layout dialogs from tables of ControlSpec rows. build creates each control through
 * makeControl and moves it into an earlier group box whose rectangle holds it. It then sets the
 * control's geometry and flags, sorts all controls by their tab column, gives the push buttons
 * access keys and chains the focus in that order. setUpFixedDialog fixes the window's size and
 * font, and memberName makes the names that control arrays use, so callers can find the controls
 * again by object name.
 */
#include "editors/DialogControls.h"

#include "editors/EditorPreview.h"
#include "editors/FargValjarRuta.h"
#include "platform/GuardedTextArea.h"
#include "strings/AccessKeys.h"
#include "strings/DynStrings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <algorithm>
#include <vector>

namespace orlev::DialogControls {

namespace {

// A localised key wins over the design text; with neither, the caption is an empty string.
QString captionOf(const ControlSpec& spec)
{
    if (spec.captionKey)
        return DynStrings::text(QString::fromLatin1(spec.captionKey));
    return spec.designText ? QString::fromUtf8(spec.designText) : QString();
}

// Every control starts as a child of window, and build may then move it into a group box. Popup
// menus, colour choosers, canvases, group boxes and listboxes take no caption.
QWidget* makeControl(const ControlSpec& spec, QWidget& window)
{
    const QString caption = captionOf(spec);
    switch (spec.kind) {
    case ControlClass::Label:
        return new QLabel(caption, &window);
    case ControlClass::TextField:
        return new QLineEdit(caption, &window);
    case ControlClass::TextArea: {
        // For a text area the caption becomes its starting text.
        auto* area = new GuardedTextArea<QPlainTextEdit>(caption, &window);
        area->setTabChangesFocus(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return area;
    }
    case ControlClass::PopupMenu:
        return new QComboBox(&window);
    case ControlClass::CheckBox: {
        auto* box = new QCheckBox(caption, &window);
        box->setChecked(spec.flags & kChecked);
        return box;
    }
    case ControlClass::RadioButton:
        return new QRadioButton(caption, &window);
    case ControlClass::PushButton: {
        auto* button = new QPushButton(caption, &window);
        // Return presses the default button (OK) from every control but a
        // text area: no button takes that role by having the focus, so
        // Return on a focused Cancel still means OK. Space presses the
        // focused button.
        button->setAutoDefault(false);
        button->setDefault(spec.flags & kDefaultButton);
        return button;
    }
    case ControlClass::ColourChooser:
        return new FargValjarRuta(&window);
    case ControlClass::Canvas:
        return new EditorPreview(&window);
    case ControlClass::GroupBox:
        return new QGroupBox(&window);
    case ControlClass::Listbox:
        return new QTableWidget(&window);
    }
    return nullptr;
}

} // namespace

void setUpFixedDialog(QDialog& dialog, QSize size)
{
    QFont font = dialog.font();
    font.setPixelSize(kDialogFontPixels);
    dialog.setFont(font);
    dialog.setFixedSize(size);
    dialog.setSizeGripEnabled(false);
}

void build(QWidget& window, std::initializer_list<ControlSpec> table)
{
    std::vector<std::pair<int, QWidget*>> tabOrder;
    std::vector<std::pair<QRect, QWidget*>> groups;
    for (const ControlSpec& spec : table) {
        QWidget* control = makeControl(spec, window);
        control->setObjectName(QString::fromLatin1(spec.name));
        QRect rect(spec.left, spec.top, spec.width, spec.height);
        // Only group boxes made earlier in the table are searched, in creation order, and the
        // first whose rectangle wholly holds the control takes it. The rectangle is then measured
        // from the group's corner: a control at (30, 40) inside a group at (20, 20) lands at (10,
        // 20).
        for (const auto& [groupRect, group] : groups) {
            if (groupRect.contains(rect)) {
                control->setParent(group);
                rect.translate(-groupRect.topLeft());
                break;
            }
        }
        // A group box is recorded only after its own search, so it never takes itself.
        if (spec.kind == ControlClass::GroupBox)
            groups.emplace_back(rect, control);
        control->setGeometry(rect);
        control->setEnabled(!(spec.flags & kDisabled));
        control->setVisible(!(spec.flags & kHidden));
        tabOrder.emplace_back(spec.tab, control);
    }
    // stable_sort keeps table order among rows with the same tab value.
    std::stable_sort(tabOrder.begin(), tabOrder.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The buttons answer Alt and a letter of their captions, each its own.
    QList<QPushButton*> buttons;
    QStringList captions;
    for (const auto& [tab, control] : tabOrder) {
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            buttons << button;
            captions << button->text();
        }
    }
    // The captions go to assign in tab order and come back by index, so the i-th caption returned
    // goes to the i-th button.
    captions = AccessKeys::assign(captions);
    for (int i = 0; i < buttons.size(); ++i)
        buttons.at(i)->setText(captions.at(i));
    QWidget* previous = nullptr;
    for (const auto& [tab, control] : tabOrder) {
        // Controls that take no focus, such as labels and group boxes, are left out, so the chain
        // links only focusable controls by tab value.
        if (control->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

QString memberName(const char* array, int index)
{
    // For example, ("fargValjare", 2) gives "fargValjare(2)".
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(array)).arg(index);
}

} // namespace orlev::DialogControls
