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
#include "PictureSpots.h"
#include "TestSupport.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPointer>
#include <QtTest>

using namespace orlev;

namespace {

using Dialog = ScriptedPlatform::Dialog;

// What the window's command shows, and how the user gets there.
enum class Shown {
    Message,      // a message: a new cause with no event selected
    Preferences,  // a dialog the window makes and runs (the preferences)
    OpenFile,     // the open chooser of File > Open
    SaveFile,     // the save chooser of File > Save As
    PageSetup,    // File > Page Setup
    Print,        // File > Print, its print dialog after the page setup
    PictureMenu,  // the picture's context menu, by a right click on an event
};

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

Q_DECLARE_METATYPE(Shown)

class TestDialogLoops : public test::AppTestCase {
    Q_OBJECT
private slots:
    void init() { startApp(); }
    void cleanup() { stopApp(); }

    void aWindowClosedInItsDialogGoesAfterIt_data();
    void aWindowClosedInItsDialogGoesAfterIt();
};

void TestDialogLoops::aWindowClosedInItsDialogGoesAfterIt_data()
{
    QTest::addColumn<Shown>("shown");
    QTest::newRow("message") << Shown::Message;
    QTest::newRow("preferences") << Shown::Preferences;
    QTest::newRow("open chooser") << Shown::OpenFile;
    QTest::newRow("save chooser") << Shown::SaveFile;
    QTest::newRow("page setup") << Shown::PageSetup;
    QTest::newRow("print dialog") << Shown::Print;
    QTest::newRow("picture menu") << Shown::PictureMenu;
}

void TestDialogLoops::aWindowClosedInItsDialogGoesAfterIt()
{
    QFETCH(Shown, shown);

    QPointer<HandelseFonster> other = app_->Event_NewDocument();
    QPointer<HandelseFonster> window = shown == Shown::PictureMenu ? openSample(*app_, folder_->path())
                                                                   : app_->Event_NewDocument();
    QVERIFY(window);
    QApplication::setActiveWindow(window);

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
    switch (shown) {
    case Shown::Message:
        platform_->queueDialogLoop(Dialog::Message, closeTheWindow);
        QVERIFY(test::triggerCommand(*window, "ElementNyOrsak"));
        QCOMPARE(platform_->messages.size(), 1);
        break;
    case Shown::Preferences:
        platform_->queueDialogLoop(Dialog::Run, closeTheWindow);
        platform_->queueDialogResult(QDialog::Rejected);
        QVERIFY(test::triggerCommand(*window, "Preferences"));
        QCOMPARE(platform_->dialogsRun.size(), 1);
        break;
    case Shown::OpenFile:
        platform_->queueDialogLoop(Dialog::OpenFile, closeTheWindow);
        platform_->queueOpenFile(QString());
        QVERIFY(test::triggerCommand(*window, "FileOpen"));
        QCOMPARE(platform_->openFileCaptions.size(), 1);
        break;
    case Shown::SaveFile:
        platform_->queueDialogLoop(Dialog::SaveFile, closeTheWindow);
        platform_->queueSaveFile(QString());
        QVERIFY(test::triggerCommand(*window, "FileSaveAs"));
        QCOMPARE(platform_->saveFileCaptions.size(), 1);
        break;
    case Shown::PageSetup:
        platform_->queueDialogLoop(Dialog::PageSetup, closeTheWindow);
        platform_->queuePageSetup([](QPrinter&) { return true; });
        QVERIFY(test::triggerCommand(*window, "FilePageSetup"));
        QCOMPARE(platform_->pageSetupDialogs, 1);
        break;
    case Shown::Print:
        platform_->queuePageSetup([](QPrinter&) { return true; });
        platform_->queueDialogLoop(Dialog::Print, closeTheWindow);
        platform_->queuePrint([](QPrinter&) { return false; });
        QVERIFY(test::triggerCommand(*window, "FilePrint"));
        QCOMPARE(platform_->printDialogs, 1);
        break;
    case Shown::PictureMenu: {
        const QPoint onAnEvent = test::pictureSpot(
            *window, [](const QUORObjekt* hit, QPoint) { return hit && hit->kind() == ElementKind::Event; }, 4);
        QVERIFY(onAnEvent.x() >= 0);
        platform_->queuePopupMeanwhile(closeTheWindow);
        // The right press, as the desktop delivers it, without the turn of
        // the event loop a test's click takes after it.
        QMouseEvent press(QEvent::MouseButtonPress, onAnEvent, window->huvudbilden()->mapToGlobal(onAnEvent),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window->huvudbilden(), &press);
        QCOMPARE(platform_->popupMenus.size(), 1);
        break;
    }
    }
    QVERIFY(closedInTheLoop);
    QCOMPARE(platform_->unansweredRequests, 0);

    // The command has finished with its window there; the window goes now.
    QVERIFY(window);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window.isNull());
    QVERIFY(other && other->isVisible());
}

QTEST_MAIN(TestDialogLoops)
#include "tst_dialogloops.moc"
