/*
 * Exercises picture export of an analysis: one whole picture, a series of page-sized parts, and a
 * copy of the visible window to the clipboard. A scripted platform, installed anew for each test,
 * answers save and page-setup dialogs from queues and records file proposals, messages, beeps and
 * the clipboard. A recording painter, given an extent, records each drawing's origin, scale,
 * surface and flags and can throw before a drawing. The whole picture is the extent plus a margin
 * of 12 on each axis, multiplied by the scale exportScale picks so that each side stays at most
 * 32767 pixels; parts cut the same padded area into printable pages, row by row.
 */
#include "diagram/PageSetupText.h"
#include "Selecting.h"
#include "diagram/PictureExport.h"
#include "document/AnalysisDocument.h"
#include "model/Handelse.h"
#include "ScriptedPlatform.h"

#include "OutputTestSupport.h"

#include <QImageReader>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include <new>

using namespace orlev;
using orlev::test::RecordingPainter;
using orlev::test::choosePage;
using orlev::test::storedPage;

namespace {

// Adds an event to `document` and selects it.
void selectNewEvent(AnalysisDocument& document)
{
    auto event = std::make_unique<Handelse>("Pump", nullptr);
    Handelse* pump = event.get();
    // Position -1 adds the event after any already in the document.
    document.AddHandelse(std::move(event), -1);
    test::selectIn(document, pump);
}

} // namespace

class TestPictureExport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void scaleIsTheHighestThatFits_data();
    void scaleIsTheHighestThatFits();
    void wholePictureOfANewDocument_data();
    void wholePictureOfANewDocument();
    void realPictureOfANewDocumentIsBackground();
    void chosenExtensionDecidesTheFormat_data();
    void chosenExtensionDecidesTheFormat();
    void wholePictureShowsGridAndSelectionAsOnScreen();
    void tooBigAtEveryScaleIsReported();
    void cancelledSaveBeepsAndWritesNothing();
    void failedWriteIsReported();
    void outOfMemoryNamesThePictureAttempted();

    void partsAreNumberedRowByRow();
    void partColumns_data();
    void partColumns();
    void partNumbersKeepAllDigits();
    void cancelledPageSetupEndsTheExportInParts();
    void outOfMemoryStopsThePartsAndRestoresTheGrid();

    void copyWindowShowsWhatTheCanvasShows();

private:
    // Both are recreated by init for each test function, so queues, records and the directory
    // start empty every time.
    std::unique_ptr<ScriptedPlatform> platform_;
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestPictureExport::init()
{
    platform_ = std::make_unique<ScriptedPlatform>();
    // Installing it as current sends every dialog, message, beep and clipboard write of the export
    // to this platform.
    platform_->installAsCurrent();
    // A fresh directory per test keeps the file counts in the cancel and parts tests exact.
    dir_ = std::make_unique<QTemporaryDir>();
}

void TestPictureExport::cleanup()
{
    platform_.reset();
    dir_.reset();
}

void TestPictureExport::scaleIsTheHighestThatFits_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("scale");
    // A side times the scale may reach 32767 pixels at most: 10922 × 3 = 32766 fits, while 10923 ×
    // 3 = 32769 drops the scale to 2.
    QTest::newRow("10922 still 3") << 10922 << 96 << 3;
    QTest::newRow("10923 gives 2") << 10923 << 96 << 2;
    // The tighter side decides the one scale used for both sides.
    QTest::newRow("height forces 2 on both") << 72 << 10923 << 2;
    QTest::newRow("16383 still 2") << 16383 << 96 << 2;
    // 16384 × 2 = 32768 is one pixel over, so only scale 1 remains.
    QTest::newRow("16384 gives 1") << 16384 << 96 << 1;
    QTest::newRow("32767 still 1") << 32767 << 96 << 1;
    // Zero means no scale fits; the whole-picture export reports this instead of saving.
    QTest::newRow("32768 fits nowhere") << 32768 << 96 << 0;
    QTest::newRow("height 32768 fits nowhere") << 72 << 32768 << 0;
}

