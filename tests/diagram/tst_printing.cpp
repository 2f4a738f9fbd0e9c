/*
 * Qt Test suite for the print path of a diagram document, run against a scripted platform that
 * answers the page-setup and print dialogs from queued callbacks and counts them. Each test builds
 * a document, often through Fixture, queues dialog answers on platform_ and calls
 * PrintSetup::mFilePrint or a related entry point. It then checks the dialog counts, the reported
 * messages, the page origins, scales and clips the RecordingPainter saw, and the page count and
 * media box of the written PDF. It also checks that the selection, the page-grid flag and the
 * stored page setup come out as expected. init installs a fresh platform and temporary folder
 * before every test, and cleanup drops them. Some tests call printOrder and printPage directly to
 * check the page grid and its seams pixel by pixel.
 */
#include "diagram/PrintingScope.h"
#include "Selecting.h"
#include "diagram/PageSetupText.h"
#include "diagram/PrintSetup.h"
#include "diagram/Layout.h"
#include "document/AnalysisDocument.h"
#include "model/Handelse.h"
#include "ScriptedPlatform.h"

#include "OutputTestSupport.h"
#include "TestSupport.h"

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

using namespace orlev;
using orlev::test::RecordingPainter;
using orlev::test::choosePage;
using orlev::test::pageOf;
using orlev::test::printToPdf;
using orlev::test::storedPage;

namespace {

int pdfPageCount(const QByteArray& pdf)
{
    // Counts page objects by "/Type /Page" followed by a newline, a space or a slash, so the
    // page-tree node "/Type /Pages" is not counted.
    return int(pdf.count("/Type /Page\n")) + int(pdf.count("/Type /Page ")) + int(pdf.count("/Type /Page/"));
}

// Equal up to the rounding of mapping a rectangle to device pixels and back.
bool sameRect(const QRectF& a, const QRectF& b)
{
    const double tolerance = 1e-6;
    return std::abs(a.left() - b.left()) < tolerance && std::abs(a.top() - b.top()) < tolerance
        && std::abs(a.right() - b.right()) < tolerance && std::abs(a.bottom() - b.bottom()) < tolerance;
}

// A document with one selected event and the page grid switched on.
struct Fixture {
    AnalysisDocument document;
    // Raw pointer to the event the document owns after AddHandelse; it stays valid only as long as
    // this fixture's document does.
    Handelse* pump = nullptr;
    Fixture()
    {
        auto event = std::make_unique<Handelse>("Pump", nullptr);
        // The pointer is taken before the move, because the unique_ptr is empty afterwards.
        pump = event.get();
        document.AddHandelse(std::move(event), -1);
        test::selectIn(document, pump);
        // The grid is switched on so the tests can see printing hide it on each page and show it
        // again afterwards.
        document.DokumentParametrar.setBool(SettingKey::visaUtskriftsYta, true);
    }
};

} // namespace

class TestPrinting : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pageOrderWithCopies();
    void pageGridColumns_data();
    void pageGridColumns();
    void printsPagesAndCopiesIntoAPdf();
    void printsARealAnalysisOverTwoByTwoPages();
    void pagesJoinWithoutOverlapOrGap_data();
    void pagesJoinWithoutOverlapOrGap();
    void cancelledPageSetupPrintsNothing();
    void cancelledPrintDialogKeepsTheNewPageSetup();
    void paperChosenInThePrintDialogBecomesThePageSetup_data();
    void paperChosenInThePrintDialogBecomesThePageSetup();
    void aFailingPageRestoresSelectionAndGrid();
    void printingOnlyWhilePagesAreDrawn();
    void aPrintThatCannotBeWrittenIsReported();
    void pageSetupOpensOnTheStoredSetup();
    void printSettingsListTheMeasurements();

