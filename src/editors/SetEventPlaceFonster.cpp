/*
 * Builds a fixed-size placement dialog whose popup row is copied into placering by a signal
 * connection. run trims the rows for mode 1, sets the first choice, shows the dialog through the
 * platform and returns placering once OK accepts it. reject and closeEvent do nothing, so OK is
 * the only way out.
 */
#include "editors/SetEventPlaceFonster.h"

#include "editors/DialogControls.h"
#include "platform/Platform.h"
#include "strings/DynStrings.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>

namespace orlev {

SetEventPlaceFonster::SetEventPlaceFonster(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    DialogControls::setUpFixedDialog(*this, QSize(260, 161));
    using C = ControlClass;
    DialogControls::build(
        *this, {
                   {"Label2", C::Label, 20, 14, 254, 20, 3, "strDiaPlacement", nullptr, kShown},
                   // The button says "OK" in every language.
                   {"PushButton1", C::PushButton, 160, 121, 80, 20, 4, nullptr, "OK",
                    kDefaultButton},
                   {"CheckBox1", C::CheckBox, 20, 89, 220, 20, 5, nullptr, "Untitled", kHidden},
                   {"PopupPlacering", C::PopupMenu, 20, 46, 220, 20, 7, nullptr, nullptr, kShown},
               });
    PopupPlacering = findChild<QComboBox*>(QStringLiteral("PopupPlacering"));
    PushButton1 = findChild<QPushButton*>(QStringLiteral("PushButton1"));
    PopupPlacering->addItems({DynStrings::strDiaPlaceFirst(), DynStrings::strDiaPlaceLast(),
                              DynStrings::strDiaPlaceBefore(), DynStrings::strDiaPlaceAfter()});
    PopupPlacering->setCurrentIndex(After);
    // Every row change writes placering, so the value returned is the row that is current when OK
    // is pressed.
    connect(PopupPlacering, &QComboBox::currentIndexChanged, this,
            [this](int row) { placering = row; });
    connect(PushButton1, &QPushButton::clicked, this, &QDialog::accept);
}

int SetEventPlaceFonster::DoDialog(int mode, QWidget* parent)
{
    SetEventPlaceFonster dialog(parent);
    return dialog.run(mode);
}

int SetEventPlaceFonster::run(int mode)
{
    const int chosen = mode == 1 ? Last : After;
    // After (3) is removed before Before (2) so that each index still names its row; removing 2
    // first would shift After down to 2. First and Last stay at 0 and 1, their enum values. The
    // blocker keeps the shifting rows from rewriting placering, which is set just below.
    if (mode == 1) {
        const QSignalBlocker quiet(PopupPlacering);
        PopupPlacering->removeItem(After);
        PopupPlacering->removeItem(Before);
    }
    PopupPlacering->setCurrentIndex(chosen);
    placering = chosen;
    Platform::instance().runDialog(*this);
    return placering;
}

void SetEventPlaceFonster::reject()
{
    // Escape does not close this dialog: a place must be chosen.
}

void SetEventPlaceFonster::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

} // namespace orlev
