// Questions and dialogs with two document windows open: while one window's
// question or dialog waits for the user, no other window takes a command, so
// no second question opens inside the first one's event loop. An answer
// acts when it is given, on the document as the user answered about it.
//
// The question and Preferences are shown for real (modal as the program
// makes them) and the other window gets its keys as the desktop delivers
// them: to its native window, where a modal dialog can hold them back.
#include "commands/MessageDialog.h"
#include "document/AnalysisDocument.h"
#include "model/Handelse.h"
#include "prefs/wiHPrefs.h"
#include "storage/Autosave.h"
#include "storage/BackgroundWriter.h"
#include "window/HandelseFonster.h"
#include "window/chpListbox.h"

#include "AppTestCase.h"
#include "CommandWindow.h"
#include "QuestionAnswers.h"
#include "SampleAnalysis.h"
#include "TableSamples.h"
#include "TestSupport.h"

#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace orlev;

namespace {

// A command given in a window with the keys a user presses for it.
enum class UserCommand { Close, Delete, Preferences, Change };

// Gives `command` in `window` through its native window, as the desktop
// delivers keys; the table has the focus, with E3 selected.
void give(HandelseFonster& window, UserCommand command)
{
    QApplication::setActiveWindow(&window);
    QWindow* native = window.windowHandle();
    switch (command) {
    case UserCommand::Close:
        QTest::keyClick(native, Qt::Key_W, Qt::ControlModifier);
        break;
    case UserCommand::Delete:
        QTest::keyClick(native, Qt::Key_Delete);
        break;
    case UserCommand::Preferences:
        QTest::keyClick(native, Qt::Key_Comma, Qt::ControlModifier);
        break;
    case UserCommand::Change: // More Space: every event further apart
        QTest::keyClick(native, Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
        break;
    }
}

QStringList eventIdentifiers(const AnalysisDocument& document)
{
    QStringList identifiers;
    for (const auto& event : document.Handelserna)
        identifiers << event->IDNRStr;
    return identifiers;
}

} // namespace

Q_DECLARE_METATYPE(UserCommand)

class TestQuestionsInTurn : public test::AppTestCase {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { stopApp(); }

    void aWaitingQuestionHoldsBackEveryOtherWindow_data();
    void aWaitingQuestionHoldsBackEveryOtherWindow();
    void workAfterAnAnswerIsKept_data();
    void workAfterAnAnswerIsKept();

private:
    // A window with the sample analysis saved as `name`, changed once
    // (More Space), in the table view with E3 selected.
    HandelseFonster* openChangedWindow(const QString& name);
    // The next question or dialog is shown for real; `meanwhile` runs once
    // it is up, and must end it.
    void showForReal(std::function<void(QDialog&)> meanwhile);
    // Ends the dialog as its button does: OK, Cancel or No of a question,
    // OK or Cancel of Preferences.
    static void press(QDialog& dialog, const char* button);

    QPointer<HandelseFonster> a_;
    QPointer<HandelseFonster> b_;
};

void TestQuestionsInTurn::init()
{
    startApp();
    a_ = openChangedWindow(QStringLiteral("a.quoh"));
    b_ = openChangedWindow(QStringLiteral("b.quoh"));
    QVERIFY(a_ && b_);
}

HandelseFonster* TestQuestionsInTurn::openChangedWindow(const QString& name)
{
    HandelseFonster* window = app_->Event_NewDocument();
    window->resize(900, 600);
    test::showAnalysis(*window, [](AnalysisDocument& d) { test::buildSampleAnalysis(d); });
    window->document().DokumentParametrar.setBool(SettingKey::visaVarningar, true);
    if (!window->WriteToFile(QDir(folder_->path()).filePath(name)))
        return nullptr;
    window->ViewHelSkarm_Action(); // the table alone
    if (!QTest::qWaitForWindowExposed(window))
        return nullptr;
    give(*window, UserCommand::Change);
    if (!window->document().isChanged() || window->document().autosparfil.isEmpty())
        return nullptr;
    chpListbox& table = *window->huvudtabellen();
    const int row = test::identifierRow(table, QStringLiteral("E3"));
    if (row < 0)
        return nullptr;
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {},
                      table.visualRect(table.model()->index(row, 0)).center());
    return window;
}

