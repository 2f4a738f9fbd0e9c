// A logout: the desktop's session manager first asks every program to save
// (the save step, where the user may still call the logout off), then tells
// it to end. The program asks its questions in the save step, as Quit does,
// and ends at the end without asking again; where the session manager lets
// nobody be asked, the work not saved stays in its autosave file for the
// next start.
#include "app/SessionEnd.h"
#include "app/Startup.h"
#include "commands/MessageDialog.h"
#include "document/AnalysisDocument.h"
#include "storage/Autosave.h"
#include "storage/BackgroundWriter.h"
#include "strings/DynStrings.h"
#include "window/HandelseFonster.h"
#include "window/LopTextFonster.h"

#include "AppTestCase.h"
#include "CommandWindow.h"
#include "OutputTestSupport.h"
#include "QuestionAnswers.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <algorithm>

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

// Where the session manager's last word finds a question of the window open.
enum class OpenQuestion { Close, Quit, DesktopClose };

// Where the session manager's last word finds the start: in one of its
// messages, before the event loop runs.
enum class StartMessage { Recovery, UnreadableFile };

} // namespace

Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(OpenQuestion)
Q_DECLARE_METATYPE(StartMessage)

class TestSessionEnd : public test::AppTestCase {
    Q_OBJECT
private slots:
    void init() { startApp(); }
    void cleanup() { stopApp(); }