void TestPictureExport::scaleIsTheHighestThatFits()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, scale);
    QCOMPARE(PictureExport::exportScale(width, height), scale);
}

void TestPictureExport::wholePictureOfANewDocument_data()
{
    QTest::addColumn<bool>("asJpeg");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("jpeg") << true << "Untitled.jpg" << QByteArray("jpeg");
    QTest::newRow("png") << false << "Untitled.png" << QByteArray("png");
}

void TestPictureExport::wholePictureOfANewDocument()
{
    QFETCH(bool, asJpeg);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, format);
    AnalysisDocument document;
    document.DokumentParametrar.setBool(SettingKey::sparaSomJPG, asJpeg);
    RecordingPainter recorder; // the extent of an empty analysis: (60, 20)
    const QString path = dir_->filePath(fileName);
    // The queued path answers the save dialog; the proposed name is Untitled with the extension
    // the JPEG setting selects.
    platform_->queueSaveFile(path);

    PictureExport::exportWholePicture(nullptr, document, recorder.painter());

    QCOMPARE(platform_->saveFileProposals.size(), 1);
    QCOMPARE(QFileInfo(platform_->saveFileProposals.first()).fileName(), fileName);
    QCOMPARE(recorder.drawings.size(), 1);
    QCOMPARE(recorder.drawings.first().origin, QPoint(0, 0));
    // The extent of 60 × 20 plus the margin of 12 gives 72 × 32, which scale 3 turns into the 216
    // × 96 file checked below.
    QCOMPARE(recorder.drawings.first().scale, 3.0);
    QImageReader reader(path);
    QCOMPARE(reader.format(), format);
    QCOMPARE(reader.size(), QSize(216, 96));
    // A successful export shows no message and gives no beep.
    QVERIFY(platform_->messages.isEmpty());
    QCOMPARE(platform_->beeps, 0);
}

void TestPictureExport::realPictureOfANewDocumentIsBackground()
{
    AnalysisDocument document;
    const QString path = dir_->filePath("new.png");
    document.DokumentParametrar.setBool(SettingKey::sparaSomJPG, false);
    platform_->queueSaveFile(path);
    // Called without a painter, the export draws the document itself, and an empty analysis leaves
    // the picture white at its corners and middle.
    PictureExport::exportWholePicture(nullptr, document);
    QCOMPARE(QFileInfo(platform_->saveFileProposals.first()).fileName(), QStringLiteral("Untitled.png"));
    const QImage picture(path);
    QCOMPARE(picture.size(), QSize(216, 96));
    for (const QPoint p : {QPoint(0, 0), QPoint(215, 95), QPoint(100, 50)})
        QCOMPARE(picture.pixelColor(p), QColor(Qt::white));
}

void TestPictureExport::chosenExtensionDecidesTheFormat_data()
{
    QTest::addColumn<bool>("inParts");
    QTest::addColumn<bool>("asJpeg");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("format");
    // Each case runs for the whole picture and for the parts: the chosen extension wins regardless
    // of case, and only an unknown one falls back to the JPEG setting.
    for (const bool inParts : {false, true}) {
        const QByteArray kind = inParts ? "parts: " : "whole: ";
        QTest::newRow(kind + "png name, jpeg setting") << inParts << true << "a.png" << QByteArray("png");
        QTest::newRow(kind + "PNG name, jpeg setting") << inParts << true << "a.PNG" << QByteArray("png");
        QTest::newRow(kind + "jpg name, png setting") << inParts << false << "a.jpg" << QByteArray("jpeg");
        QTest::newRow(kind + "JPEG name, png setting") << inParts << false << "a.JPEG" << QByteArray("jpeg");
        QTest::newRow(kind + "other name, png setting") << inParts << false << "a.pic" << QByteArray("png");
        QTest::newRow(kind + "other name, jpeg setting") << inParts << true << "a.pic" << QByteArray("jpeg");
    }
}

