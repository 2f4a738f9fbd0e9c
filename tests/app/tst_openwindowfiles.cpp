// The file an open window shows as its document is written only by that
// window's own Save, and its autosave file only by autosaving. Save As,
// Save of an untitled document, the exports, a print to a PDF file and a
// report's Save aimed at either from elsewhere are refused with a message
// that says so, and nothing is written.
#include "document/AnalysisDocument.h"
#include "model/Handelse.h"
#include "storage/Autosave.h"
#include "storage/BackgroundWriter.h"
#include "strings/DynStrings.h"
#include "window/HandelseFonster.h"
#include "window/LopTextFonster.h"

#include "AppTestCase.h"
#include "CommandWindow.h"
#include "OtherNames.h"
#include "OutputTestSupport.h"
#include "QuestionAnswers.h"
#include "SampleAnalysis.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTextEdit>
#include <QtTest>

using namespace orlev;

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

class TestOpenWindowFiles : public test::AppTestCase {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { stopApp(); }

    void anotherWindowsFileIsNotWritten_data();
    void anotherWindowsFileIsNotWritten();
    void aFileNoWindowShowsIsWritten_data();
    void aFileNoWindowShowsIsWritten();
    void anotherWindowsAutosaveFileIsNotWritten_data();
    void anotherWindowsAutosaveFileIsNotWritten();
    void autosaveFileIsRefusedWithItsFolderOutOfReach_data();
    void autosaveFileIsRefusedWithItsFolderOutOfReach();

private:
    QString path(const QString& name) const { return QDir(folder_->path()).filePath(name); }
    // A window with a document saved as `name`: the sample analysis when
    // `withEvents`, else empty.
    HandelseFonster* savedWindow(const QString& name, bool withEvents);
    // Runs `route` from `window` with the save chooser answering `target`.
    void writeFrom(HandelseFonster& window, const QString& route, const QString& target);

    QPointer<HandelseFonster> complete_;
    QPointer<HandelseFonster> noEvents_;
};

void TestOpenWindowFiles::init()
{
    startApp();
    complete_ = savedWindow(QStringLiteral("complete.quoh"), true);
    noEvents_ = savedWindow(QStringLiteral("no-events.quoh"), false);
    QVERIFY(complete_ && noEvents_);
    // Work not yet saved in the window that aims at the other's file.
    noEvents_->document().Handelserna.push_back(std::make_unique<Handelse>(QStringLiteral("NoEvTitle")));
    noEvents_->session().apply(ChangeKind::Restructured, [] { return true; });
    QVERIFY(noEvents_->document().isChanged());
}

HandelseFonster* TestOpenWindowFiles::savedWindow(const QString& name, bool withEvents)
{
    HandelseFonster* window = app_->Event_NewDocument();
    if (withEvents)
        test::showAnalysis(*window, [](AnalysisDocument& d) { test::buildSampleAnalysis(d); });
    platform_->queueSaveFile(path(name));
    if (!test::triggerCommand(*window, "FileSaveAs") || window->document().dokumentfil != path(name))
        return nullptr;
    return window;
}

void TestOpenWindowFiles::writeFrom(HandelseFonster& window, const QString& route, const QString& target)
{
    if (route == QLatin1String("report")) {
        QVERIFY(test::triggerCommand(window, "FileExporteraText"));
        QPointer<LopTextFonster> report = LopTextFonster::openWindows().constLast();
        QVERIFY(report);
        platform_->queueSaveFile(target);
        QVERIFY(report->FileSave_Action());
        report->TextYta()->document()->setModified(false);
        report->close();
        return;
    }
    if (route == QLatin1String("FilePrint")) {
        platform_->queuePageSetup(test::choosePage(QSizeF(400, 300)));
        platform_->queuePrint(test::printToPdf(target));
    } else {
        platform_->queueSaveFile(target);
    }
    QVERIFY(test::triggerCommand(window, route.toLatin1().constData()));
}

