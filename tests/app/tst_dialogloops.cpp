// A dialog or pop-up menu waits for the user in an event loop of its own,
// inside the window's command that opened it, and whatever the desktop
// delivers meanwhile is handled there: the session may end, a launch may
// fail to open a file, and a window may close. A window closed and deleted
// from inside one of its own dialogs' loops stays until the dialog has
// returned, and with it the command that ran the dialog (and the dialog
// itself, a child of the window, which the window would delete with itself);
// then it goes.
#include "diagram/PictureView.h"
#include "document/AnalysisDocument.h"
#include "window/HandelseFonster.h"

#include "AppTestCase.h"
#include "CommandWindow.h"
#include "DeletionWatch.h"
#include "PictureSpots.h"
#include "TestSupport.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPointer>
#include <QtTest>

#include <functional>
#include <optional>

using namespace orlev;

namespace {

using Dialog = ScriptedPlatform::Dialog;
// Queues the answers a row's command takes: its dialog's, and those of any
// dialog it shows first.
using Answers = std::function<void(ScriptedPlatform&)>;

// How many dialogs of `kind` the platform has shown.
int timesShown(const ScriptedPlatform& platform, Dialog kind)
{
    switch (kind) {
    case Dialog::Message:
        return platform.messages.size();
    case Dialog::Run:
        return platform.dialogsRun.size();
    case Dialog::OpenFile:
        return platform.openFileCaptions.size();
    case Dialog::SaveFile:
        return platform.saveFileCaptions.size();
    case Dialog::Colour:
        return platform.colourPrompts.size();
    case Dialog::PageSetup:
        return platform.pageSetupDialogs;
    case Dialog::Print:
        return platform.printDialogs;
    }
    return -1;
}

// The middle-sized document the picture menu needs an event of.
HandelseFonster* openSample(App& app, const QString& folder)
{
    const QString file = QDir(folder).filePath(QStringLiteral("complete.quoh"));
    if (!QFile::copy(test::dataPath(QStringLiteral("documents/complete.quoh")), file))
        return nullptr;
    HandelseFonster* window = app.Event_OpenDocument(file);
    return window && QTest::qWaitForWindowExposed(window) ? window : nullptr;
}

} // namespace

Q_DECLARE_METATYPE(std::optional<orlev::ScriptedPlatform::Dialog>)
Q_DECLARE_METATYPE(Answers)

class TestDialogLoops : public test::AppTestCase {
    Q_OBJECT
private slots:
    void init() { startApp(); }
    void cleanup() { stopApp(); }

    void aWindowClosedInItsDialogGoesAfterIt_data();
    void aWindowClosedInItsDialogGoesAfterIt();
    void aWindowClosedUnderTheStartsFirstMessageGoesAfterTheLast();
};

void TestDialogLoops::aWindowClosedInItsDialogGoesAfterIt_data()
{
    // The platform's dialog the window's command shows; none for the
    // picture's context menu, which a right click on an event opens.
    QTest::addColumn<std::optional<Dialog>>("dialog");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<Answers>("answers");

    const Answers nothing = [](ScriptedPlatform&) {};
    const Answers pageSetUp = [](ScriptedPlatform& platform) {
        platform.queuePageSetup([](QPrinter&) { return true; });
    };
    // A message: a new cause with no event selected.
    QTest::newRow("message") << std::optional(Dialog::Message) << QByteArray("ElementNyOrsak") << nothing;
    // A dialog the window makes and runs.
    QTest::newRow("preferences") << std::optional(Dialog::Run) << QByteArray("Preferences")
                                 << Answers([](ScriptedPlatform& platform) {
                                        platform.queueDialogResult(QDialog::Rejected);
                                    });
    QTest::newRow("open chooser") << std::optional(Dialog::OpenFile) << QByteArray("FileOpen")
                                  << Answers([](ScriptedPlatform& platform) { platform.queueOpenFile(QString()); });
    QTest::newRow("save chooser") << std::optional(Dialog::SaveFile) << QByteArray("FileSaveAs")
                                  << Answers([](ScriptedPlatform& platform) { platform.queueSaveFile(QString()); });
    QTest::newRow("page setup") << std::optional(Dialog::PageSetup) << QByteArray("FilePageSetup") << pageSetUp;
    // The print dialog comes after the page setup.
    QTest::newRow("print dialog") << std::optional(Dialog::Print) << QByteArray("FilePrint")
                                  << Answers([pageSetUp](ScriptedPlatform& platform) {
                                         pageSetUp(platform);
                                         platform.queuePrint([](QPrinter&) { return false; });
                                     });
    QTest::newRow("picture menu") << std::optional<Dialog>() << QByteArray() << nothing;
}