void TestPictureExport::chosenExtensionDecidesTheFormat()
{
    QFETCH(bool, inParts);
    QFETCH(bool, asJpeg);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, format);
    AnalysisDocument document;
    document.DokumentParametrar.setBool(SettingKey::sparaSomJPG, asJpeg);
    // A stored 100 × 80 setup keeps exportInParts from opening the page-setup dialog, and the
    // empty analysis then fits one part.
    document.DokumentParametrar.setText(SettingKey::utskriftsInstallning, storedPage(QSizeF(100, 80)));
    RecordingPainter recorder; // one part: the empty analysis fits a page
    const QString path = dir_->filePath(fileName);
    platform_->queueSaveFile(path);

    if (inParts)
        PictureExport::exportInParts(nullptr, document, recorder.painter());
    else
        PictureExport::exportWholePicture(nullptr, document, recorder.painter());

    QCOMPARE(platform_->saveFileProposals.size(), 1);
    QImageReader reader(path);
    // Judges the file by its bytes rather than its name, so a .pic file shows which format was
    // actually written.
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), format);
    QVERIFY(platform_->messages.isEmpty());
}

void TestPictureExport::wholePictureShowsGridAndSelectionAsOnScreen()
{
    AnalysisDocument document;
    selectNewEvent(document);
    // With the print-area grid switched on, the whole picture shows the grid and the selection
    // mark as the canvas does.
    document.DokumentParametrar.setBool(SettingKey::visaUtskriftsYta, true);
    document.DokumentParametrar.setText(SettingKey::utskriftsInstallning, storedPage(QSizeF(100, 80)));
    RecordingPainter recorder;
    platform_->queueSaveFile(dir_->filePath("whole.jpg"));
    PictureExport::exportWholePicture(nullptr, document, recorder.painter());
    QCOMPARE(recorder.drawings.size(), 1);
    QVERIFY(recorder.drawings.first().gridShown);
    QVERIFY(recorder.drawings.first().selectionMarked);
    QVERIFY(QFile::exists(dir_->filePath("whole.jpg")));
}

void TestPictureExport::tooBigAtEveryScaleIsReported()
{
    AnalysisDocument document;
    RecordingPainter recorder;
    // 32756 + 12 = 32768 pixels is too wide even at scale 1, so the padded size appears in the
    // message and nothing is drawn or proposed.
    recorder.extent = QPoint(32756, 8);
    PictureExport::exportWholePicture(nullptr, document, recorder.painter());
    QCOMPARE(platform_->messages,
             QStringList{"The Picture is too big to be saved as one (1) fil.32768 * 20"});
    QVERIFY(platform_->saveFileProposals.isEmpty());
    QVERIFY(recorder.drawings.isEmpty());
}

void TestPictureExport::cancelledSaveBeepsAndWritesNothing()
{
    AnalysisDocument document;
    RecordingPainter recorder;
    // An empty answer is a cancelled save dialog: one beep, no message and no file.
    platform_->queueSaveFile(QString());
    PictureExport::exportWholePicture(nullptr, document, recorder.painter());
    QCOMPARE(platform_->beeps, 1);
    QVERIFY(platform_->messages.isEmpty());
    QVERIFY(QDir(dir_->path()).entryList(QDir::Files).isEmpty());
}

void TestPictureExport::failedWriteIsReported()
{
    AnalysisDocument document;
    RecordingPainter recorder;
    // The folder does not exist, so writing the picture must fail.
    const QString path = dir_->filePath("no/such/folder/picture.jpg");
    platform_->queueSaveFile(path);
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // SavePictureToFile takes its path from the queued save answer; when the write fails it
    // returns false and names the file in a single message.
    QVERIFY(!PictureExport::SavePictureToFile(nullptr, document, picture, "picture"));
    QCOMPARE(platform_->messages.size(), 1);
    QVERIFY(platform_->messages.first().startsWith("The file could not be written:"));
    QVERIFY(platform_->messages.first().contains("picture.jpg"));
}

