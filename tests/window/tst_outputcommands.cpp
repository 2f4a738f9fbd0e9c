// The output commands as the document window's menu reaches them.
#include "commands/HMenuBar.h"
#include "diagram/PictureView.h"
#include "window/LopTextFonster.h"
#include "document/AnalysisDocument.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "ScriptedPlatform.h"
#include "window/HandelseFonster.h"
#include "window/HandelseFonsterCommands.h"

#include "CommandWindow.h"
#include "ModelBuilders.h"
#include "OutputTestSupport.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDomDocument>
#include <QFile>
#include <QFontDatabase>
#include <QImageReader>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace orlev;

namespace {

// A word of a PDF's text layer and where it stands (points from the page's
// top-left corner), as pdftotext reads them.
struct PrintedWord {
    QString text;
    double left = 0;
    double right = 0;
};

// The text layer of the PDF at `path`, page after page; empty when it could
// not be read.
QString pdfText(const QString& path)
{
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                               QStringLiteral("-")});
    reader.waitForFinished();
    return QString::fromUtf8(reader.readAllStandardOutput());
}

QList<PrintedWord> pdfWords(const QString& path)
{
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    reader.waitForFinished();
    const QString page = QString::fromUtf8(reader.readAllStandardOutput());
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([-\\d.]+)\" yMin=\"[-\\d.]+\" xMax=\"([-\\d.]+)\" yMax=\"[-\\d.]+\">([^<]*)</word>"));
    QList<PrintedWord> words;
    for (auto match = word.globalMatch(page); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        words.append({found.captured(3), found.captured(1).toDouble(), found.captured(2).toDouble()});
    }
    return words;
}

// The pixels of `picture` in the colour emoji's yellows and greens, which
// nothing else of a plain analysis is drawn in: black text and frames, a
// white fill, the page grid's blue.
int emojiPixels(const QImage& picture)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor colour = picture.pixelColor(x, y);
            if (colour.green() - colour.blue() > 80)
                ++count;
        }
    }
    return count;
}

// The page setup as a saved file of the window's document holds it.
QString savedPageSetup(const HandelseFonster& window)
{
    QDomDocument saved;
    if (!saved.setContent(orlev::test::documentText(window)))
        return QStringLiteral("(not read back)");
    return saved.elementsByTagName(QStringLiteral("utskriftsInstallning")).item(0).toElement().text();
}

// The title of the event in the report tests: letters that code page 1252
// holds (among them the euro sign, in the range where it differs from
// Latin-1), an emoji beyond the Basic Multilingual Plane, and an arrow it
// does not hold.
QString reportTitle()
{
    return QString::fromUtf8("\u00e5sa \u00f6berg \u00e9 \u20ac \U0001F600 \u2192");
}

} // namespace

class TestOutputCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void menuCommandsReachTheOutput();
    void partsAreProposedWhereTheLastPartWent();
    void printedTextKeepsEveryLetter_data();
    void printedTextKeepsEveryLetter();
    void printedLinesStayInTheirBoxes();
    void aPrintThatIsNotWrittenKeepsThePageSetup_data();
    void aPrintThatIsNotWrittenKeepsThePageSetup();
    void colourEmojiOutlastAPrint_data();
    void colourEmojiOutlastAPrint();
    void savedReportStandsInForEachCharacter_data();
    void savedReportStandsInForEachCharacter();
    void aReaderWithoutUnicodeShowsTheLetters();

private:
    // Makes the report of an analysis of one event titled `title` through
    // Create Text Document and saves it through the report window's Save;
    // gives the bytes of the saved file.
    QByteArray savedReportOf(const QString& title);
    // Prints the window's analysis through Print… into a PDF of one page as
    // large as `page` (points, no margins) and gives its path.
    QString printToPdf(QSizeF page);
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
    window_ = new HandelseFonster(HandelseFonster::Chrome::MenusAndToolbar);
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

