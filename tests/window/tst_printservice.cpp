// Print… to a printer of the system's print service, as the document
// window's menu reaches it: the print is done only when the service took the
// job. The service is one of the test's own, reached by the print service's
// library and Qt's print support as the system's would be.
#include "diagram/PageSetupText.h"
#include "document/AnalysisDocument.h"
#include "platform/QtPlatform.h"
#include "window/HandelseFonster.h"

#include "CommandWindow.h"
#include "OutputTestSupport.h"
#include "PrintDialogAnswer.h"
#include "PrivatePrintService.h"
#include "ScriptedPlatform.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace orlev;
using Answer = orlev::test::PrivatePrintService::Answer;

Q_DECLARE_METATYPE(Answer)

namespace {

// What happens to the print service while the print dialog is open.
enum class Meanwhile { Nothing, PrinterRemoved, ServiceStopped };

// The pages of `pdf`, each drawn small in shades of grey, in order; empty
// when they could not be drawn.
QList<QByteArray> pagePictures(const QByteArray& pdf)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("print.pdf"));
    if (!test::writeFileBytes(file, pdf))
        return {};
    QProcess drawing;
    drawing.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("24"), QStringLiteral("-gray"),
                                               file, folder.filePath(QStringLiteral("page"))});
    if (!drawing.waitForFinished(60000) || drawing.exitCode() != 0)
        return {};
    QList<QByteArray> pages;
    const QDir pictures(folder.path());
    for (const QString& name : pictures.entryList({QStringLiteral("page*.pgm")}, QDir::Files, QDir::Name)) {
        QFile picture(pictures.filePath(name));
        if (!picture.open(QIODevice::ReadOnly))
            return {};
        pages.append(picture.readAll());
    }
    return pages;
}

// What the user picks in the print dialog.
struct DialogChoice {
    QString printer;
    int copies = 1;
    QString pageSet; // the Page Set item
    int from = 0;    // the range "Pages from … to …"; 0 for all pages
    int to = 0;
};

// Picks the range `from`..`to` as a user does: the option first, then the
// numbers. False when the dialog offers no such range.
bool chooseRange(QPrintDialog& dialog, int from, int to)
{
    auto* range = dialog.findChild<QRadioButton*>(QStringLiteral("printRange"));
    auto* fromBox = dialog.findChild<QSpinBox*>(QStringLiteral("from"));
    auto* toBox = dialog.findChild<QSpinBox*>(QStringLiteral("to"));
    if (!range || !fromBox || !toBox)
        return false;
    range->setChecked(true);
    toBox->setValue(to);
    fromBox->setValue(from);
    return fromBox->value() == from && toBox->value() == to;
}

// The desktop's print dialog, as the program runs it, answered with
// `choice` and paper of `page` points.
bool answerPrintDialog(QPrinter& printer, const DialogChoice& choice, QSizeF page)
{
    test::PrintDialogAnswer answer([&](QPrintDialog& dialog) {
        auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
        auto* copiesBox = dialog.findChild<QSpinBox*>(QStringLiteral("copies"));
        auto* pageSets = dialog.findChild<QComboBox*>(QStringLiteral("pageSetCombo"));
        if (!printers || !copiesBox || !pageSets) {
            dialog.reject();
            return;
        }
        printers->setCurrentIndex(printers->findText(choice.printer));
        copiesBox->setValue(choice.copies);
        pageSets->setCurrentIndex(pageSets->findText(choice.pageSet));
        if (choice.from > 0 && !chooseRange(dialog, choice.from, choice.to)) {
            dialog.reject();
            return;
        }
        dialog.accept();
    });
    QtPlatform desktop;
    if (!desktop.runPrintDialog(nullptr, printer) || !answer.answered())
        return false;
    // The paper the user picks among the printer's properties (the printer's
    // own, without them).
    return printer.setPageLayout(test::pageOf(page));
}

// A shown document window with `count` numbered events, unchanged.
HandelseFonster* showNumberedEvents(int count)
{
    HandelseFonster* window = test::showCommandWindow();
    test::showAnalysis(*window, [count](AnalysisDocument& document) { test::addNumberedEvents(document, count); });
    return window;
}

} // namespace

Q_DECLARE_METATYPE(Meanwhile)