void TestPictureExport::outOfMemoryNamesThePictureAttempted()
{
    AnalysisDocument document;
    RecordingPainter recorder;
    // A bad_alloc thrown before drawing reaches the export's memory report; no save is proposed
    // because the picture was never made.
    recorder.beforeDrawing = [](int) { throw std::bad_alloc(); };
    PictureExport::exportWholePicture(nullptr, document, recorder.painter());
    // The picture tried: 3 × (60 + 12) by 3 × (20 + 12) pixels, 4 bytes each.
    QCOMPARE(platform_->messages,
             QStringList{"I have lost my memory!\n\n" + QString::number(216.0 * 96 * 4 / 1024 / 1024) + " MB"});
    QVERIFY(platform_->saveFileProposals.isEmpty());
}

void TestPictureExport::partsAreNumberedRowByRow()
{
    AnalysisDocument document;
    document.DokumentParametrar.setBool(SettingKey::visaUtskriftsYta, true);
    RecordingPainter recorder;
    recorder.extent = QPoint(288, 148); // with the margin: 300 × 160, three by two pages
    // No setup is stored yet, so the dialog opens once and the chosen 100 × 80 page is stored in
    // the document.
    platform_->queuePageSetup(choosePage(QSizeF(100, 80)));
    for (int part = 1; part <= 6; ++part)
        platform_->queueSaveFile(part == 2 ? QString() : dir_->filePath(QStringLiteral("part%1.jpg").arg(part)));

    PictureExport::exportInParts(nullptr, document, recorder.painter());

    QCOMPARE(platform_->pageSetupDialogs, 1);
    QCOMPARE(document.DokumentParametrar.utskriftsInstallning(), storedPage(QSizeF(100, 80)));
    QStringList names;
    for (const QString& proposal : platform_->saveFileProposals)
        names.append(QFileInfo(proposal).fileName());
    QCOMPARE(names, (QStringList{"Untitled_001.jpg", "Untitled_002.jpg", "Untitled_003.jpg",
                                 "Untitled_004.jpg", "Untitled_005.jpg", "Untitled_006.jpg"}));
    // Origins step by the page size along each row before the next row starts: 300 ÷ 100 gives
    // three columns and 160 ÷ 80 two rows.
    QCOMPARE(recorder.origins(), (QList<QPoint>{{0, 0}, {100, 0}, {200, 0}, {0, 80}, {100, 80}, {200, 80}}));
    for (const auto& drawing : recorder.drawings) {
        // Each part is drawn at scale 5, so a 100 × 80 page becomes 500 × 400 pixels, and always
        // without the grid.
        QCOMPARE(drawing.scale, 5.0);
        QCOMPARE(drawing.surface, QSize(500, 400));
        QVERIFY(!drawing.gridShown);
    }
    // Cancel skipped only part 2.
    QCOMPARE(platform_->beeps, 1);
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files).size(), 5);
    QCOMPARE(QImageReader(dir_->filePath("part6.jpg")).size(), QSize(500, 400));
    // The grid flag is on again afterwards, and storing the setup during the export leaves the
    // document unchanged.
    QVERIFY(document.DokumentParametrar.visaUtskriftsYta());
    QVERIFY(!document.isChanged());
}

void TestPictureExport::partColumns_data()
{
    QTest::addColumn<int>("extentX");
    QTest::addColumn<int>("columns");
    QTest::newRow("one page") << 50 << 1;
    // Columns are the padded width over the page width, rounded up: 50 + 12 = 62 needs 1, 188 + 12
    // = 200 exactly 2, 189 + 12 = 201 needs 3; the height 20 + 12 = 32 stays one row.
    QTest::newRow("exactly two pages") << 188 << 2;
    QTest::newRow("one unit more") << 189 << 3;
}

void TestPictureExport::partColumns()
{
    QFETCH(int, extentX);
    QFETCH(int, columns);
    AnalysisDocument document;
    document.DokumentParametrar.setText(SettingKey::utskriftsInstallning, storedPage(QSizeF(100, 80)));
    RecordingPainter recorder;
    recorder.extent = QPoint(extentX, 20);
    PictureExport::exportInParts(nullptr, document, recorder.painter());
    // The stored setup is used as it is, so no dialog opens, and each column gives one drawing and
    // one save proposal.
    QCOMPARE(platform_->pageSetupDialogs, 0);
    QCOMPARE(recorder.drawings.size(), columns);
    QCOMPARE(platform_->saveFileProposals.size(), columns);
}

