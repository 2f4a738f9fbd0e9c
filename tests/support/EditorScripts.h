#pragma once

#include "editors/EditHandelseFonster.h"
#include "editors/SetEventPlaceFonster.h"
#include "ScriptedPlatform.h"

#include <QComboBox>
#include <QPushButton>
#include <QStringList>
#include <QtTest>

#include <functional>

namespace orlev::test {

// How a test ends an editor run.
enum class Closing { OK, CancelButton, EscapeKey, CloseBox };

// The rows of a table over the ways to end an editor without OK.
inline void addClosingWithoutOkRows()
{
    QTest::addColumn<Closing>("closing");
    QTest::newRow("Cancel") << Closing::CancelButton;
    QTest::newRow("Escape") << Closing::EscapeKey;
    QTest::newRow("close box") << Closing::CloseBox;
}

// Shows `dialog` as the desktop would and ends it as `closing` says;
// returns the dialog's result code.
inline int closeDialog(QDialog& dialog, Closing closing)
{
    dialog.show();
    switch (closing) {
    case Closing::OK:
        dialog.findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
        break;
    case Closing::CancelButton: {
        // The Deviation editor names its Cancel button differently.
        auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("PushButton2"));
        if (!cancel)
            cancel = dialog.findChild<QPushButton*>(QStringLiteral("CancelButton"));
        cancel->click();
        break;
    }
    case Closing::EscapeKey:
        QTest::keyClick(&dialog, Qt::Key_Escape);
        break;
    case Closing::CloseBox:
        dialog.close();
        break;
    }
    return dialog.result();
}

// Queues the next run of an editor of class `Editor`: `change` works on the
// real dialog, then it is ended as `closing` says. The editor's window title
// is recorded in `title` when given.
template <class Editor>
void queueEditor(ScriptedPlatform& platform, std::function<void(Editor&)> change,
                 Closing closing = Closing::OK, QString* title = nullptr)
{
    platform.queueDialog([change, closing, title](QDialog& dialog) {
        auto& editor = dynamic_cast<Editor&>(dialog);
        if (title)
            *title = editor.windowTitle();
        if (change)
            change(editor);
        return closeDialog(editor, closing);
    });
}

inline void queueEventEditor(ScriptedPlatform& platform,
                             std::function<void(EditHandelseFonster&)> change,
                             Closing closing = Closing::OK, QString* title = nullptr)
{
    queueEditor<EditHandelseFonster>(platform, std::move(change), closing, title);
}

// Queues the next placement dialog: chooses the row with `placeText` (none:
// leaves the row it opened with) and presses OK. The offered rows are
// recorded in `offered` when given.
inline void queuePlacement(ScriptedPlatform& platform, const QString& placeText = QString(),
                           QStringList* offered = nullptr)
{
    platform.queueDialog([placeText, offered](QDialog& dialog) {
        auto& placement = dynamic_cast<SetEventPlaceFonster&>(dialog);
        QComboBox& popup = *placement.PopupPlacering;
        if (offered) {
            offered->clear();
            for (int row = 0; row < popup.count(); ++row)
                offered->append(popup.itemText(row));
        }
        if (!placeText.isEmpty())
            popup.setCurrentIndex(popup.findText(placeText));
        placement.PushButton1->click();
        return dialog.result();
    });
}

} // namespace orlev::test
