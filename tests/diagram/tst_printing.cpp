#include "app/App.h"
#include "diagram/PageSetupText.h"
#include "diagram/PrintSetup.h"
#include "diagram/Layout.h"
#include "document/AnalysisDocument.h"
#include "model/Handelse.h"
#include "ScriptedPlatform.h"

#include "OutputTestSupport.h"
#include "TestSupport.h"

#include <QPageLayout>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

using namespace orlev;
using orlev::test::RecordingPainter;
using orlev::test::choosePage;
using orlev::test::pageOf;
using orlev::test::storedPage;

namespace {

// A print dialog answered with OK: print `copies` copies into the PDF `path`.
ScriptedPlatform::PrinterScript printToPdf(const QString& path, int copies)
{
    return [path, copies](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setCopyCount(copies);
        return true;
    };
}

int pdfPageCount(const QByteArray& pdf)
{
    return int(pdf.count("/Type /Page\n")) + int(pdf.count("/Type /Page ")) + int(pdf.count("/Type /Page/"));
}

// A document with one selected event and the page grid switched on.
struct Fixture {
    AnalysisDocument document;
    Handelse* pump = nullptr;
    Fixture()
    {
        auto event = std::make_unique<Handelse>("Pump", nullptr);
        pump = event.get();
        document.AddHandelse(std::move(event), -1);
        document.setSelection(pump);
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
    void cancelledPageSetupPrintsNothing();
    void cancelledPrintDialogKeepsTheNewPageSetup();
    void aFailingPageRestoresSelectionAndGrid();
    void applicationIsPrintingOnlyWhilePagesAreDrawn();
    void aPrintThatCannotBeWrittenIsReported();
    void pageSetupOpensOnTheStoredSetup();
    void printSettingsListTheMeasurements();

private:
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
    QCOMPARE(PrintSetup::printOrder(200, 160, QSize(100, 80), 2),
             (QList<QPoint>{{0, 0}, {0, 0}, {1, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 1}, {1, 1}}));
    QCOMPARE(PrintSetup::printOrder(60, 20, QSize(100, 80), 1), (QList<QPoint>{{0, 0}}));
}

void TestPrinting::pageGridColumns_data()
{
    QTest::addColumn<int>("extentX");
    QTest::addColumn<int>("columns");
    QTest::newRow("exactly two pages") << 200 << 2;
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
    platform_->queuePageSetup(choosePage(QSizeF(100, 80)));
    platform_->queuePrint(printToPdf(pdf, 2));

    PrintSetup::mFilePrint(nullptr, f.document, recorder.painter());

    QCOMPARE(platform_->pageSetupDialogs, 1);
    QCOMPARE(platform_->printDialogs, 1);
    QVERIFY2(platform_->messages.isEmpty(), qPrintable(platform_->messages.join("|")));
    QCOMPARE(recorder.origins(), (QList<QPoint>{{0, 0}, {0, 0}, {100, 0}, {100, 0},
                                                {0, 80}, {0, 80}, {100, 80}, {100, 80}}));
    for (const auto& drawing : recorder.drawings) {
        QCOMPARE(drawing.scale, 1.0);
        QVERIFY(!drawing.gridShown);
        QVERIFY(!drawing.selectionMarked);
    }
    const QByteArray bytes = test::fileBytes(pdf);
    QCOMPARE(pdfPageCount(bytes), 8);
    // One document unit is one point: the paper is 100 × 80 points.
    QVERIFY(QRegularExpression(R"(/MediaBox \[0 0 100(\.0+)? 80(\.0+)?\])").match(QString::fromLatin1(bytes)).hasMatch());

    QVERIFY(f.pump->markeratElement);
    QCOMPARE(f.document.valtElement, f.pump);
    QVERIFY(f.document.DokumentParametrar.visaUtskriftsYta());
    QCOMPARE(f.document.DokumentParametrar.utskriftsInstallning(), storedPage(QSizeF(100, 80)));

    // A stored page setup: the next Print… goes straight to the print dialog.
    platform_->queuePrint(printToPdf(dir_->filePath("again.pdf"), 1));
    PrintSetup::mFilePrint(nullptr, f.document, recorder.painter());
    QCOMPARE(platform_->pageSetupDialogs, 1);
    QCOMPARE(platform_->printDialogs, 2);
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
    for (const auto& drawing : recorder.drawings)
        QVERIFY(!drawing.gridShown && !drawing.selectionMarked);
    QVERIFY(f.pump->markeratElement);
    QVERIFY(f.document.DokumentParametrar.visaUtskriftsYta());
}

void TestPrinting::cancelledPageSetupPrintsNothing()
{
    Fixture f;
    RecordingPainter recorder;
    platform_->queuePageSetup([](QPrinter&) { return false; });
    PrintSetup::mFilePrint(nullptr, f.document, recorder.painter());
    QCOMPARE(platform_->printDialogs, 0);
    QCOMPARE(f.document.DokumentParametrar.utskriftsInstallning(), QStringLiteral("nil"));
    QVERIFY(recorder.drawings.isEmpty());
    QVERIFY(f.pump->markeratElement);
}

void TestPrinting::cancelledPrintDialogKeepsTheNewPageSetup()
{
    Fixture f;
    RecordingPainter recorder;
    platform_->queuePageSetup(choosePage(QSizeF(300, 200)));
    platform_->queuePrint([](QPrinter&) { return false; });
    PrintSetup::mFilePrint(nullptr, f.document, recorder.painter());
    QVERIFY(recorder.drawings.isEmpty());
    QCOMPARE(f.document.DokumentParametrar.utskriftsInstallning(), storedPage(QSizeF(300, 200)));
    QVERIFY(!f.document.isChanged());
}

void TestPrinting::aFailingPageRestoresSelectionAndGrid()
{
    Fixture f;
    f.document.DokumentParametrar.setText(SettingKey::utskriftsInstallning, storedPage(QSizeF(100, 80)));
    RecordingPainter recorder;
    recorder.beforeDrawing = [](int) { throw std::runtime_error("renderer failed"); };
    platform_->queuePrint(printToPdf(dir_->filePath("failed.pdf"), 1));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             PrintSetup::mFilePrint(nullptr, f.document, recorder.painter()));
    QVERIFY(f.pump->markeratElement);
    QVERIFY(f.document.DokumentParametrar.visaUtskriftsYta());
}

void TestPrinting::applicationIsPrintingOnlyWhilePagesAreDrawn()
{
    App app;
    Fixture f;
    f.document.DokumentParametrar.setText(SettingKey::utskriftsInstallning, storedPage(QSizeF(100, 80)));
    RecordingPainter recorder;
    recorder.extent = QPoint(200, 80); // two pages
    QList<bool> printing;
    recorder.beforeDrawing = [&printing, &app](int index) {
        printing.append(app.IsPrinting);
        if (index == 1)
            throw std::runtime_error("renderer failed");
    };
    platform_->queuePrint([&app, &printing, this](QPrinter& printer) {
        printing.append(app.IsPrinting);
        return printToPdf(dir_->filePath("flag.pdf"), 1)(printer);
    });
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             PrintSetup::mFilePrint(nullptr, f.document, recorder.painter()));
    // Off in the print dialog, on for each page, off again after the failure.
    QCOMPARE(printing, (QList<bool>{false, true, true}));
    QVERIFY(!app.IsPrinting);
}