void TestQuestionsInTurn::showForReal(std::function<void(QDialog&)> meanwhile)
{
    platform_->queueDialog([meanwhile](QDialog& dialog) {
        QTimer::singleShot(0, &dialog, [&dialog, meanwhile] {
            // Up and active, as the user sees it, before anything else is tried.
            if (!QTest::qWaitForWindowActive(&dialog)) {
                dialog.reject(); // what the test looks for then stays unseen
                return;
            }
            meanwhile(dialog);
        });
        return dialog.exec();
    });
}

void TestQuestionsInTurn::press(QDialog& dialog, const char* button)
{
    if (auto* question = qobject_cast<dialogFonster*>(&dialog)) {
        const QByteArray which(button);
        QPushButton* pressed = which == "OK" ? question->okButton()
                               : which == "No" ? question->nejButton()
                                               : question->avbrytButton();
        QTest::mouseClick(pressed, Qt::LeftButton);
        return;
    }
    auto* preferences = qobject_cast<wiHPrefs*>(&dialog);
    QVERIFY(preferences);
    QTest::mouseClick(qstrcmp(button, "OK") == 0 ? preferences->OKKnapp : preferences->AvbrytKnapp,
                      Qt::LeftButton);
}

void TestQuestionsInTurn::aWaitingQuestionHoldsBackEveryOtherWindow_data()
{
    QTest::addColumn<UserCommand>("asking");  // what opens the question in a
    QTest::addColumn<UserCommand>("meanwhile"); // what the user tries in b
    const QList<QPair<const char*, UserCommand>> commands{{"close", UserCommand::Close},
                                                      {"delete", UserCommand::Delete},
                                                      {"preferences", UserCommand::Preferences},
                                                      {"change", UserCommand::Change}};
    for (const auto& asking : commands) {
        if (asking.second == UserCommand::Change)
            continue; // a change asks nothing
        for (const auto& meanwhile : commands) {
            QTest::addRow("%s in a, %s in b", asking.first, meanwhile.first)
                << asking.second << meanwhile.second;
        }
    }
}

void TestQuestionsInTurn::aWaitingQuestionHoldsBackEveryOtherWindow()
{
    QFETCH(UserCommand, asking);
    QFETCH(UserCommand, meanwhile);
    const QString bBefore = test::documentText(*b_);
    const QString aAutosave = a_->document().autosparfil;

    int dialogsWhileWaiting = -1;
    QString bWhileWaiting;
    showForReal([&](QDialog& dialog) {
        give(*b_, meanwhile);
        dialogsWhileWaiting = platform_->dialogsRun.size();
        bWhileWaiting = b_ ? test::documentText(*b_) : QString();
        // No closes a without saving; OK deletes E3; Cancel leaves the
        // preferences as they were.
        press(dialog, asking == UserCommand::Close ? "No" : asking == UserCommand::Delete ? "OK" : "Cancel");
    });
    give(*a_, asking);

    // b took nothing while a's question waited: no second question, no change.
    QCOMPARE(dialogsWhileWaiting, 1);
    QCOMPARE(bWhileWaiting, bBefore);
    QCOMPARE(platform_->unansweredRequests, 0);
    // a's answer acted as soon as it was given (what its close let go of
    // is gone once the writer has caught up).
    BackgroundWriter::instance().finishAll();
    switch (asking) {
    case UserCommand::Close:
        QVERIFY(!a_ || !a_->isVisible());
        QVERIFY(!QFile::exists(aAutosave));
        break;
    case UserCommand::Delete:
        QCOMPARE(eventIdentifiers(a_->document()), QStringList({"H1", "H2"}));
        break;
    default:
        QVERIFY(a_->isVisible());
        break;
    }
    QVERIFY(b_ && b_->isVisible() && b_->document().isChanged());
    QCOMPARE(test::documentText(*b_), bBefore);
}