private:
    // Recreated for each test, so queued dialog answers, dialog counters and messages never leak
    // from one test into the next.
    std::unique_ptr<ScriptedPlatform> platform_;
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestPrinting::init()
{
    platform_ = std::make_unique<ScriptedPlatform>();
    platform_->installAsCurrent();
    dir_ = std::make_unique<QTemporaryDir>();
}

void TestPrinting::cleanup()
{
    platform_.reset();
    dir_.reset();
}

void TestPrinting::pageOrderWithCopies()
{
    // An extent of 200 × 160 over pages of 100 × 80 gives 2 columns and 2 rows, visited row by
    // row, x first, with each page repeated once per copy before the next page.
    QCOMPARE(PrintSetup::printOrder(200, 160, QSize(100, 80), 2),
             (QList<QPoint>{{0, 0}, {0, 0}, {1, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 1}, {1, 1}}));
    // An extent smaller than one page still prints one page.
    QCOMPARE(PrintSetup::printOrder(60, 20, QSize(100, 80), 1), (QList<QPoint>{{0, 0}}));
}

void TestPrinting::pageGridColumns_data()
{
    QTest::addColumn<int>("extentX");
    QTest::addColumn<int>("columns");
    QTest::newRow("exactly two pages") << 200 << 2;
    // 200 / 100 fills exactly two columns; at 201 the one extra unit needs a third column, so the
    // column count rounds up.
    QTest::newRow("one unit more") << 201 << 3;
}

void TestPrinting::pageGridColumns()
{
    QFETCH(int, extentX);
    QFETCH(int, columns);
    QCOMPARE(PrintSetup::printOrder(extentX, 20, QSize(100, 80), 1).size(), columns);
}

void TestPrinting::printsPagesAndCopiesIntoAPdf()
{
    Fixture f;
    RecordingPainter recorder;
    recorder.extent = QPoint(200, 160); // two by two pages of 100 × 80 points
    const QString pdf = dir_->filePath("print.pdf");
    // The fresh fixture has no stored setup, so mFilePrint opens the page-setup dialog before the
    // print dialog.
    platform_->queuePageSetup(choosePage(QSizeF(100, 80)));
    platform_->queuePrint(printToPdf(pdf, 2));

    PrintSetup::mFilePrint(nullptr, f.document, recorder.painter());

    QCOMPARE(platform_->pageSetupDialogs, 1);
    QCOMPARE(platform_->printDialogs, 1);
    QVERIFY2(platform_->messages.isEmpty(), qPrintable(platform_->messages.join("|")));
    // Each origin is the page index times the page size; for example, index (1, 0) starts at (100,
    // 0).
    QCOMPARE(recorder.origins(), (QList<QPoint>{{0, 0}, {0, 0}, {100, 0}, {100, 0},
                                                {0, 80}, {0, 80}, {100, 80}, {100, 80}}));
    for (const auto& drawing : recorder.drawings) {
        QCOMPARE(drawing.scale, 1.0);
        QVERIFY(!drawing.gridShown);
        QVERIFY(!drawing.selectionMarked);
    }
    const QByteArray bytes = test::fileBytes(pdf);
    // 4 pages × 2 copies.
    QCOMPARE(pdfPageCount(bytes), 8);
    // One document unit is one point: the paper is 100 × 80 points.
    QVERIFY(QRegularExpression(R"(/MediaBox \[0 0 100(\.0+)? 80(\.0+)?\])").match(QString::fromLatin1(bytes)).hasMatch());

    // After printing, the selection and the grid flag are back, and the chosen paper is stored in
    // the document settings.
    QVERIFY(f.pump->markeratElement);
    QCOMPARE(f.document.valtElement(), f.pump);
    QVERIFY(f.document.DokumentParametrar.visaUtskriftsYta());
    QCOMPARE(f.document.DokumentParametrar.utskriftsInstallning(), storedPage(QSizeF(100, 80)));

    // A stored page setup: the next Print… goes straight to the print dialog.
    platform_->queuePrint(printToPdf(dir_->filePath("again.pdf"), 1));
    PrintSetup::mFilePrint(nullptr, f.document, recorder.painter());
    QCOMPARE(platform_->pageSetupDialogs, 1);
    QCOMPARE(platform_->printDialogs, 2);
    // 4 pages × 1 copy.
    QCOMPARE(pdfPageCount(test::fileBytes(dir_->filePath("again.pdf"))), 4);
}

