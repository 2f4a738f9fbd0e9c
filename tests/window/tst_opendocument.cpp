/*
 * Tests a document window opened on one stored analysis file. Before each test the window is
 * started, shown and exposed, its view is set with SetVy, and then the file is read. Each test
 * checks what the opened window shows, and cleanup stops the window. The checks cover the table's
 * rows and headings, the stored column widths, the zoom and scroll bars taken from the file, an
 * edit with its undo and redo, and a file without events.
 */
#include "TableSamples.h"
#include "editing/DocumentSession.h"
#include "CommandWindow.h"
#include "TestSupport.h"

#include "document/AnalysisDocument.h"
#include "model/Handelse.h"
#include "ScriptedPlatform.h"
#include "window/HandelseFonster.h"
#include "window/chpListbox.h"

#include <QScrollBar>
#include <QtTest>

using namespace orlev;

class OpenDocumentTest : public test::WindowTestCase {
    Q_OBJECT


private slots:
    void init()
    {
        startWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The table beside the picture: a hidden table fills when shown.
        window->SetVy(2);
        window->ReadFile(test::dataPath("documents/complete.quoh"));
    }

    void cleanup() { stopWindow(); }

    void rowsFollowTheDocument()
    {
        // Child rows are indented by three spaces under their event, so the fourteen rows hold the
        // events E1, E2 and E3 with everything beneath them.
        QCOMPARE(test::tableIdentifiers(table()),
                 (QStringList{"E1", "   E1-T1", "   E1-T2", "   E1-D", "   E1-B", "   E1-C1", "   E1-C1.1",
                              "   E1-C1.2", "   E1-C1.2.1", "   E1-C2", "E2", "   E2-D", "   E2-B", "E3"}));
        QVERIFY(!doc().isChanged());
        // "[*]" is Qt's placeholder for the modified marker; it shows only while the window is
        // marked changed.
        QCOMPARE(window->windowTitle(), QStringLiteral("complete[*]"));
    }

    void userColumnsStandBeforeStandardOnes()
    {
        // The file keeps user columns after the description and switches
        // "What happened?" and "Weather & light" off.
        QCOMPARE(table().cellText(0, 3), QStringLiteral("Night"));
        // Columns 3, 5 and 7 fall under Shift, When did it happen? and Reference in the headings
        // checked below.
        QCOMPARE(table().cellText(0, 5), QStringLiteral("03:12"));
        QCOMPARE(table().cellText(0, 7), QStringLiteral("R-1"));
        table().setSelectedRow(0);
        QCOMPARE(test::tableHeadings(table()),
                 (QStringList{"IDNR", "Title", "Description", "Shift", "Who was involved?",
                              "When did it happen?", "Where did it happen?", "Reference"}));
    }

    void openingShowsStoredWidths()
    {
        // One width per column position; the two entries beyond the eight
        // columns stay stored for columns that may come back.
        QCOMPARE(table().columnWidthsText(), QStringLiteral("40, 120, 200, 80, 80, 80, 80, 80"));
        // The stored list keeps ten entries, while the table shows only the first eight.
        QCOMPARE(doc().DokumentParametrar.kolumnVidder(), QStringLiteral("40,120,200,80,80,80,80,80,60,60"));
    }

    void zoomAndScrollComeFromTheFile()
    {
        QCOMPARE(window->zoom(), 0.8);
        const int width = window->huvudbilden()->width();
        // The page step is the view's width in document units, for example 640 pixels at zoom 0.8
        // gives 800.
        QCOMPARE(window->hScroll()->pageStep(), qRound(width / 0.8));
        // The maximum is floored at 0, so a picture narrower than the view does not scroll.
        QCOMPARE(window->hScroll()->maximum(),
                 std::max(0, doc().ytterstaPunkten[0] + 12 - qRound(width / 0.8)));
        QCOMPARE(doc().ytterstaPunkten[0] >= doc().DokumentParametrar.distans(), true);
    }

    void scrollValueComesDownWithMaximum()
    {
        // Seven zoom-ins make the picture wider than the view, so the maximum is positive.
        for (int i = 0; i < 7; ++i)
            window->ViewZoomain_Action();
        QScrollBar* across = window->hScroll();
        QVERIFY(across->maximum() > 0);
        across->setValue(across->maximum());
        const int before = across->value();
        window->ViewZoomut_Action();
        // Zooming out lowers the maximum below the old value, so the value must come down with it.
        QVERIFY(across->maximum() < before);
        QCOMPARE(across->value(), across->maximum());
    }

    void pictureFollowsScrollValues()
    {
        for (int i = 0; i < 5; ++i)
            window->ViewZoomain_Action();
        window->hScroll()->setValue(17);
        // The vertical value is capped at its maximum, so the origin check below reads the value
        // the bar actually holds.
        window->vScroll()->setValue(std::min(5, window->vScroll()->maximum()));
        QCOMPARE(window->huvudbilden()->origin(), QPoint(17, window->vScroll()->value()));
        QCOMPARE(window->huvudbilden()->document(), &doc());
    }

    void changeTailRefreshesTableAndUndoBringsItBack()
    {
        doc().Handelserna.at(1)->namn = QStringLiteral("Renamed");
        // Event index 1 is E2, which sits at table row 10, after E1's ten rows.
        window->session().apply(ChangeKind::Edited, [] { return true; });
        QCOMPARE(table().cellText(10, 1), QStringLiteral("Renamed"));
        QVERIFY(doc().isChanged());
        // One applied edit is expected to leave two undo states.
        QCOMPARE(doc().undoStateCount(), 2);
        QVERIFY(test::triggerCommand(*window, "EditUndo"));
        // After undo, the cell must match whatever name the model holds again.
        QCOMPARE(table().cellText(10, 1), doc().Handelserna.at(1)->namn);
        QVERIFY(table().cellText(10, 1) != QStringLiteral("Renamed"));
        QVERIFY(test::triggerCommand(*window, "EditRedo"));
        QCOMPARE(table().cellText(10, 1), QStringLiteral("Renamed"));
    }

    void documentWithoutEventsGivesEmptyTable()
    {
        // This is a separate window, apart from the fixture's, and is never shown.
        HandelseFonster other;
        other.ReadFile(test::dataPath("documents/no-events.quoh"));
        QCOMPARE(other.huvudtabellen()->rowCount(), 0);
        QCOMPARE(other.hScroll()->maximum(), 0);
    }
};

QTEST_MAIN(OpenDocumentTest)
#include "tst_opendocument.moc"