void TestOpenWindowFiles::anotherWindowsFileIsNotWritten_data()
{
    QTest::addColumn<QString>("route");
    // The window that writes: "other" (with unsaved work), "untitled" (a
    // new window with no file yet), "own" (the window whose file it is).
    QTest::addColumn<QString>("writerKind");
    // The name the file is reached by: "its name", "a link" to it, "a hard
    // link" to it, "a second path" to its folder (a bind mount), "another
    // case" of its name, "its folder in another case", "its folder and name
    // in other cases" (in a folder that ignores case and numbers each
    // spelling apart), or "a link to it gone" (removed from under its
    // window: the link leads nowhere, yet a file written through it would be
    // the window's).
    QTest::addColumn<QString>("reachedBy");
    QTest::newRow("Save As") << "FileSaveAs" << "other" << "its name";
    QTest::newRow("Save As, a link to the file") << "FileSaveAs" << "other" << "a link";
    QTest::newRow("Save As, a hard link to the file") << "FileSaveAs" << "other" << "a hard link";
    QTest::newRow("Save As, a second path to the file") << "FileSaveAs" << "other" << "a second path";
    QTest::newRow("Save As, a link to the file gone") << "FileSaveAs" << "other" << "a link to it gone";
    QTest::newRow("Save As, another case of its name") << "FileSaveAs" << "other" << "another case";
    QTest::newRow("Save As, its folder in another case") << "FileSaveAs" << "other" << "its folder in another case";
    QTest::newRow("Save As, its folder and name in other cases")
        << "FileSaveAs" << "other" << "its folder and name in other cases";
    QTest::newRow("Save of an untitled document") << "FileSave" << "untitled" << "its name";
    QTest::newRow("Save of an untitled document, another case of its name")
        << "FileSave" << "untitled" << "another case";
    QTest::newRow("Save of an untitled document, its folder and name in other cases")
        << "FileSave" << "untitled" << "its folder and name in other cases";
    QTest::newRow("Export Table") << "FileExporteraTabell" << "other" << "its name";
    QTest::newRow("Export Table, a hard link to the file") << "FileExporteraTabell" << "other" << "a hard link";
    QTest::newRow("Export Table, its folder and name in other cases")
        << "FileExporteraTabell" << "other" << "its folder and name in other cases";
    QTest::newRow("Export Table over its own document") << "FileExporteraTabell" << "own" << "its name";
    QTest::newRow("Export Picture") << "FileExporteraBild" << "other" << "its name";
    QTest::newRow("Export Picture, a second path to the file") << "FileExporteraBild" << "other" << "a second path";
    QTest::newRow("Export Picture, another case of its name") << "FileExporteraBild" << "other" << "another case";
    QTest::newRow("Export Picture, its folder in another case")
        << "FileExporteraBild" << "other" << "its folder in another case";
    QTest::newRow("Print to a PDF file") << "FilePrint" << "other" << "its name";
    QTest::newRow("Print to a PDF file, another case of its name") << "FilePrint" << "other" << "another case";
    QTest::newRow("Print to a PDF file, its folder and name in other cases")
        << "FilePrint" << "other" << "its folder and name in other cases";
    QTest::newRow("the report's Save") << "report" << "other" << "its name";
    QTest::newRow("the report's Save, another case of its name") << "report" << "other" << "another case";
    QTest::newRow("the report's Save, its folder in another case")
        << "report" << "other" << "its folder in another case";
}

void TestOpenWindowFiles::anotherWindowsFileIsNotWritten()
{
    QFETCH(QString, route);
    QFETCH(QString, writerKind);
    QFETCH(QString, reachedBy);
    const QString completeFile = path(QStringLiteral("complete.quoh"));
    if (reachedBy == QLatin1String("a link to it gone")) {
        QVERIFY(QFile::remove(completeFile));
        reachedBy = QStringLiteral("a link");
    }
    const QByteArray onDisk = bytesOf(completeFile);
    test::OtherNameKeeper keeper;
    const QString target = test::nameFor(completeFile, reachedBy, QStringLiteral("other.quoh"), keeper);
    if (target.isEmpty())
        QSKIP("this name for the file cannot be made here");
    QPointer<HandelseFonster> writer = writerKind == QLatin1String("own") ? complete_.data() : noEvents_.data();
    if (writerKind == QLatin1String("untitled")) {
        writer = app_->Event_NewDocument();
        test::recordAChange(writer->document());
    }
    const QString writerText = test::documentText(*writer);
    const QString writerFile = writer->document().dokumentfil;
    const QString writerTitle = writer->windowTitle();

    writeFrom(*writer, route, target);

    QCOMPARE(platform_->messages.size(), 1);
    QVERIFY(platform_->messages.first().contains(QDir::toNativeSeparators(target)));
    QVERIFY(platform_->messages.first().endsWith(DynStrings::strErrorOpenDocumentFile()));
    // Nothing written, by either name; both windows hold what they held.
    QCOMPARE(bytesOf(completeFile), onDisk);
    if (keeper.caseSpelling) // a name only the identity look-up reaches
        QVERIFY(!QFileInfo::exists(target));
    else
        QCOMPARE(bytesOf(target), onDisk);
    QVERIFY(writer);
    QCOMPARE(test::documentText(*writer), writerText);
    QCOMPARE(writer->document().dokumentfil, writerFile);
    QCOMPARE(writer->windowTitle(), writerTitle);
    QCOMPARE(writer->document().isChanged(), writerKind != QLatin1String("own"));
    QVERIFY(!complete_->document().isChanged());
    // The window whose file it is saves it as before.
    complete_->session().apply(ChangeKind::Restructured, [this] {
        complete_->document().Handelserna.front()->namn = QStringLiteral("Changed here");
        return true;
    });
    QVERIFY(test::triggerCommand(*complete_, "FileSave"));
    QVERIFY(bytesOf(completeFile).contains("Changed here"));
    QVERIFY(!bytesOf(completeFile).contains("NoEvTitle"));
}