void TestPrinting::printsARealAnalysisOverTwoByTwoPages()
{
    Fixture f;
    for (const char* title : {"Valve", "Leak", "Alarm"})
        f.document.AddHandelse(std::make_unique<Handelse>(title, nullptr), -1);
    f.document.RenumberAll();
    JusteraAllasPositioner(f.document);
    AnpassaPositionSetYtterstaPunkten(f.document);
    const int x = f.document.ytterstaPunkten[0];
    const int y = f.document.ytterstaPunkten[1];
    QVERIFY(x > 4 && y > 4);
    // Pages a little over half the extent: two columns and two rows.
    const QSize page(x / 2 + 1, y / 2 + 1);
    RecordingPainter recorder;
    // The recorder draws with the real renderer, so the clip checked below comes from actual
    // drawing.
    recorder.useRealRenderer = true;
    const QString pdf = dir_->filePath("analysis.pdf");
    platform_->queuePageSetup(choosePage(QSizeF(page)));
    platform_->queuePrint(printToPdf(pdf, 2));

    PrintSetup::mFilePrint(nullptr, f.document, recorder.painter());

    QVERIFY2(platform_->messages.isEmpty(), qPrintable(platform_->messages.join("|")));
    const QList<QPoint> expected{{0, 0}, {0, 0}, {page.width(), 0}, {page.width(), 0},
                                 {0, page.height()}, {0, page.height()},
                                 {page.width(), page.height()}, {page.width(), page.height()}};
    QCOMPARE(recorder.origins(), expected);
    QCOMPARE(pdfPageCount(test::fileBytes(pdf)), 8);
    for (const auto& drawing : recorder.drawings) {
        QVERIFY(!drawing.gridShown && !drawing.selectionMarked);
        // Each page is drawn on its own area only: with the origins above,
        // page 2 starts where page 1 ends and nothing is printed twice.
        QVERIFY2(sameRect(drawing.clip, QRectF(QPointF(0, 0), QSizeF(page))),
                 qPrintable(QStringLiteral("page clipped to %1,%2 %3x%4")
                                .arg(drawing.clip.x()).arg(drawing.clip.y())
                                .arg(drawing.clip.width()).arg(drawing.clip.height())));
    }
    QVERIFY(f.pump->markeratElement);
    QVERIFY(f.document.DokumentParametrar.visaUtskriftsYta());
}

void TestPrinting::pagesJoinWithoutOverlapOrGap_data()
{
    // Two pixels per point checks that the seams still meet when page sizes are scaled to device
    // pixels.
    QTest::addColumn<double>("unit"); // device pixels per point
    QTest::newRow("one pixel per point") << 1.0;
    QTest::newRow("two pixels per point") << 2.0;
}

