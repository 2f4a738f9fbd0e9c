// Print… to a printer of the system's print service, as the document
// window's menu reaches it: the print is done only when the service took the
// job. The service is one of the test's own, reached by the print service's
// library and Qt's print support as the system's would be.
#include "diagram/PageSetupText.h"
#include "document/AnalysisDocument.h"
#include "window/HandelseFonster.h"

#include "CommandWindow.h"
#include "OutputTestSupport.h"
#include "PrivatePrintService.h"
#include "ScriptedPlatform.h"

#include <QPointer>
#include <QPrinter>
#include <QtTest>

using namespace orlev;
using Answer = orlev::test::PrivatePrintService::Answer;

Q_DECLARE_METATYPE(Answer)

namespace {

// What happens to the print service while the print dialog is open.
enum class Meanwhile { Nothing, PrinterRemoved, ServiceStopped };

} // namespace

Q_DECLARE_METATYPE(Meanwhile)

class TestPrintService : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aPrintIsDoneOnlyWhenTheServiceTookIt_data();
    void aPrintIsDoneOnlyWhenTheServiceTookIt();

private:
    std::unique_ptr<ScriptedPlatform> platform_;
    QPointer<HandelseFonster> window_;
};

void TestPrintService::init()
{
    platform_ = std::make_unique<ScriptedPlatform>();
    platform_->installAsCurrent();
}

void TestPrintService::cleanup()
{
    test::discardWindow(window_);
    platform_.reset();
}

void TestPrintService::aPrintIsDoneOnlyWhenTheServiceTookIt_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<Meanwhile>("meanwhile");
    QTest::addColumn<QString>("reason"); // the message's last line; empty when taken

    const QString notTaken = QStringLiteral("The print service did not take the job.");
    QTest::newRow("taken") << Answer::Take << Meanwhile::Nothing << QString();
    QTest::newRow("queue refusing jobs")
        << Answer::RefuseJobs << Meanwhile::Nothing
        << QStringLiteral("Destination \"office\" is not accepting jobs.");
    QTest::newRow("document refused after the job was made")
        << Answer::RefuseDocument << Meanwhile::Nothing << QStringLiteral("Unsupported document-format.");
    QTest::newRow("queue removed while the print dialog is open")
        << Answer::Take << Meanwhile::PrinterRemoved << notTaken;
    QTest::newRow("print service stopped while the print dialog is open")
        << Answer::Take << Meanwhile::ServiceStopped << notTaken;
}

// Other paper is chosen in the print dialog: it becomes the page setup only
// when the service took the job; otherwise the user hears why, and the
// document is as it was before Print….
void TestPrintService::aPrintIsDoneOnlyWhenTheServiceTookIt()
{
    QFETCH(Answer, answer);
    QFETCH(Meanwhile, meanwhile);
    QFETCH(QString, reason);
    test::PrivatePrintService service;
    QVERIFY(service.listening());
    service.addPrinter(QStringLiteral("office"), answer);
    window_ = test::showCommandWindow();
    platform_->queuePageSetup(test::choosePage(QSizeF(400, 300)));
    QVERIFY(test::triggerCommand(*window_, "FilePageSetup"));
    const AnalysisDocument& document = window_->document();
    const QString before = document.DokumentParametrar.utskriftsInstallning();
    QCOMPARE(PageSetupText::printableSize(before), std::optional<QSize>(QSize(400, 300)));
    const QString titleBefore = window_->windowTitle();

    bool printerOfTheService = false;
    platform_->queuePrint([&](QPrinter& printer) {
        printer.setPrinterName(QStringLiteral("office"));
        printerOfTheService = printer.outputFormat() == QPrinter::NativeFormat;
        printer.setPageLayout(test::pageOf(QSizeF(200, 100)));
        if (meanwhile == Meanwhile::PrinterRemoved)
            service.removePrinter(QStringLiteral("office"));
        else if (meanwhile == Meanwhile::ServiceStopped)
            service.stop();
        return true;
    });
    QVERIFY(test::triggerCommand(*window_, "FilePrint"));

    QVERIFY(printerOfTheService);
    QVERIFY(!document.isChanged());
    QCOMPARE(window_->windowTitle(), titleBefore);
    const QString after = document.DokumentParametrar.utskriftsInstallning();
    if (reason.isEmpty()) {
        QVERIFY2(platform_->messages.isEmpty(), qPrintable(platform_->messages.join("|")));
        QCOMPARE(service.documents().size(), 1);
        QVERIFY(service.documents().first().startsWith("%PDF"));
        QCOMPARE(PageSetupText::printableSize(after), std::optional<QSize>(QSize(200, 100)));
        return;
    }
    QCOMPARE(platform_->messages.size(), 1);
    QCOMPARE(platform_->messages.first().split(QLatin1Char('\n')),
             (QStringList{QStringLiteral("The document could not be printed:"), QStringLiteral("office"), reason}));
    QCOMPARE(after, before);
    QVERIFY(service.documents().isEmpty());
}

QTEST_MAIN(TestPrintService)
#include "tst_printservice.moc"