// Export Picture In Parts proposes each part under its own name in the
// folder the last part saved went to: a cancelled part or one that could
// not be written leaves the folder as it was.
void TestOutputCommands::partsAreProposedWhereTheLastPartWent()
{
    // The empty analysis, 72 by 32 units, on pages of 30 by 30: six parts.
    platform_->queuePageSetup(orlev::test::choosePage(QSizeF(30, 30)));
    QVERIFY(run("FilePageSetup"));
    const QDir documents(platform_->documentsFolder());
    const QDir first(dir_->filePath("first"));
    const QDir second(dir_->filePath("second"));
    QVERIFY(first.mkpath(".") && second.mkpath("."));
    platform_->queueSaveFile(first.filePath("one.png"));
    platform_->queueSaveFile(QString());
    platform_->queueSaveFile(second.filePath("three.png"));
    platform_->queueSaveFile(dir_->filePath("no such folder/four.png"));
    platform_->queueSaveFile(first.filePath("five.png"));
    platform_->queueSaveFile(first.filePath("six.png"));

    QVERIFY(run("FileExportBilddelar"));

    QCOMPARE(platform_->saveFileProposals,
             (QStringList{documents.filePath("Untitled_001.jpg"), first.filePath("Untitled_002.jpg"),
                          first.filePath("Untitled_003.jpg"), second.filePath("Untitled_004.jpg"),
                          second.filePath("Untitled_005.jpg"), first.filePath("Untitled_006.jpg")}));
    QCOMPARE(first.entryList(QDir::Files), (QStringList{"five.png", "one.png", "six.png"}));
    QCOMPARE(second.entryList(QDir::Files), QStringList{"three.png"});
    QCOMPARE(platform_->messages.size(), 1); // the part that could not be written
    QCOMPARE(platform_->beeps, 1);           // the cancelled one
}

void TestOutputCommands::aPrintThatIsNotWrittenKeepsThePageSetup_data()
{
    QTest::addColumn<QString>("destination"); // "@" stands for the test's folder
    QTest::addColumn<bool>("setUpFirst");     // Page Setup… before Print…, or none stored
    QTest::addColumn<bool>("printed");
    QTest::newRow("a device that is always full") << "/dev/full" << true << false;
    QTest::newRow("a folder that is a regular file") << "@/plain.txt/print.pdf" << true << false;
    QTest::newRow("full device, page setup asked for by Print") << "/dev/full" << false << false;
    QTest::newRow("a writable file") << "@/print.pdf" << true << true;
    QTest::newRow("a writable file, page setup asked for by Print") << "@/print.pdf" << false << true;
}

// Print… with other paper chosen in the print dialog: the paper becomes the
// page setup only when the print was written; otherwise the user hears why
// and the document is as it was before Print…, as a saved file shows.
void TestOutputCommands::aPrintThatIsNotWrittenKeepsThePageSetup()
{
    QFETCH(QString, destination);
    QFETCH(bool, setUpFirst);
    QFETCH(bool, printed);
    destination.replace(QLatin1Char('@'), dir_->path());
    QVERIFY(test::writeFileBytes(dir_->filePath("plain.txt"), "plain text"));
    platform_->queuePageSetup(orlev::test::choosePage(QSizeF(400, 300)));
    if (setUpFirst)
        QVERIFY(run("FilePageSetup"));
    const QString before = savedPageSetup(*window_);
    QCOMPARE(before, setUpFirst ? orlev::test::storedPage(QSizeF(400, 300)) : QStringLiteral("nil"));
    const QString titleBefore = window_->windowTitle();

    platform_->queuePrint([destination](QPrinter& printer) {
        return orlev::test::printToPdf(destination)(printer)
            && printer.setPageLayout(orlev::test::pageOf(QSizeF(200, 100)));
    });
    QVERIFY(run("FilePrint"));

    QCOMPARE(platform_->pageSetupDialogs, 1);
    QVERIFY(!window_->document().isChanged());
    QCOMPARE(window_->windowTitle(), titleBefore);
    if (printed) {
        QVERIFY2(platform_->messages.isEmpty(), qPrintable(platform_->messages.join("|")));
        QVERIFY(test::fileBytes(destination).startsWith("%PDF"));
        QCOMPARE(savedPageSetup(*window_), orlev::test::storedPage(QSizeF(200, 100)));
        return;
    }
    QCOMPARE(platform_->messages.size(), 1);
    const QStringList lines = platform_->messages.first().split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), QStringLiteral("The document could not be printed:"));
    QCOMPARE(lines.value(1), destination);
    QVERIFY2(!lines.value(2).isEmpty(), "the message says why");
    QCOMPARE(savedPageSetup(*window_), before);
    QVERIFY(QFileInfo(QStringLiteral("/dev/full")).exists() && !QFileInfo(QStringLiteral("/dev/full")).isFile());
}

QString TestOutputCommands::printToPdf(QSizeF page)
{
    const QString pdf = dir_->filePath(QStringLiteral("printed.pdf"));
    platform_->queuePageSetup(orlev::test::choosePage(page));
    platform_->queuePrint(orlev::test::printToPdf(pdf));
    if (!run("FilePrint"))
        return {};
    return pdf;
}