void TestPictureExport::partNumbersKeepAllDigits()
{
    // Part numbers are padded with zeros to three digits; 1000 keeps all four.
    QCOMPARE(PictureExport::partName("Plant", 1), QStringLiteral("Plant_001"));
    QCOMPARE(PictureExport::partName("Plant", 42), QStringLiteral("Plant_042"));
    QCOMPARE(PictureExport::partName("Plant", 1000), QStringLiteral("Plant_1000"));
}

void TestPictureExport::cancelledPageSetupEndsTheExportInParts()
{
    AnalysisDocument document;
    document.DokumentParametrar.setBool(SettingKey::visaUtskriftsYta, true);
    RecordingPainter recorder;
    // Returning false is a cancelled page-setup dialog, which ends the export before any file is
    // proposed.
    platform_->queuePageSetup([](QPrinter&) { return false; });
    PictureExport::exportInParts(nullptr, document, recorder.painter());
    QCOMPARE(platform_->pageSetupDialogs, 1);
    QVERIFY(platform_->saveFileProposals.isEmpty());
    // Nothing is stored: the setup text stays "nil" and the grid flag is as it was.
    QCOMPARE(document.DokumentParametrar.utskriftsInstallning(), QStringLiteral("nil"));
    QVERIFY(document.DokumentParametrar.visaUtskriftsYta());
}

void TestPictureExport::outOfMemoryStopsThePartsAndRestoresTheGrid()
{
    AnalysisDocument document;
    document.DokumentParametrar.setBool(SettingKey::visaUtskriftsYta, true);
    document.DokumentParametrar.setText(SettingKey::utskriftsInstallning, storedPage(QSizeF(100, 80)));
    RecordingPainter recorder;
    // 288 + 12 = 300 gives three parts in one row; the throw at index 1 hits the second of them.
    recorder.extent = QPoint(288, 20);
    recorder.beforeDrawing = [](int index) {
        if (index == 1)
            throw std::bad_alloc();
    };
    platform_->queueSaveFile(dir_->filePath("first.png"));
    PictureExport::exportInParts(nullptr, document, recorder.painter());
    // The part tried: 500 × 400 pixels.
    QCOMPARE(platform_->messages,
             QStringList{"I have lost my memory!\n\n" + QString::number(500.0 * 400 * 4 / 1024 / 1024) + " MB"});
    // Only the first part was proposed and written before the memory failure ended the export.
    QCOMPARE(platform_->saveFileProposals.size(), 1);
    QVERIFY(QFile::exists(dir_->filePath("first.png")));
    QVERIFY(document.DokumentParametrar.visaUtskriftsYta());
}

void TestPictureExport::copyWindowShowsWhatTheCanvasShows()
{
    AnalysisDocument document;
    selectNewEvent(document);
    // The canvas scale that the copy must draw with.
    document.DokumentParametrar.setReal(SettingKey::bildSkala, 1.5625);
    RecordingPainter recorder;
    // The window size and origin passed here return as the clipboard picture's size and the
    // drawing's origin.
    PictureExport::copyWindow(document, QSize(50, 40), QPoint(7, 9), recorder.painter());
    QCOMPARE(platform_->clipboardPicture.size(), QSize(50, 40));
    QCOMPARE(platform_->clipboardPicture.pixelColor(0, 0), QColor(0x20, 0x40, 0x60));
    QCOMPARE(recorder.drawings.size(), 1);
    QCOMPARE(recorder.drawings.first().origin, QPoint(7, 9));
    QCOMPARE(recorder.drawings.first().scale, 1.5625);
    QVERIFY(recorder.drawings.first().selectionMarked);
    QCOMPARE(recorder.layouts, 1);
}

QTEST_MAIN(TestPictureExport)
#include "tst_pictureexport.moc"
