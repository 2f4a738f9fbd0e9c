// A close request from the desktop (`wmctrl -c`, a taskbar, a session
// ending) while one of a window's pop-up menus is open: the picture's
// context menu (a right click, or the Menu key), the table's row menu, the
// barrier type menu of the table's Type cell, and the toolbar's Add…
// drop-down. The menu runs an event
// loop of its own inside the window's code; the window stays while the menu
// is open, and once it has closed the window closes, or asks its question,
// as it would without the menu. The program runs on, and another window
// keeps its work. A modal window that holds the window back by the time the
// request is taken up drops it, as Qt drops a request for such a window.
#include "commands/MessageDialog.h"
#include "diagram/PictureView.h"
#include "document/AnalysisDocument.h"
#include "strings/DynStrings.h"
#include "window/HandelseFonster.h"
#include "window/HandelseToolbar.h"
#include "window/chpListbox.h"

#include "AppTestCase.h"
#include "CommandWindow.h"
#include "PictureSpots.h"
#include "TestSupport.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QtTest>

using namespace orlev;

namespace {

enum class Popup {
    PictureRightClick, // the picture's context menu, by a right click on an event
    PictureMenuKey,    // the same menu by the keyboard's Menu key
    TableRow,          // the table's row menu, by a right click on a row
    BarrierType,       // the barrier type menu of a click on a barrier's Type cell
    ToolbarAdd,        // the toolbar's Add… drop-down, which Qt's tool button runs
};

// The document of the window the menu opens in, and the answer to the
// question its close asks.
enum class Work { Unchanged, ChangedThenCancel, ChangedThenNo };

// A modal window that opens from elsewhere while the menu shows and is still
// open when the menu has closed.
enum class Modal {
    Application,       // an application-modal message with no window of its own
    OverTheWindow,     // a window-modal dialog over the window the menu opened in
    OverAnotherWindow, // a window-modal dialog over another document window
};

// Clicks `button` at `at` of `widget` as the desktop delivers it: through the
// native window, so Qt makes its context menu request as well.
void clickThroughWindow(QWidget& widget, Qt::MouseButton button, QPoint at)
{
    QWidget* window = widget.window();
    QApplication::setActiveWindow(window);
    QTest::mouseClick(window->windowHandle(), button, {}, widget.mapTo(window, at));
}

// A pixel of the picture over an event.
QPoint pixelOnAnEvent(HandelseFonster& window)
{
    return test::pictureSpot(
        window, [](const QUORObjekt* hit, QPoint) { return hit && hit->kind() == ElementKind::Event; },
        4);
}

// The middle of the cell in sight at `row` and `column` of the table.
QPoint cellMiddle(const chpListbox& table, int row, int column)
{
    return table.visualRect(table.model()->index(row, column))
        .intersected(table.viewport()->rect())
        .center();
}

// The first row whose identifier names a barrier.
int barrierRow(const chpListbox& table)
{
    for (int row = 0; row < table.rowCount(); ++row) {
        if (table.cellText(row, 0).trimmed().endsWith(QLatin1String("-B")))
            return row;
    }
    return -1;
}

} // namespace

Q_DECLARE_METATYPE(Popup)
Q_DECLARE_METATYPE(Work)

namespace {

// A row for each of `popups` with each kind of work.
void addRowsOfEachWork(const QList<std::pair<const char*, Popup>>& popups)
{
    QTest::addColumn<Popup>("popup");
    QTest::addColumn<Work>("work");
    const QList<std::pair<const char*, Work>> works{
        {"unchanged", Work::Unchanged},
        {"changed, Cancel", Work::ChangedThenCancel},
        {"changed, No", Work::ChangedThenNo},
    };
    for (const auto& [popupName, popup] : popups) {
        for (const auto& [workName, work] : works)
            QTest::addRow("%s, %s", popupName, workName) << popup << work;
    }
}

} // namespace
Q_DECLARE_METATYPE(Modal)

class TestPopupCloseRequests : public test::AppTestCase {
    Q_OBJECT
private slots:
    void init() { startApp(); }
    void cleanup() { stopApp(); }

