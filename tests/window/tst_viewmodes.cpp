/*
 * Drives the event window through its view modes and checks where the table, the two split
 * handles, the picture and the two scroll bars land. A hidden control counts as an empty
 * rectangle. Each test starts a window with an 800x600 view area, switches modes through SetVy or
 * the View actions, and compares every control's geometry in one call. Further tests cover how the
 * split borders are clamped when dragged or when the window narrows, and how focus follows the
 * shown view. Others check that display flags and the printable-area toggle leave the document
 * unchanged, and that the pure layout function never gives a negative width.
 */
#include "TableSamples.h"
#include "document/AnalysisDocument.h"
#include "ScriptedPlatform.h"
#include "window/HandelseFonster.h"
#include "window/SplitHandle.h"
#include "window/ViewGeometry.h"
#include "window/chpListbox.h"

#include <QScrollBar>
#include <QtTest>

using namespace orlev;

namespace {

// Expected places of the controls; an empty rectangle means hidden.
struct Expected {
    // One rectangle per control, in the order compareControls checks them; the data rows fill them
    // positionally with braces, so reordering these fields would pair every row's rectangles with
    // the wrong controls.
    QRect table, eastWest, northSouth, picture, hScroll, vScroll;
};

// Turns a hidden control into QRect(), so one comparison covers both whether a control shows and
// where it lies.
QRect shownRect(const QWidget* control)
{
    return control->isHidden() ? QRect() : control->geometry();
}

} // namespace

// Registering the struct lets QTest::addColumn and QFETCH carry Expected values in data rows.
Q_DECLARE_METATYPE(Expected)

class ViewModesTest : public test::WindowTestCase {
    Q_OBJECT

    void resizeContent(int width, int height)
    {
        // The frame is whatever the window adds around the view area; adding it back to the asked
        // size makes the view area itself come out at exactly width x height.
        const QSize frame = window->size() - window->viewArea()->size();
        window->resize(QSize(width, height) + frame);
        // Layout follows the resize asynchronously, so this waits until the view area reports the
        // asked size.
        QTRY_COMPARE(window->viewArea()->size(), QSize(width, height));
    }

    void compareControls(const Expected& expected)
    {
        QCOMPARE(shownRect(window->huvudtabellen()), expected.table);
        QCOMPARE(shownRect(window->eastwestAdjuster()), expected.eastWest);
        QCOMPARE(shownRect(window->northsouthAdjuster()), expected.northSouth);
        QCOMPARE(shownRect(window->huvudbilden()), expected.picture);
        QCOMPARE(shownRect(window->hScroll()), expected.hScroll);
        QCOMPARE(shownRect(window->vScroll()), expected.vScroll);
    }

    // Mode 1 shows either the table alone or the picture alone; ViewHelSkarm_Action toggles
    // visaTabell, so it is called only when the current choice differs from tableAlone. Other
    // modes go straight to SetVy.
    void setMode(int mode, bool tableAlone)
    {
        if (mode == 1) {
            if (window->visaTabell != tableAlone)
                window->ViewHelSkarm_Action();
            window->SetVy(1);
        } else {
            window->SetVy(mode);
        }
    }

private slots:
    void init()
    {
        startWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Every test starts from an 800x600 view area, which the fixed numbers in the rows and
        // comments rely on.
        resizeContent(800, 600);
    }

    void cleanup() { stopWindow(); }

    void newWindowShowsPictureAlone()
    {
        QCOMPARE(window->minimumSize(), QSize(640, 480));
        QCOMPARE(window->currentViewMode(), ViewMode::Single);
        QVERIFY(!window->visaTabell);
        // Picture alone at 800x600: the picture takes 784x584, leaving 16 pixels at the right and
        // bottom for the scroll bars.
        compareControls({QRect(), QRect(), QRect(), QRect(0, 0, 784, 584), QRect(0, 584, 784, 16),
                         QRect(784, 0, 16, 584)});
        // Split positions before any drag: 390 for the side-by-side border, 290 for the
        // above-under border.
        QCOMPARE(window->eastWestPosition(), 390);
        QCOMPARE(window->northSouthPosition(), 290);
    }

