// A logout: the desktop's session manager first asks every program to save
// (the save step, where the user may still call the logout off), then tells
// it to end. The program asks its questions in the save step, as Quit does,
// and ends at the end without asking again; where the session manager lets
// nobody be asked, the work not saved stays in its autosave file for the
// next start.
#include "app/SessionEnd.h"
#include "commands/MessageDialog.h"
#include "document/AnalysisDocument.h"
#include "storage/BackgroundWriter.h"
#include "strings/DynStrings.h"
#include "window/HandelseFonster.h"

#include "AppTestCase.h"
#include "CommandWindow.h"
#include "QuestionAnswers.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QtTest>

using namespace orlev;

namespace {

// A session manager's save step as the test plays it.
class ScriptedSessionEnd : public SessionEnd {
public:
    explicit ScriptedSessionEnd(bool allows) : allows_(allows) {}
    bool allowsInteraction() override
    {
        ++interactionsAsked;
        return allows_;
    }
    void cancel() override { ++cancelled; }
    void release() override { ++released; }

    int interactionsAsked = 0;
    int cancelled = 0;
    int released = 0;

private:
    bool allows_;
};

// The session manager's last word: Qt hands it to the application as a
// Quit event, at once.
void sessionManagerSaysDie()
{
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
}

// How the user answers each window's question in the save step.
enum class Answer { Cancel, No, Yes, NoneAllowed };

} // namespace

Q_DECLARE_METATYPE(Answer)

class TestSessionEnd : public test::AppTestCase {
    Q_OBJECT
private slots:
    void init() { startApp(); }
    void cleanup() { stopApp(); }

    void theSaveStepAsksAsQuitDoes_data();
    void theSaveStepAsksAsQuitDoes();
    void aQuestionAlreadyOpenCallsTheLogoutOff();
    void aCancelForTheOlderWindowKeepsBoth();
};

void TestSessionEnd::theSaveStepAsksAsQuitDoes_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::newRow("Cancel calls the logout off") << Answer::Cancel;
    QTest::newRow("No lets the session end") << Answer::No;
    QTest::newRow("Yes saves, then the session ends") << Answer::Yes;
    QTest::newRow("no question allowed") << Answer::NoneAllowed;
}

void TestSessionEnd::theSaveStepAsksAsQuitDoes()
{
    QFETCH(Answer, answer);

    const QString file = QDir(folder_->path()).filePath(QStringLiteral("plan.quoh"));
    QPointer<HandelseFonster> window = app_->Event_NewDocument();
    test::changeDocument(*window);
    const QString work = test::documentText(*window);
    const auto events = window->document().Handelserna.size();
    const QString autosave = window->document().autosparfil;
    QVERIFY(QFile::exists(autosave));

    test::Question asked;
    switch (answer) {
    case Answer::Cancel:
        test::answerQuestionWith(*platform_, QDialog::Rejected, &asked);
        break;
    case Answer::No:
        test::answerQuestionWith(*platform_, dialogFonster::kNoResultCode, &asked);
        break;
    case Answer::Yes:
        test::answerQuestionWith(*platform_, QDialog::Accepted, &asked);
        platform_->queueSaveFile(file);
        break;
    case Answer::NoneAllowed:
        break;
    }

    ScriptedSessionEnd end(answer != Answer::NoneAllowed);
    app_->commitSessionData(end);

    // The save step: the window stays whatever the answer.
    QCOMPARE(end.interactionsAsked, 1);
    QVERIFY(window && window->isVisible());
    QCOMPARE(platform_->unansweredRequests, 0);
    if (answer == Answer::NoneAllowed) {
        QVERIFY(platform_->dialogsRun.isEmpty());
    } else {
        QCOMPARE(asked.statement, DynStrings::strSparaQuit());
    }
    if (answer == Answer::Cancel) {
        QCOMPARE(end.cancelled, 1);
        QCOMPARE(end.released, 0);
        QVERIFY(window->document().isChanged());
        QCOMPARE(test::documentText(*window), work);
        QVERIFY(QFile::exists(autosave));
        return; // the logout was called off: no end follows
    }
    QCOMPARE(end.cancelled, 0);
    if (answer == Answer::Yes)
        QVERIFY(QFile::exists(file));

    // The end: no question, and the program ends.
    const int questions = platform_->dialogsRun.size();
    QVERIFY(!stillRunsAfter([] { sessionManagerSaysDie(); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(platform_->dialogsRun.size(), questions);
    QCOMPARE(platform_->unansweredRequests, 0);
    QVERIFY(window.isNull());
    BackgroundWriter::instance().finishAll();
    if (answer == Answer::NoneAllowed) {
        // Nothing asked, nothing lost: the next start recovers the work.
        QVERIFY(QFile::exists(autosave));
        app_.reset();
        app_ = std::make_unique<App>();
        const QList<HandelseFonster*> recovered = app_->recoverAutosavedDocuments();
        QCOMPARE(recovered.size(), 1);
        QCOMPARE(recovered.first()->document().Handelserna.size(), events);
        QVERIFY(recovered.first()->document().isChanged());
    } else {
        // As after that answer to Quit's question.
        QVERIFY(!QFile::exists(autosave));
    }
}

void TestSessionEnd::aQuestionAlreadyOpenCallsTheLogoutOff()
{
    QPointer<HandelseFonster> window = app_->Event_NewDocument();
    test::changeDocument(*window);
    ScriptedSessionEnd end(true);
    // The save step comes while the window's own Close question waits.
    platform_->queueDialog([&](QDialog&) {
        app_->commitSessionData(end);
        return int(QDialog::Rejected);
    });
    QVERIFY(!window->askAndClose());
    QCOMPARE(end.cancelled, 1);
    QCOMPARE(end.released, 0);
    QCOMPARE(platform_->dialogsRun.size(), 1); // no second question over the first
    QVERIFY(window && window->isVisible());
    QVERIFY(window->document().isChanged());
}

void TestSessionEnd::aCancelForTheOlderWindowKeepsBoth()
{
    // Newest first, as Quit asks: No for the newer, Cancel for the older.
    QPointer<HandelseFonster> older = app_->Event_NewDocument();
    test::changeDocument(*older);
    QPointer<HandelseFonster> newer = app_->Event_NewDocument();
    test::changeDocument(*newer);
    QStringList order;
    platform_->queueDialog([&](QDialog& dialog) {
        order << (dialog.parentWidget() && dialog.parentWidget()->window() == newer ? "newer" : "older");
        return int(dialogFonster::kNoResultCode);
    });
    platform_->queueDialog([&](QDialog& dialog) {
        order << (dialog.parentWidget() && dialog.parentWidget()->window() == newer ? "newer" : "older");
        return int(QDialog::Rejected);
    });
    ScriptedSessionEnd end(true);
    app_->commitSessionData(end);
    QCOMPARE(order, (QStringList{"newer", "older"}));
    QCOMPARE(end.cancelled, 1);
    QVERIFY(older && older->isVisible() && older->document().isChanged());
    QVERIFY(newer && newer->isVisible() && newer->document().isChanged());
}

QTEST_MAIN(TestSessionEnd)
#include "tst_sessionend.moc"
