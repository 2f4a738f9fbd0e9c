// Return and Escape in every dialog a user opens from the document window:
// Return presses OK from every control, a focused Cancel or other button
// included, except in a text area, where it types a line break and the
// dialog stays open, and on the Deviation editor's Cancel and Reset, where
// it does nothing; Escape cancels where the dialog can be cancelled.
#include "document/AnalysisDocument.h"
#include "window/HandelseFonster.h"

#include "SampleDialogs.h"
#include "SampleWindowTestCase.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QtTest>

using namespace orlev;

namespace {

// How the key left the dialog: OK, cancelled, or open (with a line break
// typed, or with nothing done at all).
enum class Outcome { OK, Cancelled, LineBreak, Nothing };

// What pressing a key on a control of a shown dialog did.
struct KeyResult {
    bool focused = false;      // the control had the focus when the key came
    bool stayedOpen = false;   // the dialog was still shown after the key
    int result = -1;           // the dialog's result code once it closed
    int lineBreaksTyped = -1;  // line breaks the key added to a focused text area
};

int lineBreaksIn(const QWidget* control)
{
    const auto* area = qobject_cast<const QPlainTextEdit*>(control);
    return area ? int(area->toPlainText().count(QLatin1Char('\n'))) : 0;
}

// Shows `dialog` as the active window, focuses `controlName` and presses
// `key` on whatever has the focus, as the keyboard does. A dialog the key
// left open is then closed with Escape (or, where Escape cannot close it,
// with its only button).
int pressKey(QDialog& dialog, const QString& controlName, Qt::Key key, KeyResult& out)
{
    dialog.show();
    dialog.activateWindow();
    if (!QTest::qWaitForWindowActive(&dialog))
        return QDialog::Rejected;
    QWidget* control = dialog.findChild<QWidget*>(controlName);
    if (!control)
        return QDialog::Rejected;
    control->setFocus(Qt::TabFocusReason);
    out.focused = QTest::qWaitFor([control] { return control->hasFocus(); });
    if (!out.focused)
        return QDialog::Rejected;
    const int before = lineBreaksIn(control);
    QTest::keyClick(QApplication::focusWidget(), key);
    out.lineBreaksTyped = lineBreaksIn(control) - before;
    out.stayedOpen = dialog.isVisible();
    if (out.stayedOpen) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        if (dialog.isVisible())
            dialog.accept();
    }
    out.result = dialog.result();
    return out.result;
}

} // namespace

Q_DECLARE_METATYPE(Outcome)

class ReturnKeyTest : public test::SampleWindowTestCase {
    Q_OBJECT

private slots:
    void keyInADialog_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("control");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Outcome>("outcome");
        auto row = [](const char* dialog, const char* control, Qt::Key key, Outcome outcome) {
            QTest::addRow("%s, %s, %s", dialog, control,
                          key == Qt::Key_Return ? "Return" : key == Qt::Key_Enter ? "Enter"
                                                                                  : "Escape")
                << QString(dialog) << QString(control) << key << outcome;
        };
        const Qt::Key ret = Qt::Key_Return;
        const Qt::Key esc = Qt::Key_Escape;

        row("event", "PushButton2", ret, Outcome::OK);
        row("event", "PushButton2", Qt::Key_Enter, Outcome::OK);
        row("event", "namnField", ret, Outcome::OK);
        row("event", "textsizeField", ret, Outcome::OK);
        row("event", "fontMenu", ret, Outcome::OK);
        row("event", "typRButton(1)", ret, Outcome::OK);
        row("event", "autoSizeCheck", ret, Outcome::OK);
        row("event", "beskrivningField", ret, Outcome::LineBreak);
        row("event", "kolumnDataField", ret, Outcome::LineBreak);
        row("event", "PushButton2", esc, Outcome::Cancelled);
        row("event", "namnField", esc, Outcome::Cancelled);