    void geometryPerMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("tableAlone");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<Expected>("expected");
        const QRect none;
        QTest::newRow("picture alone, 800x600")
            << 1 << false << QSize(800, 600)
            << Expected{none, none, none, {0, 0, 784, 584}, {0, 584, 784, 16}, {784, 0, 16, 584}};
        QTest::newRow("table alone, 800x600")
            << 1 << true << QSize(800, 600) << Expected{{0, 0, 800, 600}, none, none, none, none, none};
        // Side by side: the table is 390 wide, the 6-pixel handle follows, and the picture starts
        // at 396; handle and picture stop 16 short of the bottom, where the horizontal scroll bar
        // sits.
        QTest::newRow("side by side, 800x600")
            << 2 << true << QSize(800, 600)
            << Expected{{0, 0, 390, 600}, {390, 0, 6, 584}, none, {396, 0, 378, 584},
                        {396, 584, 378, 16}, {784, 0, 16, 584}};
        QTest::newRow("above-under, 800x600")
            << 3 << true << QSize(800, 600)
            << Expected{{0, 0, 800, 290}, none, {0, 290, 784, 6}, {0, 296, 784, 278},
                        {0, 584, 784, 16}, {784, 296, 16, 278}};
        QTest::newRow("picture alone, resized to 700x520")
            << 1 << false << QSize(700, 520)
            << Expected{none, none, none, {0, 0, 684, 504}, {0, 504, 684, 16}, {684, 0, 16, 504}};
        // Resizing keeps the border at 390, so the narrowing falls on the picture: its width drops
        // from 378 to 278 as the area loses 100 pixels.
        QTest::newRow("side by side, resized to 700x520")
            << 2 << true << QSize(700, 520)
            << Expected{{0, 0, 390, 520}, {390, 0, 6, 504}, none, {396, 0, 278, 504},
                        {396, 504, 278, 16}, {684, 0, 16, 504}};
        // Above-under keeps the table's height at 290 after the resize; the picture loses the 80
        // pixels instead, 278 to 198.
        QTest::newRow("above-under, resized to 700x520")
            << 3 << true << QSize(700, 520)
            << Expected{{0, 0, 700, 290}, none, {0, 290, 684, 6}, {0, 296, 684, 198},
                        {0, 504, 684, 16}, {684, 296, 16, 198}};
    }

    void geometryPerMode()
    {
        QFETCH(int, mode);
        QFETCH(bool, tableAlone);
        QFETCH(QSize, area);
        QFETCH(Expected, expected);
        setMode(mode, tableAlone);
        resizeContent(area.width(), area.height());
        compareControls(expected);
        // Laying the same mode out again at the new size gives the same places.
        setMode(mode, tableAlone);
        compareControls(expected);
    }

    void narrowingClampsVisibleHandle()
    {
        window->SetVy(2);
        // The right limit is the view width less 150: 800 − 150 = 650, so a drag to 700 stops
        // there.
        window->eastwestAdjuster_MouseDrag(QPoint(700, 10));
        QCOMPARE(window->eastWestPosition(), 650); // W - 150
        resizeContent(640, 480);
        // Narrowing to 640 pulls the border back to the new limit, 640 − 150 = 490, leaving a
        // 118-wide picture between 496 and the scroll bar at 624.
        QCOMPARE(window->eastWestPosition(), 490);
        compareControls({{0, 0, 490, 480}, {490, 0, 6, 464}, QRect(), {496, 0, 118, 464},
                         {496, 464, 118, 16}, {624, 0, 16, 464}});
        resizeContent(800, 600); // widening leaves the handle where it is
        QCOMPARE(window->eastWestPosition(), 490);
    }

    void narrowingMovesHiddenHandleWithoutLayout()
    {
        window->northsouthAdjuster_MouseDrag(QPoint(10, 440)); // mode 3, n = 440 (H - 150 = 450)
        QCOMPARE(window->northSouthPosition(), 440);
        window->eastwestAdjuster_MouseDrag(QPoint(640, 10));   // mode 2, e = 640
        window->ViewHelSkarm_Action();                         // the picture alone
        QCOMPARE(window->currentViewMode(), ViewMode::Single);
        resizeContent(640, 480);
        QCOMPARE(window->currentViewMode(), ViewMode::Single);
        // Both borders are clamped to the new 640x480 area even though neither handle is shown:
        // 640 − 150 = 490 and 480 − 150 = 330.
        QCOMPARE(window->eastWestPosition(), 490);
        QCOMPARE(window->northSouthPosition(), 330);
        QVERIFY(window->eastwestAdjuster()->isHidden());
        window->SetVy(2);
        // Switching to side by side places the handle at the clamped 490, not at the 640 it was
        // dragged to.
        QCOMPARE(window->eastwestAdjuster()->geometry().left(), 490);
    }

    void dragIsLimitedAtBothEnds_data()
    {
        QTest::addColumn<int>("pointer");
        QTest::addColumn<int>("expected");
        // Rows for the left limit (150), a position left as it is, and the right limit (800 −
        // 150).
        QTest::newRow("near the left edge") << 100 << 150;
        QTest::newRow("inside") << 500 << 500;
        QTest::newRow("near the right edge") << 780 << 650;
    }

    void dragIsLimitedAtBothEnds()
    {
        QFETCH(int, pointer);
        QFETCH(int, expected);
        window->SetVy(2);
        window->eastwestAdjuster_MouseDrag(QPoint(pointer, 300));
        QCOMPARE(window->eastWestPosition(), expected);
        QCOMPARE(window->eastwestAdjuster()->geometry().left(), expected);
        window->northsouthAdjuster_MouseDrag(QPoint(300, pointer));
        QCOMPARE(window->currentViewMode(), ViewMode::AboveUnder);
        // The same pointer value is reused vertically, where the upper bound is 600 − 150 = 450,
        // so the inside and right-edge rows both end at 450; dragging this handle also switches
        // the mode to above-under.
        QCOMPARE(window->northSouthPosition(), std::min(expected, 450));
    }

    void clickOnHandleMovesBorderToPointer()
    {
        window->SetVy(2);
        SplitHandle* handle = window->eastwestAdjuster();
        // A press at x = 4 inside the handle, which sits at 390, moves the border to 390 + 4 =
        // 394, and the picture follows the 6-pixel handle at 400.
        QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(4, 100));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(4, 100));
        QCOMPARE(window->eastWestPosition(), 394);
        QCOMPARE(window->huvudbilden()->geometry().left(), 400);
    }

    void showTableAlternates()
    {
        QSignalSpy texts(window, &HandelseFonster::viewHelSkarmTextChanged);
        window->ViewHelSkarm_Action();
        QVERIFY(!window->huvudtabellen()->isHidden());
        QVERIFY(window->huvudbilden()->isHidden());
        // After showing the table the caption reads Hide Table, after hiding it Show Table; each
        // switch emits one text signal, hence the count of 2.
        QCOMPARE(HandelseFonster::viewHelSkarmText(), QStringLiteral("Hide Table"));
        window->ViewHelSkarm_Action();
        QVERIFY(window->huvudtabellen()->isHidden());
        QCOMPARE(HandelseFonster::viewHelSkarmText(), QStringLiteral("Show Table"));
        QCOMPARE(texts.count(), 2);

        // From a split view "Show Table" leads to the picture alone.
        window->ViewVSplit_Action();
        QVERIFY(window->visaTabell);
        window->ViewHelSkarm_Action();
        QCOMPARE(window->currentViewMode(), ViewMode::Single);
        QVERIFY(window->huvudtabellen()->isHidden());
        QVERIFY(!window->huvudbilden()->isHidden());
    }

    void focusFollowsShownView()
    {
        window->activateWindow();
        // The focus checks below need the window to be the active one, so the test waits for
        // activation first.
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->SetVy(1);
        QCOMPARE(QApplication::focusWidget(), window->huvudbilden());
        window->ViewHSplit_Action();
        QCOMPARE(QApplication::focusWidget(), window->huvudtabellen());
    }

    void displayFlagsSwitchWithoutChangingDocument_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("deviations") << SettingKey::visaAvvikelser;
        QTest::newRow("barriers") << SettingKey::visaBarriarer;
        QTest::newRow("causes") << SettingKey::visaOrsaker;
        QTest::newRow("text boxes") << SettingKey::visaTextrutor;
    }

    void displayFlagsSwitchWithoutChangingDocument()
    {
        QFETCH(QString, key);
        // Each display key maps to the window action that toggles it; the member-function pointers
        // are called on the window below.
        const std::map<QString, bool (HandelseFonster::*)()> commands{
            {SettingKey::visaAvvikelser, &HandelseFonster::ViewShowA_Action},
            {SettingKey::visaBarriarer, &HandelseFonster::ViewShowB_Action},
            {SettingKey::visaOrsaker, &HandelseFonster::ViewShowO_Action},
            {SettingKey::visaTextrutor, &HandelseFonster::ViewShowT_Action}};
        DocumentSettings& settings = window->document().DokumentParametrar;
        const auto command = commands.at(key);
        const int states = window->document().undoStateCount();
        // Stored as the text False, as a file would hold it, so the first toggle must read that
        // text as false and turn the flag on.
        settings.setText(key, QStringLiteral("False")); // as read from a file
        QVERIFY((window->*command)());
        QVERIFY(settings.boolean(key));
        QVERIFY((window->*command)());
        QVERIFY(!settings.boolean(key));
        // Display flags are view state: toggling them marks nothing changed and adds no undo
        // state.
        QVERIFY(!window->document().isChanged());
        QCOMPARE(window->document().undoStateCount(), states);
    }

    void printableAreaAsksForPageSetupOnlyWhenNoneStored()
    {
        DocumentSettings& settings = window->document().DokumentParametrar;
        QVERIFY(window->ViewVisautskriftsyta_Action()); // on, no setup: asks; cancelled
        QCOMPARE(platform->pageSetupDialogs, 1);
        // A cancelled setup still turns the flag on while the stored setup stays nil, so turning
        // the flag on later asks again.
        QVERIFY(settings.visaUtskriftsYta());
        QCOMPARE(settings.utskriftsInstallning(), QStringLiteral("nil"));
        window->ViewVisautskriftsyta_Action(); // off: never asks
        QCOMPARE(platform->pageSetupDialogs, 1);
        platform->queuePageSetup([](QPrinter&) { return true; });
        window->ViewVisautskriftsyta_Action(); // on again: asks, and the setup is kept
        QCOMPARE(platform->pageSetupDialogs, 2);
        // An accepted setup is stored in the document settings, and from then on turning the flag
        // on opens no dialog.
        QVERIFY(settings.utskriftsInstallning() != QStringLiteral("nil"));
        window->ViewVisautskriftsyta_Action();
        window->ViewVisautskriftsyta_Action(); // a stored setup: no question
        QCOMPARE(platform->pageSetupDialogs, 2);
        QVERIFY(!window->document().isChanged());
    }

    void pureGeometryNeverGoesNegative()
    {
        // In a 100x100 side-by-side layout with the positions 90 and 50, the picture's width comes
        // out as 0, so the rectangle is empty rather than negative.
        const ViewLayout layout = computeViewLayout(ViewMode::SideBySide, true, QSize(100, 100), 90, 50);
        QCOMPARE(layout.picture.width(), 0);
        QVERIFY(layout.picture.isEmpty());
    }
};

QTEST_MAIN(ViewModesTest)
#include "tst_viewmodes.moc"
