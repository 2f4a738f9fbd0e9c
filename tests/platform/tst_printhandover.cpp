#include "platform/PrintService.h"

#include "PrivatePrintService.h"

#include <QPainter>
#include <QPrinter>
#include <QTest>

using namespace orlev;

// What the print service's library tells of a print handed to a printer.
class TestPrintHandOver : public QObject {
    Q_OBJECT
private slots:
    void onlyAJobHandedOverCountsAsTaken();
};

// The library keeps one last answer per thread, and a print that hands no
// job over leaves it alone: an earlier job's success on the same thread is
// not taken for this print's.
void TestPrintHandOver::onlyAJobHandedOverCountsAsTaken()
{
    test::PrivatePrintService service;
    QVERIFY(service.listening());
    service.addPrinter(QStringLiteral("office"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(QStringLiteral("office"));
    QCOMPARE(printer.outputFormat(), QPrinter::NativeFormat);
    const auto printOnePage = [&printer] {
        QPainter page;
        return page.begin(&printer) && page.end();
    };

    QVERIFY(PrintService::handOver(printOnePage).taken);
    QCOMPARE(service.documents().size(), 1);

    const PrintHandOver nothingHandedOver = PrintService::handOver([] { return true; });
    QVERIFY(!nothingHandedOver.taken);
    QCOMPARE(service.documents().size(), 1);
}

QTEST_MAIN(TestPrintHandOver)
#include "tst_printhandover.moc"