// Each page drawn as the printer draws it, on paper with margins around the
// printable area: nothing lands in the margins, and the pages put side by
// side give the whole diagram drawn at once.
void TestPrinting::pagesJoinWithoutOverlapOrGap()
{
    QFETCH(double, unit);
    AnalysisDocument document;
    for (const char* title : {"Chief officer leaves the bridge", "Lookout posted", "Course change missed",
                              "Grounding on the shoal"})
        document.AddHandelse(std::make_unique<Handelse>(title, nullptr), -1);
    document.RenumberAll();
    JusteraAllasPositioner(document);
    const DiagramPainter painter = DiagramPainter::standard();
    painter.fitAndMeasure(document);
    // Two columns and two rows of pages whose seams cut through elements.
    const QSize page(document.ytterstaPunkten[0] / 2 + 1, document.ytterstaPunkten[1] / 2 + 1);
    // The page size in device pixels, rounded to whole pixels.
    const QSize pagePixels = (QSizeF(page) * unit).toSize();
    const int margin = 30;
    // Magenta paper makes any ink outside the printable area show up as a pixel that is not the
    // paper colour.
    const QColor paper(Qt::magenta);

    QImage joined(pagePixels * 2, QImage::Format_RGB32);
    // An extent of exactly twice the page gives four page indices, one copy each.
    for (const QPoint& index : PrintSetup::printOrder(page.width() * 2, page.height() * 2, page, 1)) {
        QImage sheet(pagePixels + QSize(2 * margin, 2 * margin), QImage::Format_RGB32);
        sheet.fill(paper);
        {
            QPainter g(&sheet);
            // Shifts the origin to where a printer's printable area begins inside the margin.
            g.translate(margin, margin);
            // The document origin of each page is its index times the page size in units.
            PrintSetup::printPage(g, document, painter,
                                  QPoint(index.x() * page.width(), index.y() * page.height()), page, unit);
        }
        const QRect printable(QPoint(margin, margin), pagePixels);
        for (int y = 0; y < sheet.height(); ++y) {
            for (int x = 0; x < sheet.width(); ++x) {
                if (!printable.contains(x, y) && sheet.pixelColor(x, y) != paper)
                    QFAIL(qPrintable(QStringLiteral("page %1,%2 drew into its margin at %3,%4")
                                         .arg(index.x()).arg(index.y()).arg(x).arg(y)));
            }
        }
        // Pastes only the printable area at the page's pixel position, so the four pieces tile the
        // joined image.
        QPainter(&joined).drawImage(QPoint(index.x() * pagePixels.width(), index.y() * pagePixels.height()),
                                    sheet.copy(printable));
    }

    QImage whole(joined.size(), QImage::Format_RGB32);
    {
        QPainter g(&whole);
        g.scale(unit, unit);
        // The reference drawn in one pass at the same unit scale; equality below holds only if
        // pages neither overlap nor leave a gap.
        painter.draw(g, document, 0, 0, 1.0, page * 2);
    }
    QCOMPARE(joined, whole);
}

void TestPrinting::cancelledPageSetupPrintsNothing()
{
    Fixture f;
    RecordingPainter recorder;
    // A callback returning false plays the user cancelling the dialog.
    platform_->queuePageSetup([](QPrinter&) { return false; });
    PrintSetup::mFilePrint(nullptr, f.document, recorder.painter());
    QCOMPARE(platform_->printDialogs, 0);
    // The fixture's stored setup is "nil", and a cancelled page setup leaves it so.
    QCOMPARE(f.document.DokumentParametrar.utskriftsInstallning(), QStringLiteral("nil"));
    QVERIFY(recorder.drawings.isEmpty());
    QVERIFY(f.pump->markeratElement);
}

void TestPrinting::cancelledPrintDialogKeepsTheNewPageSetup()
{
    Fixture f;
    RecordingPainter recorder;
    platform_->queuePageSetup(choosePage(QSizeF(300, 200)));
    // The print dialog is cancelled after the page setup was accepted.
    platform_->queuePrint([](QPrinter&) { return false; });
    PrintSetup::mFilePrint(nullptr, f.document, recorder.painter());
    QVERIFY(recorder.drawings.isEmpty());
    QCOMPARE(f.document.DokumentParametrar.utskriftsInstallning(), storedPage(QSizeF(300, 200)));
    // Storing the page setup this way does not mark the document as changed.
    QVERIFY(!f.document.isChanged());
}

void TestPrinting::paperChosenInThePrintDialogBecomesThePageSetup_data()
{
    QTest::addColumn<bool>("printed"); // OK in the print dialog, or Cancel
    QTest::newRow("printed") << true;
    QTest::newRow("cancelled") << false;
}