void TestDialogLoops::aWindowClosedInItsDialogGoesAfterIt()
{
    QFETCH(std::optional<Dialog>, dialog);
    QFETCH(QByteArray, command);
    QFETCH(Answers, answers);

    QPointer<HandelseFonster> other = app_->Event_NewDocument();
    QPointer<HandelseFonster> window = dialog ? app_->Event_NewDocument() : openSample(*app_, folder_->path());
    QVERIFY(window);
    QApplication::setActiveWindow(window);
    test::DeletionWatch deletion(*window);

    // As the session's end or a failed open would: the window closes, and
    // its deletion is asked for, while the dialog waits for the user.
    bool closedInTheLoop = false;
    const auto closeTheWindow = [&] {
        window->document().setChanged(false);
        window->close();
        window->deleteLater();
        // Delivered here, as the loop of a dialog or menu still open would:
        // a pop-up menu scripted here closes as soon as this has returned.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        closedInTheLoop = !window || !window->isVisible();
    };
    answers(*platform_);
    deletion.setDialogRunning(true);
    if (dialog) {
        platform_->queueDialogLoop(*dialog, closeTheWindow);
        QVERIFY(test::triggerCommand(*window, command.constData()));
        deletion.setDialogRunning(false);
        QCOMPARE(timesShown(*platform_, *dialog), 1);
    } else {
        const QPoint onAnEvent = test::pictureSpot(
            *window, [](const QUORObjekt* hit, QPoint) { return hit && hit->kind() == ElementKind::Event; }, 4);
        QVERIFY(onAnEvent.x() >= 0);
        platform_->queuePopupMeanwhile(closeTheWindow);
        // The right press, as the desktop delivers it, without the turn of
        // the event loop a test's click takes after it.
        QMouseEvent press(QEvent::MouseButtonPress, onAnEvent, window->huvudbilden()->mapToGlobal(onAnEvent),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window->huvudbilden(), &press);
        deletion.setDialogRunning(false);
        QCOMPARE(platform_->popupMenus.size(), 1);
    }
    QVERIFY(closedInTheLoop);
    QVERIFY2(deletion.whileTheDialogRan == 0, "the window was deleted while its dialog ran");
    QCOMPARE(platform_->unansweredRequests, 0);

    // The command has finished with its window there; the window goes now,
    // deleted by the program itself.
    QVERIFY(window);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(deletion.afterTheDialog == 0, "the window was asked again to delete itself");
    QVERIFY(window.isNull());
    QVERIFY(other && other->isVisible());
}

// The start opens a file, then tells of two that it could not open. The
// window of the first closes while the first message waits for the user,
// so its deletion waits; as that message ends, the deletion is handed to
// the event loop, and the next loop to turn is the second message's. The
// window stays until no message runs any more, then goes.
void TestDialogLoops::aWindowClosedUnderTheStartsFirstMessageGoesAfterTheLast()
{
    const QString plan = QDir(folder_->path()).filePath(QStringLiteral("plan.quoh"));
    QVERIFY(QFile::copy(test::dataPath(QStringLiteral("documents/complete.quoh")), plan));
    const QStringList missing{QDir(folder_->path()).filePath(QStringLiteral("missing 1.quoh")),
                              QDir(folder_->path()).filePath(QStringLiteral("missing 2.quoh"))};
    QPointer<HandelseFonster> window;
    std::optional<test::DeletionWatch> deletion;
    platform_->queueDialogLoop(Dialog::Message, [&] {
        window = windowOn(plan);
        QVERIFY(window);
        deletion.emplace(*window);
        requestCloseFromDesktop(*window);
    });
    platform_->queueDialogLoop(Dialog::Message, [] {});
    bool thereUnderTheSecond = false;
    platform_->queueDuringMessage([] {});
    platform_->queueDuringMessage([&] { thereUnderTheSecond = !window.isNull(); });

    app_->Event_Open();
    app_->openAtStart(QStringList{plan} + missing);

    QCOMPARE(platform_->messages.size(), 2);
    QVERIFY2(thereUnderTheSecond, "the window was deleted while the second message ran");
    QVERIFY(deletion);
    QVERIFY2(deletion->whileTheDialogRan == 0, "the window was deleted while its dialog ran");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(deletion->afterTheDialog == 0, "the window was asked again to delete itself");
    QVERIFY(window.isNull());
    QVERIFY(app_->documentWindows().isEmpty());
}

QTEST_MAIN(TestDialogLoops)
#include "tst_dialogloops.moc"
