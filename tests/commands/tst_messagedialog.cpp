/*
 * Qt Test cases for dialogFonster, a question dialog with an OK button, a Cancel button and an
 * optional No button. The answers are 1 for OK, -1 for No and 0 for Cancel. Each case installs a
 * ScriptedPlatform and queues either a script or a fixed result code. A script receives the real
 * dialog when it is run, shows it and acts on it like a person would, and its return value becomes
 * the dialog's result. The ask helper drives one question this way and reports setup problems as
 * negative codes outside the answer range.
 */
#include "commands/MessageDialog.h"
#include "ScriptedPlatform.h"
#include "strings/AccessKeys.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <functional>

using namespace orlev;

namespace {

// What the person does with the dialog once it shows.
using Action = std::function<void(dialogFonster&)>;

// A real left mouse click, so the button runs the same path it runs on screen.
void click(QPushButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class TestMessageDialog : public QObject {
    Q_OBJECT
private slots:
    void answers_data();
    void answers();
    void twoButtonsWithoutNoCaption();
    void captionsAndTextAreReplaced();
    void longMessageWraps();
    void scriptedResultCodesGiveAnswers();

private:
    // Runs one question through the scripted platform; the script shows the
    // real dialog and lets `action` press its buttons or keys.
    int ask(const QString& noCaption, const Action& action, dialogFonster** seen = nullptr);
};

// Besides the answer, it returns -99 when the dialog never appeared, -98 when the platform ran
// anything other than one dialogFonster, and -97 when the returned answer differs from the
// dialog's confirmed field.
int TestMessageDialog::ask(const QString& noCaption, const Action& action, dialogFonster** seen)
{
    ScriptedPlatform platform;
    platform.installAsCurrent();
    QWidget window;
    window.resize(500, 300);
    window.show();
    platform.queueDialog([&](QDialog& d) {
        auto& dialog = static_cast<dialogFonster&>(d);
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            return -99;
        if (seen)
            *seen = &dialog;
        action(dialog);
        // A dialog that is still open after the action counts as rejected, and a closed one
        // reports its own result.
        return dialog.isVisible() ? int(QDialog::Rejected) : dialog.result();
    });
    dialogFonster dialog(&window);
    const int answer = dialog.DoDialog(&window, QStringLiteral("Warning!"),
                                       QStringLiteral("Do you want to save changes before closing?"),
                                       QStringLiteral("Yes"), QStringLiteral("Cancel"), noCaption);
    // The platform records the qualified class name of every dialog it ran, and exactly one must
    // be this dialog.
    if (platform.dialogsRun != QStringList{QStringLiteral("orlev::dialogFonster")})
        return -98;
    if (answer != dialog.confirmed)
        return -97;
    return answer;
}

void TestMessageDialog::answers_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("answer");
    // OK answers 1, No answers -1 and Cancel answers 0.
    QTest::newRow("OK button") << Action([](dialogFonster& d) { click(d.okButton()); }) << 1;
    QTest::newRow("No button") << Action([](dialogFonster& d) { click(d.nejButton()); }) << -1;
    QTest::newRow("Cancel button") << Action([](dialogFonster& d) { click(d.avbrytButton()); }) << 0;
    QTest::newRow("Return") << Action([](dialogFonster& d) { QTest::keyClick(&d, Qt::Key_Return); })
                            << 1;
    // Return gives OK even when Cancel has focus.
    QTest::newRow("Return with focus on Cancel") << Action([](dialogFonster& d) {
        d.avbrytButton()->setFocus();
        QTest::keyClick(d.avbrytButton(), Qt::Key_Return);
    }) << 1;
    QTest::newRow("Escape is Cancel") << Action([](dialogFonster& d) {
        QTest::keyClick(&d, Qt::Key_Escape);
    }) << 0;
    // Escape gives Cancel even when No has focus.
    QTest::newRow("Escape with focus on No") << Action([](dialogFonster& d) {
        d.nejButton()->setFocus();
        QTest::keyClick(d.nejButton(), Qt::Key_Escape);
    }) << 0;
    QTest::newRow("close box is Cancel") << Action([](dialogFonster& d) { d.close(); }) << 0;
    // Alt and a letter of a caption press that button.
    QTest::newRow("Alt+Y is Yes") << Action([](dialogFonster& d) {
        QTest::keyClick(&d, Qt::Key_Y, Qt::AltModifier);
        QTRY_VERIFY(!d.isVisible()); // the button shows itself pressed first
    }) << 1;
    QTest::newRow("Alt+N is No") << Action([](dialogFonster& d) {
        QTest::keyClick(&d, Qt::Key_N, Qt::AltModifier);
        QTRY_VERIFY(!d.isVisible()); // the button shows itself pressed first
    }) << -1;
    QTest::newRow("Alt+C is Cancel") << Action([](dialogFonster& d) {
        QTest::keyClick(&d, Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(!d.isVisible()); // the button shows itself pressed first
    }) << 0;
}

void TestMessageDialog::answers()
{
    QFETCH(Action, action);
    QFETCH(int, answer);
    QCOMPARE(ask(QStringLiteral("No"), action), answer);
}

void TestMessageDialog::twoButtonsWithoutNoCaption()
{
    bool noShown = true;
    // An empty No caption must leave the No button hidden while OK and Cancel show.
    const int answer = ask(QString(), [&](dialogFonster& d) {
        noShown = d.nejButton()->isVisible();
        QVERIFY(d.okButton()->isVisible());
        QVERIFY(d.avbrytButton()->isVisible());
        click(d.okButton());
    });
    QCOMPARE(answer, 1);
    QVERIFY(!noShown);
}

void TestMessageDialog::captionsAndTextAreReplaced()
{
    QString title, message, ok, cancel, no;
    bool noVisible = false;
    ask(QStringLiteral("Don't save this document"), [&](dialogFonster& d) {
        title = d.windowTitle();
        message = d.statement()->text();
        ok = d.okButton()->text();
        cancel = d.avbrytButton()->text();
        no = d.nejButton()->text();
        noVisible = d.nejButton()->isVisible();
        // A longer caption is not cut off.
        QVERIFY(d.nejButton()->width() >= d.nejButton()->sizeHint().width());
        // From right to left, the buttons sit in the order OK, No, Cancel.
        QVERIFY(d.okButton()->x() > d.nejButton()->x());
        QVERIFY(d.nejButton()->x() > d.avbrytButton()->x());
        click(d.avbrytButton());
    });
    QCOMPARE(title, QStringLiteral("Warning!"));
    QCOMPARE(message, QStringLiteral("Do you want to save changes before closing?"));
    QCOMPARE(AccessKeys::shownText(ok), QStringLiteral("Yes"));
    QCOMPARE(AccessKeys::shownText(cancel), QStringLiteral("Cancel"));
    QCOMPARE(AccessKeys::shownText(no), QStringLiteral("Don't save this document"));
    // Each button has a key of its own.
    QCOMPARE(QSet<QChar>({AccessKeys::keyOf(ok), AccessKeys::keyOf(cancel), AccessKeys::keyOf(no)}),
             QSet<QChar>({'Y', 'C', 'D'}));
    QVERIFY(noVisible);
}

void TestMessageDialog::longMessageWraps()
{
    ScriptedPlatform platform;
    platform.installAsCurrent();
    // Four copies of the sentence are far longer than one line of the label.
    const QString message = QStringLiteral("Deleting Event E1 with linked Causes with linked Textboxes ").repeated(4);
    int labelWidth = 0;
    int labelHeight = 0;
    int lineHeight = 0;
    platform.queueDialog([&](QDialog& d) {
        auto& dialog = static_cast<dialogFonster&>(d);
        dialog.show();
        labelWidth = dialog.statement()->width();
        labelHeight = dialog.statement()->height();
        lineHeight = dialog.statement()->fontMetrics().height();
        return int(QDialog::Rejected);
    });
    // Passes no parent and no title, and the script's Rejected becomes answer 0.
    QCOMPARE(dialogFonster::ask(nullptr, QString(), message, QStringLiteral("OK"),
                                QStringLiteral("Cancel")),
             0);
    // The label keeps a width of 360 and grows in height, so the text wraps onto two or more
    // lines.
    QCOMPARE(labelWidth, 360);
    QVERIFY(labelHeight >= 2 * lineHeight);
}

void TestMessageDialog::scriptedResultCodesGiveAnswers()
{
    ScriptedPlatform platform;
    platform.installAsCurrent();
    platform.queueDialogResult(QDialog::Accepted);
    // kNoResultCode must be mapped to the No answer, -1.
    platform.queueDialogResult(dialogFonster::kNoResultCode);
    platform.queueDialogResult(QDialog::Rejected);
    const auto askOnce = [] {
        return dialogFonster::ask(nullptr, QStringLiteral("t"), QStringLiteral("m"),
                                  QStringLiteral("Yes"), QStringLiteral("Cancel"),
                                  QStringLiteral("No"));
    };
    // The three queued codes are used in order and give 1, -1 and 0.
    QCOMPARE(askOnce(), 1);
    QCOMPARE(askOnce(), -1);
    QCOMPARE(askOnce(), 0);
    // An unanswered question is Cancel as well.
    QCOMPARE(askOnce(), 0);
}

QTEST_MAIN(TestMessageDialog)
#include "tst_messagedialog.moc"