void TestPrinting::paperChosenInThePrintDialogBecomesThePageSetup()
{
    QFETCH(bool, printed);
    Fixture f;
    const QString before = storedPage(QSizeF(100, 80));
    f.document.DokumentParametrar.setText(SettingKey::utskriftsInstallning, before);
    const QMarginsF margins(10, 20, 10, 20);
    RecordingPainter recorder;
    recorder.extent = QPoint(300, 200);
    const QString pdf = dir_->filePath("other paper.pdf");
    // Writes to the PDF and then swaps in 200 × 150 paper with margins, as if the user picked
    // other paper in the print dialog.
    platform_->queuePrint([&](QPrinter& printer) {
        printToPdf(pdf, 1)(printer);
        printer.setPageLayout(pageOf(QSizeF(200, 150), margins));
        return printed;
    });

    PrintSetup::mFilePrint(nullptr, f.document, recorder.painter());

    QVERIFY2(platform_->messages.isEmpty(), qPrintable(platform_->messages.join("|")));
    const QString after = f.document.DokumentParametrar.utskriftsInstallning();
    if (!printed) {
        QCOMPARE(after, before);
        QVERIFY(recorder.drawings.isEmpty());
        return;
    }
    QCOMPARE(after, storedPage(QSizeF(200, 150), margins));
    // 200 − 10 − 10 = 180 and 150 − 20 − 20 = 110.
    const QSize printable(180, 110);
    QCOMPARE(recorder.drawings.size(), 4); // 300 × 200 over pages of 180 × 110
    QCOMPARE(recorder.drawings.first().surface, printable);
    // The page grid and Export in Parts use the page just printed, without
    // asking for a page setup.
    QCOMPARE(PageSetupText::printableSize(after), std::optional<QSize>(printable));
    // With the printed paper stored, ensurePageSetup returns its printable size without opening a
    // dialog, which the next line confirms.
    QCOMPARE(PrintSetup::ensurePageSetup(nullptr, f.document), std::optional<QSize>(printable));
    QCOMPARE(platform_->pageSetupDialogs, 0);
    QVERIFY(!f.document.isChanged());
}

void TestPrinting::aFailingPageRestoresSelectionAndGrid()
{
    Fixture f;
    f.document.DokumentParametrar.setText(SettingKey::utskriftsInstallning, storedPage(QSizeF(100, 80)));
    RecordingPainter recorder;
    // Every page throws before it is drawn.
    recorder.beforeDrawing = [](int) { throw std::runtime_error("renderer failed"); };
    platform_->queuePrint(printToPdf(dir_->filePath("failed.pdf"), 1));
    // The exception passes out of mFilePrint; the checks after it show that the selection and the
    // grid are restored anyway.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             PrintSetup::mFilePrint(nullptr, f.document, recorder.painter()));
    QVERIFY(f.pump->markeratElement);
    QVERIFY(f.document.DokumentParametrar.visaUtskriftsYta());
}

void TestPrinting::printingOnlyWhilePagesAreDrawn()
{
    Fixture f;
    f.document.DokumentParametrar.setText(SettingKey::utskriftsInstallning, storedPage(QSizeF(100, 80)));
    RecordingPainter recorder;
    // 200 × 80 over 100 × 80 pages is two pages.
    recorder.extent = QPoint(200, 80); // two pages
    QList<bool> printing;
    // Records the printing flag for each page, then fails on the second page, index 1.
    recorder.beforeDrawing = [&printing](int index) {
        printing.append(PrintingScope::active());
        if (index == 1)
            throw std::runtime_error("renderer failed");
    };
    platform_->queuePrint([&printing, this](QPrinter& printer) {
        // Records the flag while the print dialog is open.
        printing.append(PrintingScope::active());
        return printToPdf(dir_->filePath("flag.pdf"), 1)(printer);
    });
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             PrintSetup::mFilePrint(nullptr, f.document, recorder.painter()));
    // Off in the print dialog, on for each page, off again after the failure.
    QCOMPARE(printing, (QList<bool>{false, true, true}));
    // The scope is cleared even though the print ended in an exception.
    QVERIFY(!PrintingScope::active());
}