    void theSaveStepAsksAsQuitDoes_data();
    void theSaveStepAsksAsQuitDoes();
    void aQuestionAlreadyOpenCallsTheLogoutOff();
    void aCancelForTheOlderWindowKeepsBoth();
    void anAnswerHoldsOnlyForItsSaveStep_data();
    void anAnswerHoldsOnlyForItsSaveStep();
    void theLastWordDuringAQuestionKeepsTheWork_data();
    void theLastWordDuringAQuestionKeepsTheWork();
    void theLastWordDuringTheStartEndsIt_data();
    void theLastWordDuringTheStartEndsIt();
    void theLastWordDuringAnExportInPartsEndsIt();

private:
    // The windows of a new start that recovers the work left in the
    // Documents folder, each with its number of events, as the user meets
    // them.
    QList<int> eventsRecoveredByANewStart();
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
    Autosave::finishWrites(window->document()); // the writer makes the file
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
    if (answer == Answer::NoneAllowed) {
        // Nothing asked, nothing lost: the file holds the work as the window
        // goes (its lock with it), and the next start recovers it.
        QFile kept(autosave);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(kept.readAll()), work);
        QVERIFY(!QFile::exists(Autosave::lockPathFor(autosave)));
        restartApp();
        const QList<HandelseFonster*> recovered = app_->recoverAutosavedDocuments();
        QCOMPARE(recovered.size(), 1);
        QCOMPARE(recovered.first()->document().Handelserna.size(), events);
        QVERIFY(recovered.first()->document().isChanged());
    } else {
        // As after that answer to Quit's question.
        BackgroundWriter::instance().finishAll();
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

QList<int> TestSessionEnd::eventsRecoveredByANewStart()
{
    BackgroundWriter::instance().finishAll();
    restartApp();
    QList<int> events;
    for (HandelseFonster* window : app_->recoverAutosavedDocuments()) {
        events << int(window->document().Handelserna.size());
        if (!window->document().isChanged())
            events << -1; // recovered work always shows as not saved
    }
    std::sort(events.begin(), events.end());
    return events;
}

void TestSessionEnd::anAnswerHoldsOnlyForItsSaveStep_data()
{
    // Each step of the session, in order:
    //   a, b      a change in that document window (a is the older one)
    //   report    a report window made from a, with text typed in it
    //   ask:XY    a save step that lets the user be asked; X, Y… answer
    //             the questions in the order they come (N No, C Cancel);
    //             every one must be asked
    //   quiet     a save step that lets nobody be asked
    //   die       the session manager's last word
    //   close+die the last word while a's own Close question waits
    // Whatever was answered, work done since, or never asked about at an
    // end, is found again by the next start.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QList<int>>("recovered"); // events of each recovered window
    QTest::newRow("a checkpoint with nothing to ask, then work")
        << "ask: a quiet die" << QList<int>{1};
    QTest::newRow("a checkpoint answered No, then work")
        << "a ask:N a quiet die" << QList<int>{2};
    QTest::newRow("No in one window and Cancel in the other, then work in the first")
        << "a b ask:NC b quiet die" << QList<int>{1, 2};
    QTest::newRow("a logout called off after a No, then the last word alone")
        << "a b ask:NC die" << QList<int>{1, 1};
    QTest::newRow("a checkpoint answered No, then work, then the last word alone")
        << "a ask:N a die" << QList<int>{2};
    QTest::newRow("a report window asked too, then work")
        << "a report ask:NN a quiet die" << QList<int>{2};
    QTest::newRow("nothing asked at the end: the earlier No is void")
        << "a ask:N quiet die" << QList<int>{1};
    QTest::newRow("a checkpoint answered No, then the last word during the window's own question")
        << "a ask:N close+die" << QList<int>{1};
}

void TestSessionEnd::anAnswerHoldsOnlyForItsSaveStep()
{
    QFETCH(QString, steps);
    QFETCH(QList<int>, recovered);

    QPointer<HandelseFonster> a = app_->Event_NewDocument();
    QPointer<HandelseFonster> b = steps.contains(QLatin1String("b")) ? app_->Event_NewDocument() : nullptr;
    bool ended = false;
    for (const QString& step : steps.split(QLatin1Char(' '))) {
        if (step == QLatin1String("a") || step == QLatin1String("b")) {
            QPointer<HandelseFonster> window = step == QLatin1String("a") ? a : b;
            QVERIFY(window);
            test::changeDocument(*window);
        } else if (step == QLatin1String("report")) {
            pressControl(*a, Qt::Key_T);
            const QList<QPointer<LopTextFonster>> reports = LopTextFonster::openWindows();
            QVERIFY(!reports.isEmpty() && reports.constLast());
            QApplication::setActiveWindow(reports.constLast());
            QTest::keyClicks(reports.constLast()->TextYta(), QStringLiteral("typed"));
        } else if (step.startsWith(QLatin1String("ask:"))) {
            const QString answers = step.mid(4);
            for (const QChar answer : answers) {
                test::answerQuestionWith(*platform_, answer == QLatin1Char('N') ? int(dialogFonster::kNoResultCode)
                                                                               : int(QDialog::Rejected));
            }
            const int before = platform_->dialogsRun.size();
            ScriptedSessionEnd end(true);
            app_->commitSessionData(end);
            QCOMPARE(platform_->dialogsRun.size() - before, int(answers.size()));
            QCOMPARE(platform_->unansweredRequests, 0);
            QCOMPARE(end.cancelled, answers.contains(QLatin1Char('C')) ? 1 : 0);
        } else if (step == QLatin1String("quiet")) {
            ScriptedSessionEnd end(false);
            app_->commitSessionData(end);
        } else if (step == QLatin1String("die")) {
            const int questions = platform_->dialogsRun.size();
            ended = !stillRunsAfter([] { sessionManagerSaysDie(); });
            QCOMPARE(platform_->dialogsRun.size(), questions); // nothing asked at the end
        } else if (step == QLatin1String("close+die")) {
            // The question the window opened after the save step goes
            // unanswered: the work waits for the next start, whatever the
            // save step was told.
            platform_->queueDialog([](QDialog&) {
                sessionManagerSaysDie();
                return int(QDialog::Rejected);
            });
            const int questions = platform_->dialogsRun.size();
            ended = !stillRunsAfter([&] { a->askAndClose(); });
            QCOMPARE(platform_->dialogsRun.size(), questions + 1); // the Close question only
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }
    QVERIFY(ended);
    QVERIFY(a.isNull() && b.isNull());
    QVERIFY(LopTextFonster::openWindows().isEmpty());
    QCOMPARE(eventsRecoveredByANewStart(), recovered);
}

void TestSessionEnd::theLastWordDuringAQuestionKeepsTheWork_data()
{
    QTest::addColumn<OpenQuestion>("question");
    QTest::newRow("the window's Close") << OpenQuestion::Close;
    QTest::newRow("Quit") << OpenQuestion::Quit;
    QTest::newRow("a close request from the desktop") << OpenQuestion::DesktopClose;
}

void TestSessionEnd::theLastWordDuringAQuestionKeepsTheWork()
{
    QFETCH(OpenQuestion, question);

    QPointer<HandelseFonster> other = app_->Event_NewDocument();
    test::changeDocument(*other);
    QPointer<HandelseFonster> window = app_->Event_NewDocument();
    test::changeDocument(*window);
    test::changeDocument(*window);
    Autosave::finishWrites(window->document()); // the writer makes the file
    const QString autosave = window->document().autosparfil;
    QVERIFY(QFile::exists(autosave));

    // The last word comes while the question waits; its dialog is then
    // closed as every other window of the program is.
    platform_->queueDialog([](QDialog&) {
        sessionManagerSaysDie();
        return int(QDialog::Rejected);
    });
    const bool ended = !stillRunsAfter([&] {
        switch (question) {
        case OpenQuestion::Close:
            window->askAndClose();
            break;
        case OpenQuestion::Quit:
            test::triggerCommand(*window, "FileQuit");
            break;
        case OpenQuestion::DesktopClose:
            requestCloseFromDesktop(*window);
            break;
        }
    });
    QVERIFY(ended);
    QCOMPARE(platform_->dialogsRun.size(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window.isNull() && other.isNull());
    // Both windows' work waits for the next start, and no lock of this run
    // holds it back.
    QVERIFY(QFile::exists(autosave));
    QVERIFY(!QFile::exists(Autosave::lockPathFor(autosave)));
    QCOMPARE(eventsRecoveredByANewStart(), (QList<int>{1, 2}));
}

void TestSessionEnd::theLastWordDuringTheStartEndsIt_data()
{
    QTest::addColumn<StartMessage>("message");
    QTest::newRow("the recovery message") << StartMessage::Recovery;
    QTest::newRow("a file that could not be read") << StartMessage::UnreadableFile;
}

void TestSessionEnd::theLastWordDuringTheStartEndsIt()
{
    QFETCH(StartMessage, message);

    // Work an earlier run left, and the files the start was asked to open.
    const QDir folder(folder_->path());
    const QString left = folder.filePath(QStringLiteral("autosaved_ORLEV-data_20260101120000.quoh"));
    QVERIFY(QFile::copy(test::dataPath(QStringLiteral("documents/complete.quoh")), left));
    QStringList files;
    if (message == StartMessage::UnreadableFile) {
        const QString unreadable = folder.filePath(QStringLiteral("broken.quoh"));
        QFile broken(unreadable);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a document");
        broken.close();
        const QString readable = folder.filePath(QStringLiteral("plan.quoh"));
        QVERIFY(QFile::copy(test::dataPath(QStringLiteral("documents/complete.quoh")), readable));
        files << unreadable << readable;
        // The recovery's own message passes; the last word comes during the
        // one about the file.
        platform_->queueDuringMessage([] {});
    }
    // Once the session is over, a loop that turns is the run going on,
    // stopped at its first turn instead of hanging the test.
    QTimer wentOn;
    wentOn.setSingleShot(true);
    connect(&wentOn, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
    platform_->queueDuringMessage([&wentOn] {
        sessionManagerSaysDie();
        wentOn.start(0);
    });
    const int exitCode = startAndRun(*app_, files);
    QCOMPARE(exitCode, 0);
    QVERIFY(app_->documentWindows().isEmpty());
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->windowTitle()));
    // The work recovered goes back to the next start.
    QCOMPARE(eventsRecoveredByANewStart().size(), 1);
}

// The session manager's last word comes while the first part's Save As
// dialog of File > Export Picture In Parts… is open: every later part's
// dialog would answer at once (the program is quitting), so the export
// stops there instead of drawing the other parts for nobody, and the run
// ends with the windows.
void TestSessionEnd::theLastWordDuringAnExportInPartsEndsIt()
{
    QPointer<HandelseFonster> window = app_->Event_NewDocument();
    test::changeDocument(*window);
    test::changeDocument(*window);
    // A page small enough that the analysis takes several parts.
    window->document().DokumentParametrar.setText(SettingKey::utskriftsInstallning,
                                                  test::storedPage(QSizeF(40, 30)));
    platform_->queueSaveFileChoice([] {
        sessionManagerSaysDie();
        return QString();
    });
    const bool ended = !stillRunsAfter([&] { test::triggerCommand(*window, "FileExportBilddelar"); });
    QVERIFY(ended);
    QCOMPARE(platform_->saveFileCaptions.size(), 1);
    QCOMPARE(platform_->beeps, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window.isNull());
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->windowTitle()));
}

QTEST_MAIN(TestSessionEnd)
#include "tst_sessionend.moc"