void TestOpenWindowFiles::aFileNoWindowShowsIsWritten_data()
{
    QTest::addColumn<QString>("route");
    // The file aimed at: "its own file", "a closed window's file", or "the
    // other case" of an open window's file name, a file of its own in a
    // folder that tells case apart (its listing holds both names).
    QTest::addColumn<QString>("aimedAt");
    QTest::newRow("Save As onto its own file") << "FileSaveAs" << "its own file";
    QTest::newRow("Save As, the other window closed") << "FileSaveAs" << "a closed window's file";
    QTest::newRow("Export Table, the other window closed") << "FileExporteraTabell" << "a closed window's file";
    QTest::newRow("Save As, a file named as the other window's in another case")
        << "FileSaveAs" << "the other case";
    QTest::newRow("Export Table, a file named as the other window's in another case")
        << "FileExporteraTabell" << "the other case";
}

void TestOpenWindowFiles::aFileNoWindowShowsIsWritten()
{
    QFETCH(QString, route);
    QFETCH(QString, aimedAt);
    QString target = path(QStringLiteral("no-events.quoh"));
    if (aimedAt == QLatin1String("a closed window's file")) {
        target = path(QStringLiteral("complete.quoh"));
        complete_->close();
        QVERIFY(!complete_ || !complete_->isVisible());
    } else if (aimedAt == QLatin1String("the other case")) {
        target = path(QStringLiteral("Complete.quoh"));
        QVERIFY(QFile::copy(path(QStringLiteral("complete.quoh")), target));
    }
    const QByteArray before = bytesOf(target);
    const QByteArray otherWindowsFile = bytesOf(path(QStringLiteral("complete.quoh")));
    writeFrom(*noEvents_, route, target);
    QCOMPARE(platform_->messages, QStringList());
    QVERIFY(bytesOf(target) != before);
    if (aimedAt == QLatin1String("the other case"))
        QCOMPARE(bytesOf(path(QStringLiteral("complete.quoh"))), otherWindowsFile);
    if (route == QLatin1String("FileSaveAs")) {
        QVERIFY(bytesOf(target).contains("NoEvTitle"));
        QCOMPARE(noEvents_->document().dokumentfil, target);
        QVERIFY(!noEvents_->document().isChanged());
    }
}

void TestOpenWindowFiles::anotherWindowsAutosaveFileIsNotWritten_data()
{
    QTest::addColumn<QString>("route");
    // The file aimed at: "autosave" (the window's autosave file), "link" or
    // "hard link" (a link or hard link to it under a plain name), "lock"
    // (the lock that guards it), or "capitals" or "lock in capitals" (either
    // name in capitals, which a folder that ignores case reaches them by,
    // each with an inode of its own where that folder is reached through FUSE).
    QTest::addColumn<QString>("target");
    QTest::newRow("Save As") << "FileSaveAs" << "autosave";
    QTest::newRow("Save As, a link to the file") << "FileSaveAs" << "link";
    QTest::newRow("Save As, a hard link to the file") << "FileSaveAs" << "hard link";
    QTest::newRow("Export Table") << "FileExporteraTabell" << "autosave";
    QTest::newRow("Export Table, a link to the file") << "FileExporteraTabell" << "link";
    QTest::newRow("Export Table, a hard link to the file") << "FileExporteraTabell" << "hard link";
    QTest::newRow("Export Table over its lock") << "FileExporteraTabell" << "lock";
    QTest::newRow("Save As, its name in capitals") << "FileSaveAs" << "capitals";
    QTest::newRow("Export Table over its lock, in capitals") << "FileExporteraTabell" << "lock in capitals";
    QTest::newRow("Export Picture") << "FileExporteraBild" << "autosave";
    QTest::newRow("Print to a PDF file") << "FilePrint" << "autosave";
    QTest::newRow("Print to a PDF file, a link to the file") << "FilePrint" << "link";
    QTest::newRow("the report's Save") << "report" << "autosave";
}