    void aCloseRequestWaitsForTheMenu_data();
    void aCloseRequestWaitsForTheMenu();
    void aCloseRequestWaitsForTheCommandChosen_data();
    void aCloseRequestWaitsForTheCommandChosen();
    void aModalWindowDropsTheHeldRequest_data();
    void aModalWindowDropsTheHeldRequest();

private:
    void openPopup(HandelseFonster& window, Popup popup);
    // A window of complete.quoh, picture and table in sight.
    HandelseFonster* openSample();
};

HandelseFonster* TestPopupCloseRequests::openSample()
{
    const QString file = QDir(folder_->path()).filePath(QStringLiteral("complete.quoh"));
    if (!QFile::exists(file) && !QFile::copy(test::dataPath(QStringLiteral("documents/complete.quoh")), file))
        return nullptr;
    HandelseFonster* window = app_->Event_OpenDocument(file);
    if (!window || !test::triggerCommand(*window, "ViewVSplit")) // picture and table both in sight
        return nullptr;
    window->resize(1000, 700);
    return QTest::qWaitForWindowExposed(window) ? window : nullptr;
}

void TestPopupCloseRequests::openPopup(HandelseFonster& window, Popup popup)
{
    chpListbox& table = *window.huvudtabellen();
    switch (popup) {
    case Popup::PictureRightClick: {
        const QPoint on = pixelOnAnEvent(window);
        QVERIFY(on.x() >= 0);
        clickThroughWindow(*window.huvudbilden(), Qt::RightButton, on);
        break;
    }
    case Popup::PictureMenuKey:
        QApplication::setActiveWindow(&window);
        window.huvudbilden()->setFocus();
        QTest::keyClick(window.windowHandle(), Qt::Key_Menu);
        break;
    case Popup::TableRow:
        clickThroughWindow(*table.viewport(), Qt::RightButton, cellMiddle(table, 0, 1));
        break;
    case Popup::BarrierType: {
        const int row = barrierRow(table);
        QVERIFY(row >= 0);
        // A first click selects the row, the second opens its Type cell.
        clickThroughWindow(*table.viewport(), Qt::LeftButton, cellMiddle(table, row, 0));
        clickThroughWindow(*table.viewport(), Qt::LeftButton, cellMiddle(table, row, 3));
        break;
    }
    case Popup::ToolbarAdd: {
        auto* toolbar = window.findChild<HandelseToolbar*>();
        QVERIFY(toolbar);
        QWidget* button = toolbar->widgetForAction(toolbar->AddItem);
        QVERIFY(button && button->isEnabled());
        clickThroughWindow(*button, Qt::LeftButton, button->rect().center());
        break;
    }
    }
}

void TestPopupCloseRequests::aCloseRequestWaitsForTheMenu_data()
{
    addRowsOfEachWork({
        {"picture right click", Popup::PictureRightClick},
        {"picture Menu key", Popup::PictureMenuKey},
        {"table row", Popup::TableRow},
        {"barrier type", Popup::BarrierType},
        {"toolbar Add", Popup::ToolbarAdd},
    });
}

