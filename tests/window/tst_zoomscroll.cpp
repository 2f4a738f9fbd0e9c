/*
 * Checks the zoom steps of the event window and the scroll ranges derived from the zoom, with the
 * picture at 784x584 in an 800x600 window. Zoom in multiplies the stored bildSkala by 1.25 and
 * zoom out steps it down by the same factor. Each direction stops at a limit with one beep per
 * refused step, and zooming never marks the document changed or adds an undo state. Scroll page
 * steps are the picture's pixel size divided by the zoom, rounded; scrollRangeFor is also tested
 * on its own.
 */
#include "TableSamples.h"
#include "document/AnalysisDocument.h"
#include "ScriptedPlatform.h"
#include "window/HandelseFonster.h"
#include "window/ZoomSteps.h"

#include <QScrollBar>
#include <QtTest>

using namespace orlev;

class ZoomScrollTest : public test::WindowTestCase {
    Q_OBJECT

    DocumentSettings& settings() { return window->document().DokumentParametrar; }
    // Reads the zoom back from the document settings, where the zoom actions store it.
    double storedZoom() { return settings().real(SettingKey::bildSkala); }

private slots:
    void init()
    {
        startWindow();
        window->resize(800, 600);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The picture size 784x584 is what every page-step figure below divides by the zoom.
        QTRY_COMPARE(window->huvudbilden()->size(), QSize(784, 584));
    }

    void cleanup() { stopWindow(); }

    void zoomInSequenceStopsAtLargest()
    {
        // Each step multiplies by 1.25 from the starting 1.25: 1.25² = 1.5625, up to 1.25⁷ ≈
        // 4.768.
        const QList<double> expected{1.5625, 1.953125, 2.44140625, 3.0517578125, 3.814697265625,
                                     4.76837158203125};
        for (double value : expected) {
            QVERIFY(window->ViewZoomain_Action());
            QCOMPARE(storedZoom(), value);
            QCOMPARE(platform->beeps, 0);
        }
        for (int limitHit = 1; limitHit <= 3; ++limitHit) {
            window->ViewZoomain_Action();
            // One step further reaches the largest value; from there the zoom stays put and each
            // refused step beeps once.
            QCOMPARE(storedZoom(), 5.96046447753906);
            QCOMPARE(platform->beeps, limitHit);
        }
    }

    void zoomOutSequenceStopsAtSmallest()
    {
        const QList<double> expected{1.0, 0.8, 0.6400000000000001, 0.5120000000000001};
        for (double value : expected) {
            QVERIFY(window->ViewZoomut_Action());
            QCOMPARE(storedZoom(), value); // exact doubles, compared bit for bit below
            QVERIFY(storedZoom() == value);
            QCOMPARE(platform->beeps, 0);
        }
        for (int limitHit = 1; limitHit <= 2; ++limitHit) {
            window->ViewZoomut_Action();
            // At the limit the stored value is exactly 0.512, not the 0.5120000000000001 reached
            // by stepping, and each refused step beeps.
            QVERIFY(storedZoom() == 0.512);
            QCOMPARE(platform->beeps, limitHit);
        }
        // Four steps in from the smallest lead back to exactly actual size.
        for (int step = 0; step < 4; ++step)
            window->ViewZoomain_Action();
        QVERIFY(storedZoom() == 1.25);
    }

    void actualSizeNeverBeeps()
    {
        window->ViewZoomain_Action();
        window->ViewZoomain_Action();
        // Actual size means 1.25, and returning to it is never refused, so it does not beep.
        QVERIFY(window->ViewVerkligStorlek_Action());
        QVERIFY(storedZoom() == 1.25);
        QCOMPARE(platform->beeps, 0);
    }

    void zoomDoesNotChangeDocument()
    {
        const int states = window->document().undoStateCount();
        window->ViewZoomain_Action();
        window->ViewZoomut_Action();
        QVERIFY(!window->document().isChanged());
        QCOMPARE(window->document().undoStateCount(), states);
    }