// The autosave file of a window with unsaved work is refused to every
// writer of another window, with the message Save As gives: the file stays
// byte for byte as autosaving wrote it, and a crash still brings that work
// back.
void TestOpenWindowFiles::anotherWindowsAutosaveFileIsNotWritten()
{
    QFETCH(QString, route);
    QFETCH(QString, target);
    AnalysisDocument& unsaved = noEvents_->document();
    Autosave::finishWrites(unsaved);
    const QString autosave = unsaved.autosparfil;
    QVERIFY(!autosave.isEmpty());
    const QString lock = Autosave::lockPathFor(autosave);
    const QByteArray autosaved = bytesOf(autosave);
    const QByteArray locked = bytesOf(lock);
    QVERIFY(autosaved.contains("NoEvTitle"));
    QString aimedAt = target.startsWith(QLatin1String("lock")) ? lock : autosave;
    if (target.endsWith(QLatin1String("capitals"))) {
        const QFileInfo named(aimedAt);
        aimedAt = named.dir().filePath(named.fileName().toUpper());
    } else if (target == QLatin1String("link")) {
        aimedAt = path(QStringLiteral("work.quoh"));
        QVERIFY(QFile::link(autosave, aimedAt));
    } else if (target == QLatin1String("hard link")) {
        aimedAt = path(QStringLiteral("work.quoh"));
        QVERIFY(test::hardLink(autosave, aimedAt));
    }

    writeFrom(*complete_, route, aimedAt);

    QCOMPARE(platform_->messages.size(), 1);
    QVERIFY2(platform_->messages.first().contains(QDir::toNativeSeparators(aimedAt)),
             qPrintable(platform_->messages.first()));
    QVERIFY(platform_->messages.first().endsWith(DynStrings::strErrorAutosaveName()));
    QCOMPARE(bytesOf(autosave), autosaved);
    QCOMPARE(bytesOf(lock), locked);
    QVERIFY(!complete_->document().isChanged());

    // A crash: the window goes without closing, its autosave file stays.
    BackgroundWriter::instance().finishAll();
    delete noEvents_.data();
    platform_->messages.clear();
    const QList<HandelseFonster*> recovered = app_->recoverAutosavedDocuments();
    QCOMPARE(recovered.size(), 1);
    QStringList titles;
    for (const auto& event : recovered.first()->document().Handelserna)
        titles << event->namn;
    QCOMPARE(titles, QStringList{QStringLiteral("NoEvTitle")});
}

void TestOpenWindowFiles::autosaveFileIsRefusedWithItsFolderOutOfReach_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("lock"); // the hard link is to the lock, else to the autosave file
    QTest::newRow("Save As, a hard link to the file") << "FileSaveAs" << false;
    QTest::newRow("Export Table, a hard link to its lock") << "FileExporteraTabell" << true;
}

// Whether a file is an open window's autosave file or its lock is told from
// what the program noted as it made them, not by looking in the Documents
// folder, which may be slow or have stopped answering: with that folder out
// of reach (another file system mounted over it), a hard link to either
// under a plain name elsewhere is still refused.
void TestOpenWindowFiles::autosaveFileIsRefusedWithItsFolderOutOfReach()
{
    QFETCH(QString, route);
    QFETCH(bool, lock);
    AnalysisDocument& unsaved = noEvents_->document();
    Autosave::finishWrites(unsaved);
    const QString autosave = unsaved.autosparfil;
    QVERIFY(!autosave.isEmpty());
    const QString reached = lock ? Autosave::lockPathFor(autosave) : autosave;
    const QByteArray before = bytesOf(reached);
    QTemporaryDir elsewhere;
    const QString aimedAt = QDir(elsewhere.path()).filePath(QStringLiteral("work.quoh"));
    QVERIFY(test::hardLink(reached, aimedAt));
    {
        const test::Mount outOfReach(test::MountSeenBy::ThisTest, QStringLiteral("tmpfs"),
                                     platform_->documentsFolder(), "tmpfs", 0);
        if (!outOfReach.active())
            QSKIP("no file system can be mounted here");
        QVERIFY(!QFile::exists(reached));
        writeFrom(*complete_, route, aimedAt);
    }
    QCOMPARE(platform_->messages.size(), 1);
    QVERIFY2(platform_->messages.first().contains(QDir::toNativeSeparators(aimedAt)),
             qPrintable(platform_->messages.first()));
    QVERIFY(platform_->messages.first().endsWith(DynStrings::strErrorAutosaveName()));
    QCOMPARE(bytesOf(reached), before);
    QCOMPARE(bytesOf(aimedAt), before);
}

QTEST_MAIN(TestOpenWindowFiles)
#include "tst_openwindowfiles.moc"