void TestPopupCloseRequests::aCloseRequestWaitsForTheMenu()
{
    QFETCH(Popup, popup);
    QFETCH(Work, work);

    // Another window with work of its own.
    QPointer<HandelseFonster> other = app_->Event_NewDocument();
    test::changeDocument(*other);
    const QString otherWork = test::documentText(*other);

    QPointer<HandelseFonster> window = openSample();
    QVERIFY(window);
    if (work != Work::Unchanged)
        test::changeDocument(*window);
    const QString windowWork = test::documentText(*window);

    bool menuShown = false;
    bool openWhileMenuShows = false;
    bool askedWhileMenuShows = true;
    QString asked;
    const auto meanwhile = [&] {
        menuShown = true;
        requestCloseFromDesktop(*window);
        // Whatever the request set off (a deferred delete of the window
        // among it) happens inside the menu's loop, as on the desktop.
        QCoreApplication::processEvents();
        openWhileMenuShows = window && window->isVisible();
        askedWhileMenuShows = !asked.isEmpty();
    };
    if (popup == Popup::ToolbarAdd) {
        // Qt's own menu loop: the request comes once the menu shows, and
        // then the menu is dismissed.
        QMenu* menu = window->findChild<HandelseToolbar*>()->addMenu();
        connect(menu, &QMenu::aboutToShow, menu, [&, menu] {
            QTimer::singleShot(0, menu, [&, menu] {
                meanwhile();
                if (QPointer<QMenu> shown = menu)
                    shown->close();
            });
        }, Qt::SingleShotConnection);
    } else {
        platform_->queuePopupMeanwhile(meanwhile);
    }
    if (work != Work::Unchanged) {
        platform_->queueDialog([&](QDialog& dialog) {
            asked = static_cast<dialogFonster&>(dialog).statement()->text();
            return work == Work::ChangedThenNo ? int(dialogFonster::kNoResultCode)
                                               : int(QDialog::Rejected);
        });
    }

    QVERIFY(stillRunsAfter([&] { openPopup(*window, popup); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(platform_->popupMenus.size(), popup == Popup::ToolbarAdd ? 0 : 1);
    QVERIFY(menuShown);
    QVERIFY(openWhileMenuShows);
    QVERIFY(!askedWhileMenuShows); // the question comes once the menu has gone
    QCOMPARE(platform_->unansweredRequests, 0);
    QVERIFY(other && other->isVisible());
    QCOMPARE(test::documentText(*other), otherWork);
    switch (work) {
    case Work::Unchanged:
        QVERIFY(asked.isEmpty());
        QVERIFY(window.isNull());
        break;
    case Work::ChangedThenCancel:
        QCOMPARE(asked, DynStrings::strSparaClose());
        QVERIFY(window && window->isVisible());
        QVERIFY(window->document().isChanged());
        QCOMPARE(test::documentText(*window), windowWork);
        break;
    case Work::ChangedThenNo:
        QCOMPARE(asked, DynStrings::strSparaClose());
        QVERIFY(window.isNull());
        break;
    }
}

void TestPopupCloseRequests::aCloseRequestWaitsForTheCommandChosen_data()
{
    addRowsOfEachWork({
        {"picture right click", Popup::PictureRightClick},
        {"toolbar Add", Popup::ToolbarAdd},
    });
}

// A close request while the menu is open, then New Event… chosen from it:
// the request waits for the event's editor (whose own loop runs whatever
// is queued meanwhile) and is taken up once it has been cancelled.
void TestPopupCloseRequests::aCloseRequestWaitsForTheCommandChosen()
{
    QFETCH(Popup, popup);
    QFETCH(Work, work);

    // Another window keeps the program running.
    QPointer<HandelseFonster> other = app_->Event_NewDocument();
    QPointer<HandelseFonster> window = openSample();
    QVERIFY(window);
    if (work != Work::Unchanged)
        test::changeDocument(*window);
    QAction* newEvent = window->findChild<HandelseToolbar*>()->addMenu()->actions().value(0);
    QVERIFY(newEvent && newEvent->objectName() == QLatin1String("ElementNyHandelse"));

    const auto requestClose = [&] {
        requestCloseFromDesktop(*window);
        QCoreApplication::processEvents();
    };
    if (popup == Popup::ToolbarAdd) {
        QMenu* menu = window->findChild<HandelseToolbar*>()->addMenu();
        connect(menu, &QMenu::aboutToShow, menu, [&, menu] {
            QTimer::singleShot(0, menu, [&, menu] {
                requestClose();
                chooseWithKeyboard(*menu, *newEvent);
            });
        }, Qt::SingleShotConnection);
    } else {
        platform_->queuePopupMeanwhile(requestClose, newEvent->text());
    }
    // The editor runs modally in a loop of its own, as on the desktop.
    bool editorRan = false;
    bool editorOpen = false;
    platform_->queueDialog([&](QDialog& editor) {
        editorRan = true;
        editorOpen = true;
        editor.setWindowModality(Qt::ApplicationModal);
        editor.show();
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
        editor.hide();
        editorOpen = false;
        return int(QDialog::Rejected);
    });
    bool askedWhileEditorOpen = false;
    QString asked;
    if (work != Work::Unchanged) {
        platform_->queueDialog([&](QDialog& dialog) {
            askedWhileEditorOpen = editorOpen;
            asked = static_cast<dialogFonster&>(dialog).statement()->text();
            return work == Work::ChangedThenNo ? int(dialogFonster::kNoResultCode)
                                               : int(QDialog::Rejected);
        });
    }

    const auto events = window->document().Handelserna.size();
    QVERIFY(stillRunsAfter([&] { openPopup(*window, popup); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(editorRan);
    QVERIFY(!askedWhileEditorOpen);
    QVERIFY(other && other->isVisible());
    QCOMPARE(platform_->unansweredRequests, 0);
    switch (work) {
    case Work::Unchanged:
        QVERIFY(asked.isEmpty());
        QVERIFY(window.isNull());
        break;
    case Work::ChangedThenCancel:
        QCOMPARE(asked, DynStrings::strSparaClose());
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->document().Handelserna.size(), events);
        break;
    case Work::ChangedThenNo:
        QCOMPARE(asked, DynStrings::strSparaClose());
        QVERIFY(window.isNull());
        break;
    }
}

void TestPopupCloseRequests::aModalWindowDropsTheHeldRequest_data()
{
    QTest::addColumn<Modal>("modal");
    QTest::addColumn<bool>("heldBack");
    QTest::newRow("application-modal message") << Modal::Application << true;
    QTest::newRow("window-modal over the window") << Modal::OverTheWindow << true;
    // It holds back only the window under it: the request goes on.
    QTest::newRow("window-modal over another window") << Modal::OverAnotherWindow << false;
}

// The window holds work; a close request comes while its context menu shows,
// and a modal window opens from elsewhere (a queued call, as a timer's or
// another window's message would) that is still open when the menu has
// closed and the request is taken up. Held back, the window stays with its
// work and asks nothing; else it asks, and the answer No closes it.
void TestPopupCloseRequests::aModalWindowDropsTheHeldRequest()
{
    QFETCH(Modal, modal);
    QFETCH(bool, heldBack);

    QPointer<HandelseFonster> other = app_->Event_NewDocument();
    test::changeDocument(*other);
    const QString otherWork = test::documentText(*other);
    QPointer<HandelseFonster> window = app_->Event_NewDocument();
    test::changeDocument(*window);
    const QString windowWork = test::documentText(*window);
    QVERIFY(QTest::qWaitForWindowExposed(window));

    QPointer<QDialog> modalWindow;
    const auto openModal = [&] {
        switch (modal) {
        case Modal::Application:
            modalWindow = new QDialog;
            modalWindow->setWindowModality(Qt::ApplicationModal);
            break;
        case Modal::OverTheWindow:
        case Modal::OverAnotherWindow:
            modalWindow = new QDialog(modal == Modal::OverTheWindow ? window.data() : other.data());
            modalWindow->setWindowModality(Qt::WindowModal);
            break;
        }
        modalWindow->show();
    };
    bool modalOpenWhenAsked = false;
    QString asked;
    platform_->queuePopupMeanwhile([&] {
        requestCloseFromDesktop(*window);
        QMetaObject::invokeMethod(qApp, openModal, Qt::QueuedConnection);
    });
    platform_->queueDialog([&](QDialog& dialog) {
        asked = static_cast<dialogFonster&>(dialog).statement()->text();
        modalOpenWhenAsked = modalWindow && modalWindow->isVisible();
        return int(dialogFonster::kNoResultCode);
    });

    QVERIFY(stillRunsAfter([&] { openPopup(*window, Popup::PictureMenuKey); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(platform_->popupMenus.size(), 1);
    QVERIFY(modalWindow && modalWindow->isVisible());
    QVERIFY(QGuiApplication::modalWindow() == modalWindow->windowHandle());
    if (heldBack) {
        QVERIFY(asked.isEmpty());
        QVERIFY(window && window->isVisible());
        QVERIFY(window->document().isChanged());
        QCOMPARE(test::documentText(*window), windowWork);
    } else {
        QCOMPARE(asked, DynStrings::strSparaClose());
        QVERIFY(modalOpenWhenAsked);
        QVERIFY(window.isNull());
    }
    QVERIFY(other && other->isVisible());
    QCOMPARE(test::documentText(*other), otherWork);
    delete modalWindow.data();
}

QTEST_MAIN(TestPopupCloseRequests)
#include "tst_popupcloserequests.moc"