    void unusableStoredZoomCountsAsActualSize_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("zero") << "0";
        QTest::newRow("negative") << "-2.5";
        QTest::newRow("not a number") << "large";
        QTest::newRow("nan") << "nan";
        QTest::newRow("empty") << "";
    }

    void unusableStoredZoomCountsAsActualSize()
    {
        QFETCH(QString, stored);
        settings().setText(SettingKey::bildSkala, stored);
        // Zero, negative, non-numeric, NaN and empty stored zooms all read as 1.25, so the page
        // step is round(784 / 1.25) = 627 and the next zoom-in gives 1.25 × 1.25 = 1.5625.
        QCOMPARE(window->zoom(), 1.25);
        window->SetScrollValues();
        QCOMPARE(window->hScroll()->pageStep(), 627);
        window->ViewZoomain_Action();
        QCOMPARE(storedZoom(), 1.5625);
    }

    void emptyDocumentCannotScroll()
    {
        window->SetScrollValues();
        QCOMPARE(window->hScroll()->maximum(), 0);
        QCOMPARE(window->vScroll()->maximum(), 0);
        QCOMPARE(window->hScroll()->minimum(), 0);
        QCOMPARE(window->hScroll()->singleStep(), 1);
        QCOMPARE(window->hScroll()->pageStep(), 627); // Round(784 / 1.25)
        QCOMPARE(window->vScroll()->pageStep(), 467); // Round(584 / 1.25)
        for (int i = 0; i < 7; ++i)
            window->ViewZoomain_Action();
        QCOMPARE(window->hScroll()->pageStep(), 132); // Round(784 / 5.96...)
        QCOMPARE(window->vScroll()->pageStep(), 98);
    }

    void tableOnlyViewStillUsesPictureSize()
    {
        window->ViewHelSkarm_Action();
        QVERIFY(window->huvudbilden()->isHidden());
        window->ViewZoomut_Action();
        // Table alone hides the picture, yet after zooming out to 1.0 the page steps are still its
        // 784x584 size divided by 1.0.
        QCOMPARE(window->hScroll()->pageStep(), 784);
        QCOMPARE(window->vScroll()->pageStep(), 584);
    }

    void scrollRangeBringsExtentToFarEdge_data()
    {
        QTest::addColumn<int>("extent");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("pageStep");
        // At zoom 1.25 these rows show 615 units fit the 784 pixels: 615 gives maximum 0, 616
        // gives 1, and 2000 gives 2000 − 615 = 1385.
        QTest::newRow("narrower than the picture") << 500 << 784 << 1.25 << 0 << 627;
        QTest::newRow("exactly fitting") << 615 << 784 << 1.25 << 0 << 627;
        QTest::newRow("one unit too wide") << 616 << 784 << 1.25 << 1 << 627;
        QTest::newRow("wide diagram") << 2000 << 784 << 1.25 << 1385 << 627;
        QTest::newRow("zoomed in") << 2000 << 784 << 5.96046447753906 << 1880 << 132;
        QTest::newRow("zoomed out") << 2000 << 784 << 0.512 << 481 << 1531;
        // A zoom of 0 is treated as 1.25, matching the wide-diagram row's maximum and page step.
        QTest::newRow("unusable zoom") << 2000 << 784 << 0.0 << 1385 << 627;
    }

    void scrollRangeBringsExtentToFarEdge()
    {
        QFETCH(int, extent);
        QFETCH(int, pixels);
        QFETCH(double, zoom);
        QFETCH(int, maximum);
        QFETCH(int, pageStep);
        const ScrollRange range = scrollRangeFor(extent, pixels, zoom);
        QCOMPARE(range.maximum, maximum);
        QCOMPARE(range.pageStep, pageStep);
    }
};

QTEST_MAIN(ZoomScrollTest)
#include "tst_zoomscroll.moc"
