// The output commands as the document window's menu reaches them.
#include "commands/HMenuBar.h"
#include "window/LopTextFonster.h"
#include "document/AnalysisDocument.h"
#include "model/Handelse.h"
#include "ScriptedPlatform.h"
#include "window/HandelseFonster.h"
#include "window/HandelseFonsterCommands.h"

#include "OutputTestSupport.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QPointer>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace orlev;

class TestOutputCommands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { HandelseFonster::setDecorator(&installWindowCommands); }
    void init();
    void cleanup();
    void menuCommandsReachTheOutput();

private:
    bool run(const char* command) { return windowMenus(*window_)->dispatch(QString::fromLatin1(command)); }

    std::unique_ptr<ScriptedPlatform> platform_;
    std::unique_ptr<QTemporaryDir> dir_;
    QPointer<HandelseFonster> window_;
};

void TestOutputCommands::init()
{
    platform_ = std::make_unique<ScriptedPlatform>();
    platform_->installAsCurrent();
    dir_ = std::make_unique<QTemporaryDir>();
    window_ = new HandelseFonster;
    window_->resize(640, 480);
    window_->show();
}

void TestOutputCommands::cleanup()
{
    QList<QPointer<LopTextFonster>> reports;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* report = qobject_cast<LopTextFonster*>(widget))
            reports.append(report);
    }
    qDeleteAll(reports);
    delete window_;
    platform_.reset();
    dir_.reset();
}

void TestOutputCommands::menuCommandsReachTheOutput()
{
    AnalysisDocument& document = window_->document();

    // Export Picture…
    const QString picture = dir_->filePath("whole.jpg");
    platform_->queueSaveFile(picture);
    QVERIFY(run("FileExporteraBild"));
    QCOMPARE(QFileInfo(platform_->saveFileProposals.last()).fileName(), QStringLiteral("Untitled.jpg"));
    QCOMPARE(QImageReader(picture).size(), QSize(216, 96));

    // Copy Window
    QVERIFY(run("EditKopieraFonsterBild"));
    QCOMPARE(platform_->clipboardPicture.size(), window_->huvudbilden()->size());

    // Page Setup…, then Export Picture In Parts… and Print… on the stored page.
    platform_->queuePageSetup(orlev::test::choosePage(QSizeF(400, 300)));
    QVERIFY(run("FilePageSetup"));
    QCOMPARE(document.DokumentParametrar.utskriftsInstallning(), orlev::test::storedPage(QSizeF(400, 300)));
    platform_->queueSaveFile(dir_->filePath("part.jpg"));
    QVERIFY(run("FileExportBilddelar"));
    QCOMPARE(QFileInfo(platform_->saveFileProposals.last()).fileName(), QStringLiteral("Untitled_001.jpg"));
    QCOMPARE(QImageReader(dir_->filePath("part.jpg")).size(), QSize(2000, 1500));

    const QString pdf = dir_->filePath("print.pdf");
    platform_->queuePrint(orlev::test::printToPdf(pdf));
    QVERIFY(run("FilePrint"));
    QCOMPARE(platform_->pageSetupDialogs, 1);
    QVERIFY(QFile(pdf).size() > 0);

    // Other paper chosen in the print dialog: Export Picture In Parts follows it.
    platform_->queuePrint([pdf](QPrinter& printer) {
        return orlev::test::printToPdf(pdf)(printer)
            && printer.setPageLayout(orlev::test::pageOf(QSizeF(200, 100)));
    });
    QVERIFY(run("FilePrint"));
    QCOMPARE(document.DokumentParametrar.utskriftsInstallning(), orlev::test::storedPage(QSizeF(200, 100)));
    platform_->queueSaveFile(dir_->filePath("smaller part.jpg"));
    QVERIFY(run("FileExportBilddelar"));
    QCOMPARE(QImageReader(dir_->filePath("smaller part.jpg")).size(), QSize(1000, 500));
    QCOMPARE(platform_->pageSetupDialogs, 1);

    // Create Text Document: the document's report in a report window.
    document.AddHandelse(std::make_unique<Handelse>(QStringLiteral("Pump"), nullptr), -1);
    document.RenumberAll();
    QVERIFY(run("FileExporteraText"));
    LopTextFonster* report = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* candidate = qobject_cast<LopTextFonster*>(widget))
            report = candidate;
    }
    QVERIFY(report);
    QCOMPARE(report->windowTitle(), document.title);
    QCOMPARE(report->TextYta()->toPlainText(), QStringLiteral("Event1: Pump\n\n---\n\n"));

    QVERIFY2(platform_->messages.isEmpty(), qPrintable(platform_->messages.join("|")));
    QVERIFY(!document.isChanged());
}

QTEST_MAIN(TestOutputCommands)
#include "tst_outputcommands.moc"