void TestOutputCommands::printedTextKeepsEveryLetter_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("ti") << "operation";
    QTest::newRow("ft") << "Night-shift operator";
    QTest::newRow("ti after s") << "sticks";
    QTest::newRow("ffi") << "difficult";
    QTest::newRow("ffl") << "waffle";
    QTest::newRow("fi and ft") << "fifty-fifty";
}

// Letters the font joins into one glyph (a ligature) come back from a
// printed PDF one by one, so the text can be searched and copied.
void TestOutputCommands::printedTextKeepsEveryLetter()
{
    QFETCH(QString, text);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    test::showAnalysis(*window_, [&text](AnalysisDocument& document) {
        document.AddHandelse(std::make_unique<Handelse>(QStringLiteral("Event"), nullptr), -1);
        Handelse& event = *document.Handelserna.front();
        event.beskrivning = text;
        test::addCause(event, text);
        document.RenumberAll();
    });
    const QString pdf = printToPdf(QSizeF(600, 400));
    QVERIFY(!pdf.isEmpty());
    const QString printed = pdfText(pdf);
    // The event's description and the cause's title.
    QVERIFY2(printed.count(text) == 2, qPrintable(printed));
}

// Letters drawn one by one can take a little more room than their
// ligature: a line the box was sized for still ends inside the box's text
// area on paper.
void TestOutputCommands::printedLinesStayInTheirBoxes()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    // A run without a break fills every line to its box's width; the boxes'
    // widths differ, so lines end at different letters.
    const QString run = QStringLiteral("shift").repeated(24);
    constexpr int kBoxes = 8;
    test::showAnalysis(*window_, [&run](AnalysisDocument& document) {
        for (int i = 0; i < kBoxes; ++i) {
            auto event = std::make_unique<Handelse>(QStringLiteral("Shifts"), nullptr);
            event->beskrivning = run;
            event->minMaxVidd = 100 + 7 * i;
            document.AddHandelse(std::move(event), -1);
        }
        document.RenumberAll();
    });
    const QString pdf = printToPdf(QSizeF(2000, 600));
    QVERIFY(!pdf.isEmpty());

    QStringList printedRuns(kBoxes);
    for (const PrintedWord& word : pdfWords(pdf)) {
        const auto& events = window_->document().Handelserna;
        const auto owner = std::find_if(events.cbegin(), events.cend(), [&word](const auto& event) {
            return word.left >= event->Xpos && word.left < event->Xpos + event->w;
        });
        QVERIFY2(owner != events.cend(), qPrintable(word.text));
        const Handelse& event = **owner;
        // The text area: the box less its margin on both sides.
        const double textLeft = event.Xpos + QUORObjekt::kTextMargin / 2.0;
        const double textRight = event.Xpos + event.w - QUORObjekt::kTextMargin / 2.0;
        QVERIFY2(word.left >= textLeft - 0.5 && word.right <= textRight + 0.5,
                 qPrintable(QStringLiteral("%1 from %2 to %3, the text area from %4 to %5")
                                .arg(word.text).arg(word.left).arg(word.right).arg(textLeft).arg(textRight)));
        if (word.text != QLatin1String("Shifts") && !word.text.endsWith(QLatin1Char(':')))
            printedRuns[owner - events.cbegin()] += word.text;
    }
    QCOMPARE(printedRuns, QStringList(kBoxes, run));
}

void TestOutputCommands::colourEmojiOutlastAPrint_data()
{
    QTest::addColumn<QString>("output");
    // Each row its own font size: the emoji are drawn there for the first
    // time, whatever the rows before drew.
    QTest::addColumn<int>("fontSize");
    QTest::newRow("the screen") << "screen" << 11;
    QTest::newRow("Export Picture") << "FileExporteraBild" << 13;
    QTest::newRow("Copy Window") << "EditKopieraFonsterBild" << 15;
    QTest::newRow("Copy, nothing selected") << "EditCopy" << 17;
}

