// The program ends when its last window has gone, however the windows went:
// closed by the desktop while the start-up splash still showed, while a
// pop-up menu of a window already closed was open (the desktop delivers
// what the user did while a large file was read all at once afterwards), or
// with the splash going last. A window left keeps it running.
#include "app/AboutFonster.h"
#include "window/HandelseFonster.h"
#include "window/HandelseToolbar.h"

#include "AppTestCase.h"
#include "TestSupport.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace orlev;

namespace {

// What the user does while the splash shows over a document window.
enum class Steps {
    CloseDocument,             // the desktop closes the document window
    CloseDocumentThenAddMenu,  // ... then a press on the Add… drop-down of that
                               // window, Down twice, and the desktop closes the splash
    CloseSplash,               // the desktop closes the splash only
    // The desktop closes the document window and then the splash before the
    // event loop runs (while the start still read a file): Qt's own rule for
    // the last window looks only while the loop runs.
    CloseBothBeforeTheLoop,
    // ... the document window kept from deletion meanwhile (as Quit keeps
    // each window it closes until it has ended), and a dialog of it still
    // showing when the loop begins: a dialog is no window of its own.
    CloseBothBeforeTheLoopWithADialogLeft,
};

} // namespace

Q_DECLARE_METATYPE(Steps)

class TestLastWindow : public test::AppTestCase {
    Q_OBJECT
private slots:
    void init() { startApp(); }
    void cleanup() { stopApp(); }

    void theRunEndsWithItsLastWindow_data();
    void theRunEndsWithItsLastWindow();
    void aClosedWindowTakesNoPress();
};

void TestLastWindow::theRunEndsWithItsLastWindow_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<bool>("runsOn");
    QTest::newRow("document closed, splash showing") << Steps::CloseDocument << false;
    QTest::newRow("document closed, then its Add… menu, then the splash")
        << Steps::CloseDocumentThenAddMenu << false;
    QTest::newRow("splash closed, document left") << Steps::CloseSplash << true;
    QTest::newRow("both closed before the event loop runs") << Steps::CloseBothBeforeTheLoop << false;
    QTest::newRow("both closed before the event loop runs, a dialog of the document left")
        << Steps::CloseBothBeforeTheLoopWithADialogLeft << false;
}

void TestLastWindow::theRunEndsWithItsLastWindow()
{
    QFETCH(Steps, steps);
    QFETCH(bool, runsOn);

    QPointer<AboutFonster> splash = AboutFonster::AboutFonsterInstance();
    splash->Flash();
    const QString file = QDir(folder_->path()).filePath(QStringLiteral("complete.quoh"));
    QVERIFY(QFile::copy(test::dataPath(QStringLiteral("documents/complete.quoh")), file));
    QPointer<HandelseFonster> window = app_->Event_OpenDocument(file);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto* toolbar = window->findChild<HandelseToolbar*>();
    QVERIFY(toolbar);
    QPointer<QWidget> addButton = toolbar->widgetForAction(toolbar->AddItem);
    QVERIFY(addButton);

    QPointer<QDialog> dialog;
    if (steps == Steps::CloseBothBeforeTheLoopWithADialogLeft) {
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        dialog = new QDialog(window);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
    }
    if (steps == Steps::CloseBothBeforeTheLoop || steps == Steps::CloseBothBeforeTheLoopWithADialogLeft) {
        requestCloseFromDesktop(*window);
        requestCloseFromDesktop(*splash);
        if (dialog)
            dialog->show(); // whatever its window's close did to it
    }
    bool menuShown = false;
    const bool ended = !stillRunsAfter([&] {
        // As the start does once its event loop runs.
        app_->endWhenNoWindowIsLeft();
        if (steps == Steps::CloseBothBeforeTheLoop || steps == Steps::CloseBothBeforeTheLoopWithADialogLeft)
            return;
        if (steps == Steps::CloseSplash) {
            requestCloseFromDesktop(*splash);
            return;
        }
        requestCloseFromDesktop(*window);
        if (steps == Steps::CloseDocument)
            return;
        QMenu* menu = toolbar->addMenu();
        connect(menu, &QMenu::aboutToShow, menu, [&, menu] {
            menuShown = true;
            QTimer::singleShot(0, menu, [&, menu] {
                QTest::keyClick(menu, Qt::Key_Down);
                QTest::keyClick(menu, Qt::Key_Down);
                if (splash)
                    requestCloseFromDesktop(*splash);
                // Left alone, the menu would stay open; the user gives up
                // on it later.
                QTimer::singleShot(100, menu, [menu] { menu->close(); });
            });
        }, Qt::SingleShotConnection);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          addButton->mapTo(window, addButton->rect().center()));
    });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (dialog)
        delete window;

    QCOMPARE(!ended, runsOn);
    QVERIFY(!menuShown); // the window had closed
    if (runsOn) {
        QVERIFY(window && window->isVisible());
    } else {
        QVERIFY(window.isNull() || !window->isVisible());
        QVERIFY(!splash || !splash->isVisible());
    }
}

// A press the desktop delivers after the window's close (both queued while
// a file was read) opens nothing of the closed window, and leaves no work
// of it behind.
void TestLastWindow::aClosedWindowTakesNoPress()
{
    QPointer<HandelseFonster> other = app_->Event_NewDocument();
    QPointer<HandelseFonster> window = app_->Event_NewDocument();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto* toolbar = window->findChild<HandelseToolbar*>();
    QWidget* addButton = toolbar->widgetForAction(toolbar->AddItem);
    QMenu* menu = toolbar->addMenu();
    bool menuShown = false;
    connect(menu, &QMenu::aboutToShow, menu, [&, menu] {
        menuShown = true;
        QTimer::singleShot(0, menu, [menu] { menu->close(); });
    });
    QVERIFY(stillRunsAfter([&] {
        requestCloseFromDesktop(*window);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          addButton->mapTo(window, addButton->rect().center()));
        QTest::keyClick(window->windowHandle(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!menuShown);
    QVERIFY(window.isNull());
    QCOMPARE(platform_->dialogsRun, QStringList());
    QVERIFY(other && other->isVisible());
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

QTEST_MAIN(TestLastWindow)
#include "tst_lastwindow.moc"