class TestPrintService : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aPrintIsDoneOnlyWhenTheServiceTookIt_data();
    void aPrintIsDoneOnlyWhenTheServiceTookIt();
    void thePagesPrintedAreThoseTheDialogNames_data();
    void thePagesPrintedAreThoseTheDialogNames();
    void aPageSetWithNoPageOfTheAnalysisIsSaid();
    void theJobBearsTheWindowsTitle_data();
    void theJobBearsTheWindowsTitle();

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
    // The print service's library cancels a job whose document the service
    // took only in part: a success in name is no print.
    QTest::newRow("document taken with something ignored or substituted")
        << Answer::SubstituteForDocument << Meanwhile::Nothing << notTaken;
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
    // A job made whose document the service did not take whole is
    // cancelled, so nothing of it waits in the queue.
    const bool jobMadeNotTaken = answer == Answer::RefuseDocument || answer == Answer::SubstituteForDocument;
    QCOMPARE(service.cancelledJobs(), jobMadeNotTaken ? 1 : 0);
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

void TestPrintService::thePagesPrintedAreThoseTheDialogNames_data()
{
    QTest::addColumn<QString>("pageSet"); // the print dialog's item
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("from"); // the dialog's range, which the print ignores; 0 for none
    QTest::addColumn<QList<int>>("pages"); // of the analysis, from 1, in the order printed

    QTest::newRow("odd pages, two copies") << "Odd Pages" << 2 << 0 << QList<int>{1, 1, 3, 3};
    QTest::newRow("even pages, two copies") << "Even Pages" << 2 << 0 << QList<int>{2, 2};
    QTest::newRow("odd pages, one copy") << "Odd Pages" << 1 << 0 << QList<int>{1, 3};
    QTest::newRow("all pages, two copies") << "All Pages" << 2 << 0 << QList<int>{1, 1, 2, 2, 3, 3};
    // The dialog stores the opposite set where its range starts on an even
    // page; the user still chose the analysis's own odd or even pages.
    QTest::newRow("odd pages, range from page 2") << "Odd Pages" << 1 << 2 << QList<int>{1, 3};
    QTest::newRow("even pages, range from page 2") << "Even Pages" << 1 << 2 << QList<int>{2};
    QTest::newRow("odd pages, two copies, range from page 2") << "Odd Pages" << 2 << 2 << QList<int>{1, 1, 3, 3};
    QTest::newRow("even pages, range from page 3") << "Even Pages" << 1 << 3 << QList<int>{2};
    QTest::newRow("all pages, range from page 2") << "All Pages" << 1 << 2 << QList<int>{1, 2, 3};
}

// An analysis three pages wide, printed through the desktop's print dialog
// to a printer of the print service: the pages that come out are the ones
// the dialog's Page Set names, each as often as the copies asked for, and
// the job bears the document's name in the queue.
void TestPrintService::thePagesPrintedAreThoseTheDialogNames()
{
    QFETCH(QString, pageSet);
    QFETCH(int, copies);
    QFETCH(int, from);
    QFETCH(QList<int>, pages);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    test::PrivatePrintService service;
    QVERIFY(service.listening());
    const QString office = QStringLiteral("office");
    service.addPrinter(office);
    window_ = showNumberedEvents(6);
    AnalysisDocument& document = window_->document();
    document.title = QStringLiteral("Pump failure");
    const int width = document.ytterstaPunkten[0];
    const int height = document.ytterstaPunkten[1];
    QVERIFY(width > 30 && height > 0);
    // Three pages across, one down.
    const QSizeF page(width / 3 + 1, height + 1);

    // Every page once, as a sample of what each page looks like.
    platform_->queuePageSetup(test::choosePage(page));
    platform_->queuePrint([&](QPrinter& printer) {
        return answerPrintDialog(printer, {office, 1, QStringLiteral("All Pages")}, page);
    });
    QVERIFY(test::triggerCommand(*window_, "FilePrint"));
    platform_->queuePrint([&](QPrinter& printer) {
        return answerPrintDialog(printer, {office, copies, pageSet, from, 3}, page);
    });
    QVERIFY(test::triggerCommand(*window_, "FilePrint"));

    QVERIFY2(platform_->messages.isEmpty(), qPrintable(platform_->messages.join("|")));
    const QList<QByteArray> documents = service.documents();
    QCOMPARE(documents.size(), 2);
    const QList<QByteArray> eachPage = pagePictures(documents.at(0));
    QCOMPARE(eachPage.size(), 3);
    QVERIFY(eachPage.at(0) != eachPage.at(1) && eachPage.at(1) != eachPage.at(2) && eachPage.at(0) != eachPage.at(2));
    QList<int> printed;
    for (const QByteArray& page : pagePictures(documents.at(1)))
        printed.append(int(eachPage.indexOf(page)) + 1);
    QCOMPARE(printed, pages);

    // The service is not asked to pick pages again, nor to multiply them.
    const QMap<QByteArray, QByteArray> job = service.jobAttributes().value(1);
    QCOMPARE(job.value("job-name"), QByteArray("Pump failure"));
    QCOMPARE(job.value("page-set", "all"), QByteArray("all"));
    const QByteArray copiesAsked = job.value("copies");
    QVERIFY(copiesAsked.isEmpty() || qFromBigEndian<qint32>(copiesAsked.constData()) == 1);
}

