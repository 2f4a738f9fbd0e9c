// A close request from the desktop (the title bar's close button, or the
// request `wmctrl -c` sends) while a window's save question, or the save
// dialog its Yes led to, waits for the user: the request does nothing, and
// the answer alone decides. The window stays on the screen with its work,
// keeps its file, and is asked about again by Quit; the last window does not
// end the program.
#include "commands/MessageDialog.h"
#include "document/AnalysisDocument.h"
#include "strings/DynStrings.h"
#include "window/HandelseFonster.h"
#include "window/LopTextFonster.h"

#include "AppTestCase.h"
#include "CommandWindow.h"
#include "QuestionAnswers.h"
#include "SampleAnalysis.h"
#include "TestSupport.h"

#include <QDir>
#include <QPointer>
#include <QTextEdit>
#include <QWindow>
#include <QtTest>

using namespace orlev;

namespace {

// The window whose question the close request comes during.
enum class Asking {
    Document,         // a document saved under a file, then changed
    UntitledAfterYes, // an untitled document, its question answered Yes: the save dialog
    Report,           // a report window with typed text
};

} // namespace

Q_DECLARE_METATYPE(Asking)

class TestCloseRequests : public test::AppTestCase {
    Q_OBJECT
private slots:
    void init() { startApp(); }
    void cleanup() { stopApp(); }

    void aCloseRequestWaitsForTheAnswer_data();
    void aCloseRequestWaitsForTheAnswer();
    void theOnlyWindowOutlastsACloseRequest();

private:
    QString path(const QString& name) const { return QDir(folder_->path()).filePath(name); }
    // A new document window with an event added and not yet saved.
    HandelseFonster* changedWindow();
};

HandelseFonster* TestCloseRequests::changedWindow()
{
    HandelseFonster* window = app_->Event_NewDocument();
    test::changeDocument(*window);
    return window;
}

void TestCloseRequests::aCloseRequestWaitsForTheAnswer_data()
{
    QTest::addColumn<Asking>("asking");
    QTest::addColumn<bool>("quitting"); // the question came from Quit (else from Close)
    QTest::newRow("document, Close") << Asking::Document << false;
    QTest::newRow("document, Quit") << Asking::Document << true;
    QTest::newRow("untitled after Yes, Close") << Asking::UntitledAfterYes << false;
    QTest::newRow("untitled after Yes, Quit") << Asking::UntitledAfterYes << true;
    QTest::newRow("report, Close") << Asking::Report << false;
    QTest::newRow("report, Quit") << Asking::Report << true;
}

void TestCloseRequests::aCloseRequestWaitsForTheAnswer()
{
    QFETCH(Asking, asking);
    QFETCH(bool, quitting);
    const QString typed = QStringLiteral("typed into the report");
    const QString file = path(QStringLiteral("a.quoh"));

    // The other window is older: Quit asks the newest window first.
    QPointer<HandelseFonster> other = app_->Event_NewDocument();
    QPointer<HandelseFonster> document;
    QPointer<LopTextFonster> report;
    if (asking == Asking::Report) {
        pressControl(*other, Qt::Key_T);
        const QList<QPointer<LopTextFonster>> reports = LopTextFonster::openWindows();
        report = reports.isEmpty() ? nullptr : reports.constLast();
        QVERIFY(report && QTest::qWaitForWindowExposed(report));
        QApplication::setActiveWindow(report);
        QTest::keyClicks(report->TextYta(), typed);
    } else {
        document = changedWindow();
        if (asking == Asking::Document) {
            platform_->queueSaveFile(file);
            QVERIFY(test::triggerCommand(*document, "FileSaveAs"));
            QCOMPARE(document->document().dokumentfil, file);
            test::changeDocument(*document);
        }
    }
    QWidget* window = report ? static_cast<QWidget*>(report.data()) : document.data();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QString work = document ? test::documentText(*document) : QString();
    const QByteArray onDisk = test::fileBytes(file);

    // The close request comes while the question, or the save dialog after
    // Yes, waits; then the user answers Cancel.
    bool openWhileWaiting = false;
    const auto closeRequestMeanwhile = [&] {
        requestCloseFromDesktop(*window);
        QCoreApplication::processEvents();
        openWhileWaiting = window->isVisible();
    };
    test::Question question;
    if (asking == Asking::UntitledAfterYes) {
        test::answerQuestionWith(*platform_, QDialog::Accepted, &question);
        platform_->queueSaveFileChoice([&] {
            closeRequestMeanwhile();
            return QString();
        });
    } else {
        platform_->queueDialog([&](QDialog& dialog) {
            question.statement = static_cast<dialogFonster&>(dialog).statement()->text();
            closeRequestMeanwhile();
            return int(QDialog::Rejected);
        });
    }
    pressControl(*window, quitting ? Qt::Key_Q : Qt::Key_W);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(question.statement, quitting ? DynStrings::strSparaQuit() : DynStrings::strSparaClose());
    QVERIFY(openWhileWaiting);
    QVERIFY(window->isVisible());
    QVERIFY(window->windowHandle() && window->windowHandle()->handle());
    QVERIFY(other && other->isVisible());
    if (report) {
        QVERIFY(report->TextYta()->toPlainText().endsWith(typed));
    } else {
        QVERIFY(document->document().isChanged());
        QCOMPARE(test::documentText(*document), work);
    }
    QCOMPARE(platform_->unansweredRequests, 0);

    // The window still holds its file: Save As onto it from the other
    // window is refused, and the file is as it was.
    if (asking == Asking::Document) {
        platform_->queueSaveFile(file);
        QVERIFY(test::triggerCommand(*other, "FileSaveAs"));
        QCOMPARE(platform_->messages.size(), 1);
        QVERIFY(platform_->messages.constFirst().endsWith(DynStrings::strErrorOpenDocumentFile()));
        QCOMPARE(test::fileBytes(file), onDisk);
    }

    // Quit asks about the window again; No lets everything go.
    QWidget* askedAbout = nullptr;
    platform_->queueDialog([&](QDialog& dialog) {
        askedAbout = dialog.parentWidget()->window();
        return int(dialogFonster::kNoResultCode);
    });
    QVERIFY(app_->FileQuit_Action());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(askedAbout, window);
    QVERIFY(report.isNull() && document.isNull() && other.isNull());
    QCOMPARE(platform_->unansweredRequests, 0);
}

// With one window open, a close request while its question waits leaves
// the program running; the question is answered, and the window stays.
void TestCloseRequests::theOnlyWindowOutlastsACloseRequest()
{
    QPointer<HandelseFonster> only = changedWindow();
    QVERIFY(QTest::qWaitForWindowExposed(only));
    bool answered = false;
    platform_->queueDialog([&](QDialog&) {
        requestCloseFromDesktop(*only);
        // An end of the program set off by the request would come now.
        QCoreApplication::processEvents();
        answered = true;
        return int(QDialog::Rejected);
    });
    QVERIFY(stillRunsAfter([&] { pressControl(*only, Qt::Key_W); }));
    QVERIFY(answered);
    QVERIFY(only && only->isVisible());
    QVERIFY(only->document().isChanged());
}

QTEST_MAIN(TestCloseRequests)
#include "tst_closerequests.moc"