        row("deviation", "CancelButton", ret, Outcome::Nothing);
        row("deviation", "CancelButton", Qt::Key_Enter, Outcome::Nothing);
        row("deviation", "ResetButton", ret, Outcome::Nothing);
        row("deviation", "namnField1", ret, Outcome::OK);
        row("deviation", "fUtfallField", ret, Outcome::OK);
        row("deviation", "linesizeField1", ret, Outcome::OK);
        row("deviation", "beskrivningField", ret, Outcome::LineBreak);
        row("deviation", "beskrivningField1", ret, Outcome::LineBreak);
        row("deviation", "CancelButton", esc, Outcome::Cancelled);

        row("barrier", "PushButton2", ret, Outcome::OK);
        row("barrier", "namnField", ret, Outcome::OK);
        row("barrier", "linesizeField", ret, Outcome::OK);
        row("barrier", "typeRadioB(0)", ret, Outcome::OK);
        row("barrier", "beskrivningField", ret, Outcome::LineBreak);
        row("barrier", "PushButton2", esc, Outcome::Cancelled);

        row("cause", "PushButton2", ret, Outcome::OK);
        row("cause", "namnField", ret, Outcome::OK);
        row("cause", "hornrundField", ret, Outcome::OK);
        row("cause", "faktorField", ret, Outcome::OK);
        row("cause", "beskrivningField", ret, Outcome::LineBreak);
        row("cause", "PushButton2", esc, Outcome::Cancelled);

        row("text box", "PushButton2", ret, Outcome::OK);
        row("text box", "textsizeField", ret, Outcome::OK);
        row("text box", "fontMenu", ret, Outcome::OK);
        row("text box", "beskrivningField", ret, Outcome::LineBreak);
        row("text box", "PushButton2", esc, Outcome::Cancelled);

        // The placement dialog has only OK; Escape leaves it open.
        row("placement", "PopupPlacering", ret, Outcome::OK);
        row("placement", "PushButton1", ret, Outcome::OK);

        row("preferences", "AvbrytKnapp", ret, Outcome::OK);
        row("preferences", "addButton", ret, Outcome::OK);
        row("preferences", "linesizeField", ret, Outcome::OK);
        row("preferences", "AvbrytKnapp", esc, Outcome::Cancelled);
    }
    void keyInADialog()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, control);
        QFETCH(Qt::Key, key);
        QFETCH(Outcome, outcome);

        KeyResult pressed;
        QVERIFY(test::runDialogOf(*window, *platform, dialog, [&](QDialog& shown) {
            return pressKey(shown, control, key, pressed);
        }));
        QVERIFY2(pressed.focused, qPrintable(control));
        QCOMPARE(pressed.stayedOpen, outcome == Outcome::LineBreak || outcome == Outcome::Nothing);
        QCOMPARE(pressed.lineBreaksTyped, outcome == Outcome::LineBreak ? 1 : 0);
        QCOMPARE(pressed.result, outcome == Outcome::OK ? int(QDialog::Accepted)
                                                        : int(QDialog::Rejected));
    }

    // The Deviation editor opened as a user does, its title changed, Cancel
    // focused and Return pressed: the editor stays open, and leaving it with
    // Escape stores nothing.
    void returnOnTheDeviationsCancelStoresNothing()
    {
        QUORObjekt* deviation = test::sampleElementFor(window->document(), "deviation");
        QVERIFY(deviation);
        const QString titleBefore = deviation->namn;
        KeyResult pressed;
        QVERIFY(test::runDialogOf(*window, *platform, "deviation", [&](QDialog& shown) {
            auto* title = shown.findChild<QLineEdit*>(QStringLiteral("namnField"));
            if (title)
                title->setText(titleBefore + QStringLiteral(" changed"));
            return pressKey(shown, QStringLiteral("CancelButton"), Qt::Key_Return, pressed);
        }));
        QVERIFY(pressed.focused);
        QVERIFY(pressed.stayedOpen);
        QCOMPARE(pressed.result, int(QDialog::Rejected));
        QCOMPARE(deviation->namn, titleBefore);
        QVERIFY(!window->document().isChanged());
    }
};

QTEST_MAIN(ReturnKeyTest)
#include "tst_returnkey.moc"