void TestPrinting::aPrintThatCannotBeWrittenIsReported()
{
    Fixture f;
    f.document.DokumentParametrar.setText(SettingKey::utskriftsInstallning, storedPage(QSizeF(100, 80)));
    RecordingPainter recorder;
    // A folder that does not exist inside the temporary folder, so the PDF cannot be written.
    platform_->queuePrint(printToPdf(dir_->filePath("no/such/folder/print.pdf"), 1));
    PrintSetup::mFilePrint(nullptr, f.document, recorder.painter());
    // The failure is reported as one message naming the file rather than thrown, and the document
    // state is restored.
    QCOMPARE(platform_->messages.size(), 1);
    QVERIFY(platform_->messages.first().startsWith("The document could not be printed:"));
    QVERIFY(platform_->messages.first().contains("print.pdf"));
    QVERIFY(f.pump->markeratElement);
    QVERIFY(f.document.DokumentParametrar.visaUtskriftsYta());
}

void TestPrinting::pageSetupOpensOnTheStoredSetup()
{
    Fixture f;
    const QString stored = storedPage(QSizeF(150, 120));
    f.document.DokumentParametrar.setText(SettingKey::utskriftsInstallning, stored);
    QSizeF shown;
    platform_->queuePageSetup([&shown](QPrinter& printer) {
        // Captures the paper size the dialog opens on, then cancels.
        shown = printer.pageLayout().fullRectPoints().size();
        return false;
    });
    // Cancelling returns false and keeps the stored setup.
    QVERIFY(!PrintSetup::SetupPrinterSetup(nullptr, f.document));
    QCOMPARE(shown, QSizeF(150, 120));
    QCOMPARE(f.document.DokumentParametrar.utskriftsInstallning(), stored);

    platform_->queuePageSetup(choosePage(QSizeF(90, 60)));
    // Accepting returns true and stores the new paper's printable size.
    QVERIFY(PrintSetup::SetupPrinterSetup(nullptr, f.document));
    QCOMPARE(PageSetupText::printableSize(f.document.DokumentParametrar.utskriftsInstallning()),
             std::optional<QSize>(QSize(90, 60)));
}

void TestPrinting::printSettingsListTheMeasurements()
{
    AnalysisDocument document;
    // Paper 200 × 100 with left, top, right and bottom margins of 10, 5, 10 and 5.
    const QString stored = storedPage(QSizeF(200, 100), QMarginsF(10, 5, 10, 5));
    document.DokumentParametrar.setText(SettingKey::utskriftsInstallning, stored);
    PrintSetup::VisaPrintSettings(nullptr, document);
    QCOMPARE(platform_->messages.size(), 1);
    const QStringList lines = platform_->messages.first().split('\n');
    // One empty line, ten measurements and four resolution lines, at indexes 11 to 14.
    QCOMPARE(lines.size(), 15);
    QVERIFY(lines.first().isEmpty());
    // Left and Top are the negated margins; Height is 100 − 5 − 5 = 90 and Width is 200 − 10 − 10
    // = 180.
    QCOMPARE(lines.mid(1, 10),
             (QStringList{"Left=-10", "Top=-5", "PageLeft=10", "PageTop=5", "PageHeight=100",
                          "PageWidth=200", "Height=90", "Width=180", "Computed height=80",
                          "Computed width=160"}));
    QVERIFY(lines.at(11).startsWith("HorizontalResolution="));
    QVERIFY(lines.at(14).startsWith("MaxVerticalResolution="));
    // Listing the settings leaves the stored setup text as it was.
    QCOMPARE(document.DokumentParametrar.utskriftsInstallning(), stored);
}

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