void TestPrinting::aPrintThatCannotBeWrittenIsReported()
{
    Fixture f;
    f.document.DokumentParametrar.setText(SettingKey::utskriftsInstallning, storedPage(QSizeF(100, 80)));
    RecordingPainter recorder;
    platform_->queuePrint(printToPdf(dir_->filePath("no/such/folder/print.pdf"), 1));
    PrintSetup::mFilePrint(nullptr, f.document, recorder.painter());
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
        shown = printer.pageLayout().fullRectPoints().size();
        return false;
    });
    QVERIFY(!PrintSetup::SetupPrinterSetup(nullptr, f.document));
    QCOMPARE(shown, QSizeF(150, 120));
    QCOMPARE(f.document.DokumentParametrar.utskriftsInstallning(), stored);

    platform_->queuePageSetup(choosePage(QSizeF(90, 60)));
    QVERIFY(PrintSetup::SetupPrinterSetup(nullptr, f.document));
    QCOMPARE(PageSetupText::printableSize(f.document.DokumentParametrar.utskriftsInstallning()),
             std::optional<QSize>(QSize(90, 60)));
}

void TestPrinting::printSettingsListTheMeasurements()
{
    AnalysisDocument document;
    const QString stored = storedPage(QSizeF(200, 100), QMarginsF(10, 5, 10, 5));
    document.DokumentParametrar.setText(SettingKey::utskriftsInstallning, stored);
    PrintSetup::VisaPrintSettings(nullptr, document);
    QCOMPARE(platform_->messages.size(), 1);
    const QStringList lines = platform_->messages.first().split('\n');
    QCOMPARE(lines.size(), 15);
    QVERIFY(lines.first().isEmpty());
    QCOMPARE(lines.mid(1, 10),
             (QStringList{"Left=-10", "Top=-5", "PageLeft=10", "PageTop=5", "PageHeight=100",
                          "PageWidth=200", "Height=90", "Width=180", "Computed height=80",
                          "Computed width=160"}));
    QVERIFY(lines.at(11).startsWith("HorizontalResolution="));
    QVERIFY(lines.at(14).startsWith("MaxVerticalResolution="));
    QCOMPARE(document.DokumentParametrar.utskriftsInstallning(), stored);
}

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