// Even Pages of an analysis of one page: nothing is handed over, the user
// hears why, and the print counts as none (the paper chosen in the dialog
// does not become the page setup).
void TestPrintService::aPageSetWithNoPageOfTheAnalysisIsSaid()
{
    test::PrivatePrintService service;
    QVERIFY(service.listening());
    const QString office = QStringLiteral("office");
    service.addPrinter(office);
    window_ = showNumberedEvents(2);
    const AnalysisDocument& document = window_->document();
    const QSizeF page(document.ytterstaPunkten[0] + 10, document.ytterstaPunkten[1] + 10);
    platform_->queuePageSetup(test::choosePage(page));
    QVERIFY(test::triggerCommand(*window_, "FilePageSetup"));
    const QString before = document.DokumentParametrar.utskriftsInstallning();

    platform_->queuePrint([&](QPrinter& printer) {
        return answerPrintDialog(printer, {office, 1, QStringLiteral("Even Pages")}, page * 2);
    });
    QVERIFY(test::triggerCommand(*window_, "FilePrint"));

    QCOMPARE(platform_->printDialogs, 1);
    QCOMPARE(platform_->messages.size(), 1);
    QCOMPARE(platform_->messages.first().split(QLatin1Char('\n')),
             (QStringList{QStringLiteral("The document could not be printed:"), office,
                          QStringLiteral("There is no page to print: the Page Set chosen names none of the "
                                         "analysis's pages.")}));
    QVERIFY(service.documents().isEmpty());
    QCOMPARE(document.DokumentParametrar.utskriftsInstallning(), before);
    QVERIFY(!document.isChanged());
}

void TestPrintService::theJobBearsTheWindowsTitle_data()
{
    QTest::addColumn<QString>("fileName"); // the document's, without ".quoh"
    QTest::addColumn<QByteArray>("jobName");

    QTest::newRow("plain") << QStringLiteral("Pump failure") << QByteArray("Pump failure");
    // A print service refuses a job's name with a control character in it.
    QTest::newRow("line break") << QStringLiteral("Pump\nfailure") << QByteArray("Pump failure");
    QTest::newRow("tab, carriage return, escape")
        << QStringLiteral("Pump\tfailure\r\x1b[1m") << QByteArray("Pump failure  [1m");
    QTest::newRow("delete and a control of the upper half")
        << (QStringLiteral("Pump\x7f") + QChar(0x85) + QStringLiteral("failure")) << QByteArray("Pump  failure");
    QTest::newRow("line separator, and letters kept")
        << (QStringLiteral("Pump") + QChar(0x2028) + QStringLiteral("fel åäö"))
        << QByteArray("Pump fel \xc3\xa5\xc3\xa4\xc3\xb6");
}

// A document saved under a name with a control character in it is printed
// to a printer of the service: the job bears the window's title with each
// control character as a space.
void TestPrintService::theJobBearsTheWindowsTitle()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, jobName);
    test::PrivatePrintService service;
    QVERIFY(service.listening());
    service.addPrinter(QStringLiteral("office"));
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    window_ = test::showCommandWindow();
    platform_->queueSaveFile(folder.filePath(fileName + QStringLiteral(".quoh")));
    QVERIFY(test::triggerCommand(*window_, "FileSaveAs"));
    QCOMPARE(window_->windowTitle(), fileName + QStringLiteral("[*]"));

    platform_->queuePageSetup(test::choosePage(QSizeF(400, 300)));
    platform_->queuePrint([](QPrinter& printer) {
        printer.setPrinterName(QStringLiteral("office"));
        return printer.outputFormat() == QPrinter::NativeFormat;
    });
    QVERIFY(test::triggerCommand(*window_, "FilePrint"));

    QVERIFY2(platform_->messages.isEmpty(), qPrintable(platform_->messages.join("|")));
    QCOMPARE(service.documents().size(), 1);
    QCOMPARE(service.jobAttributes().value(0).value("job-name"), jobName);
}

QTEST_MAIN(TestPrintService)
#include "tst_printservice.moc"