// A title with colour emoji keeps them on the screen, in pictures and on the
// clipboard at a zoom first drawn after a print: the print draws the same
// emoji into its PDF, and that must not spoil how they are drawn later.
void TestOutputCommands::colourEmojiOutlastAPrint()
{
    QFETCH(QString, output);
    QFETCH(int, fontSize);
    if (!QFontDatabase::families().contains(QStringLiteral("Noto Color Emoji")))
        QSKIP("no colour emoji font (fonts-noto-color-emoji) is installed");
    test::showAnalysis(*window_, [fontSize](AnalysisDocument& document) {
        auto event = std::make_unique<Handelse>(QString::fromUtf8("Night \U0001F319 done \u2705"), nullptr);
        event->fontSize = fontSize;
        document.AddHandelse(std::move(event), -1);
        document.RenumberAll();
    });
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    const QString pdf = printToPdf(QSizeF(600, 400));
    QVERIFY(!pdf.isEmpty());
    QVERIFY(test::fileBytes(pdf).startsWith("%PDF"));
    // The print still holds the characters the emoji font gives the title.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QVERIFY2(pdfText(pdf).contains(QString::fromUtf8("\u2705")), qPrintable(pdfText(pdf)));
    QVERIFY(run("ViewZoomain"));

    QImage picture;
    if (output == QLatin1String("screen")) {
        picture = window_->huvudbilden()->grab().toImage();
    } else if (output == QLatin1String("FileExporteraBild")) {
        const QString path = dir_->filePath(QStringLiteral("whole.png"));
        platform_->queueSaveFile(path);
        QVERIFY(run("FileExporteraBild"));
        picture = QImage(path);
    } else {
        QVERIFY(run(qPrintable(output)));
        picture = platform_->clipboardPicture;
    }
    QVERIFY(!picture.isNull());
    // Both emoji, each covering at least a square a third of the font size
    // a side: every output here is drawn at zoom 1 or larger.
    const int least = 2 * fontSize * fontSize / 9;
    QVERIFY2(emojiPixels(picture) >= least,
             qPrintable(QStringLiteral("%1 emoji pixels, at least %2").arg(emojiPixels(picture)).arg(least)));
    QVERIFY2(platform_->messages.isEmpty(), qPrintable(platform_->messages.join("|")));
}

QByteArray TestOutputCommands::savedReportOf(const QString& title)
{
    test::showAnalysis(*window_, [&title](AnalysisDocument& document) {
        document.AddHandelse(std::make_unique<Handelse>(title, nullptr), -1);
        document.RenumberAll();
    });
    if (!run("FileExporteraText"))
        return {};
    LopTextFonster* report = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* candidate = qobject_cast<LopTextFonster*>(widget))
            report = candidate;
    }
    auto* menus = report ? qobject_cast<HMenuBar*>(report->menuWidget()) : nullptr;
    if (!menus)
        return {};
    const QString path = dir_->filePath(QStringLiteral("report.rtf"));
    platform_->queueSaveFile(path);
    if (!menus->dispatch(QStringLiteral("FileSave")))
        return {};
    return test::fileBytes(path);
}

void TestOutputCommands::savedReportStandsInForEachCharacter_data()
{
    QTest::addColumn<QByteArray>("written");
    // Each \u character is followed by one stand-in (\uc1) for readers that
    // do not know \u: its byte in code page 1252, or "?" where it has none.
    QTest::newRow("a with ring") << QByteArray("\\u229\\'e5sa ");
    QTest::newRow("o with diaeresis") << QByteArray("\\u246\\'f6berg ");
    QTest::newRow("e with acute") << QByteArray(" \\u233\\'e9 ");
    QTest::newRow("euro sign") << QByteArray(" \\u8364\\'80 ");
    QTest::newRow("emoji, a surrogate pair") << QByteArray(" \\u-10179?\\u-8704? ");
    QTest::newRow("arrow") << QByteArray(" \\u8594?");
}

// The report's RTF file declares code page 1252 and one stand-in after each
// \u character, and writes each character as its stand-in says.
void TestOutputCommands::savedReportStandsInForEachCharacter()
{
    QFETCH(QByteArray, written);
    const QByteArray rtf = savedReportOf(reportTitle());
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n"));
    QVERIFY2(rtf.contains(written), rtf.constData());
    QVERIFY2(platform_->messages.isEmpty(), qPrintable(platform_->messages.join("|")));
}

// A reader that does not know \u (unrtf's plain text) shows the letters the
// code page holds, and "?" for the arrow it does not. Its text comes out in
// Latin-1.
void TestOutputCommands::aReaderWithoutUnicodeShowsTheLetters()
{
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty())
        QSKIP("unrtf is not installed");
    QVERIFY(!savedReportOf(reportTitle()).isEmpty());
    QProcess reader;
    reader.start(unrtf, {QStringLiteral("--text"), dir_->filePath(QStringLiteral("report.rtf"))});
    QVERIFY(reader.waitForFinished());
    const QString text = QString::fromLatin1(reader.readAllStandardOutput());
    QVERIFY2(text.contains(QString::fromUtf8("Event1: \u00e5sa \u00f6berg \u00e9 ")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral(" ?\n")) || text.endsWith(QStringLiteral(" ?")), qPrintable(text));
}

QTEST_MAIN(TestOutputCommands)
#include "tst_outputcommands.moc"