void TestQuestionsInTurn::workAfterAnAnswerIsKept_data()
{
    QTest::addColumn<UserCommand>("asking");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("then"); // what the user does next in a
    QTest::newRow("delete, OK, then Undo in a") << UserCommand::Delete << QByteArray("OK") << QByteArray("undo");
    QTest::newRow("delete, OK, then close a") << UserCommand::Delete << QByteArray("OK") << QByteArray("close");
    QTest::newRow("close, No") << UserCommand::Close << QByteArray("No") << QByteArray();
    QTest::newRow("close, Yes") << UserCommand::Close << QByteArray("OK") << QByteArray();
    QTest::newRow("close, Cancel, then a change in a")
        << UserCommand::Close << QByteArray("Cancel") << QByteArray("change");
}

// The user gives the same command in b while a's question waits, answers
// a's question, works on in a, and answers b's question (had it opened):
// a's answer acts when it is given, and what the user does in a after it
// stays as it was done.
void TestQuestionsInTurn::workAfterAnAnswerIsKept()
{
    QFETCH(UserCommand, asking);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, then);
    const QString aFile = a_->document().dokumentfil;
    const QString aAutosave = a_->document().autosparfil;
    const QString aShown = test::documentText(*a_);

    bool actedAtOnce = false;
    bool workedOn = false;
    QString aAfterLaterWork;
    // The user's next steps in a, once a's question is answered.
    const auto workOnInA = [&] {
        workedOn = true;
        if (asking == UserCommand::Delete)
            actedAtOnce = eventIdentifiers(a_->document()) == QStringList({"H1", "H2"});
        else if (answer == "Cancel")
            actedAtOnce = a_ && a_->isVisible();
        else
            actedAtOnce = !a_ || !a_->isVisible();
        if (then == "undo") {
            QApplication::setActiveWindow(a_);
            QTest::keyClick(a_->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        } else if (then == "change") {
            give(*a_, UserCommand::Change);
        } else if (then == "close") {
            test::answerQuestionWith(*platform_, dialogFonster::kNoResultCode);
            give(*a_, UserCommand::Close);
        }
        aAfterLaterWork = a_ ? test::documentText(*a_) : QString();
    };
    showForReal([&](QDialog& aQuestion) {
        // Were b's question to open, it would wait while the user answers
        // a's and works on in a, and be cancelled after.
        showForReal([&](QDialog& bQuestion) {
            press(aQuestion, answer.constData());
            QTimer::singleShot(0, &bQuestion, [&] {
                workOnInA();
                press(bQuestion, "Cancel");
            });
        });
        give(*b_, asking);
        if (aQuestion.isVisible())
            press(aQuestion, answer.constData());
    });
    if (answer == "OK" && asking == UserCommand::Close)
        platform_->queueSaveFile(aFile);
    give(*a_, asking);
    // The answer b's question would have taken, had it opened.
    platform_->dropQueuedDialogs();
    if (!workedOn)
        workOnInA();

    QVERIFY(actedAtOnce);
    // What a close let go of is gone once the writer has caught up.
    BackgroundWriter::instance().finishAll();
    switch (asking) {
    case UserCommand::Delete:
        if (then == "close") {
            // Closed without a word from the program's end.
            QVERIFY(!a_ || !a_->isVisible());
            QVERIFY(!QFile::exists(aAutosave));
            break;
        }
        // Undo brought E3 back, and Redo can delete it again.
        QCOMPARE(eventIdentifiers(a_->document()), QStringList({"H1", "H2", "H3"}));
        QVERIFY(a_->document().canRedo());
        QCOMPARE(test::documentText(*a_), aAfterLaterWork);
        break;
    case UserCommand::Close:
        if (answer == "Cancel") {
            // The change after the answer is there, unsaved, and still asked about.
            QVERIFY(a_ && a_->isVisible());
            QCOMPARE(test::documentText(*a_), aAfterLaterWork);
            QVERIFY(aAfterLaterWork != aShown);
            QVERIFY(a_->document().isChanged());
            QVERIFY(QFile::exists(aAutosave));
        } else {
            // Closed as answered: saved with Yes, thrown away with No.
            QVERIFY(!a_ || !a_->isVisible());
            QVERIFY(!QFile::exists(aAutosave));
            QFile saved(aFile);
            QVERIFY(saved.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(saved.readAll()) == aShown, answer == "OK");
        }
        break;
    default:
        break;
    }
    QVERIFY(b_ && b_->isVisible() && b_->document().isChanged());
}

QTEST_MAIN(TestQuestionsInTurn)
#include "tst_questionsinturn.moc"
