#include "core/ProgramVersion.h"
#include "Selecting.h"
#include "document/AnalysisDocument.h"
#include "model/Handelse.h"
#include "ScriptedPlatform.h"
#include "storage/Autosave.h"
#include "storage/BackgroundWriter.h"
#include "storage/DocumentFiles.h"
#include "storage/DocumentXml.h"
#include "storage/UndoHistory.h"

#include "FileSizeLimit.h"
#include "ReadOnlyFolder.h"
#include "SampleAnalysis.h"
#include "SpecialFiles.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <optional>

#include <unistd.h>

using namespace orlev;

Q_DECLARE_METATYPE(orlev::OpenOutcome)

class TestDocumentFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void openingAFile();
    void openingRenumbersAndDropsPageSetup();
    void openingAMissingFile();
    void openingWhatIsNoRegularFile_data();
    void openingWhatIsNoRegularFile();
    void openingARecoveredAutosave();
    void autosaveFollowsUnsavedWork_data();
    void autosaveFollowsUnsavedWork();
    void everyDamagedDocument_data();
    void everyDamagedDocument();
    void saveNewDocument();
    void saveCancelled();
    void saveWithDotInTitle();
    void saveTwiceGivesSameBytes();
    void failedWriteKeepsEverything_data();
    void failedWriteKeepsEverything();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void diskFullKeepsOldFile();
    void autosaveNamesAreRefused();

private:
    std::unique_ptr<ScriptedPlatform> platform_;
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestDocumentFiles::init()
{
    platform_ = std::make_unique<ScriptedPlatform>();
    platform_->installAsCurrent();
    dir_ = std::make_unique<QTemporaryDir>();
}

void TestDocumentFiles::openingAFile()
{
    AnalysisDocument sample;
    test::buildSampleAnalysis(sample);
    const QString path = dir_->filePath(QStringLiteral("Report.v2.quoh"));
    QVERIFY(test::writeFileBytes(path, documentXmlText(sample)));

    auto doc = test::newWindowDocument();
    int placed = 0;
    test::selectIn(*doc, nullptr);
    QCOMPARE(ReadFile(*doc, path, [&] { ++placed; }), OpenOutcome::Opened);
    QCOMPARE(placed, 1);
    QCOMPARE(doc->title, QStringLiteral("Report"));
    QCOMPARE(doc->dokumentfil, path);
    QVERIFY(!doc->isChanged());
    QCOMPARE(doc->undoStateCount(), 1);
    QCOMPARE(doc->undoPoint(), 0);
    QVERIFY(!doc->canUndo());
    QCOMPARE(doc->Handelserna.size(), size_t(3));
    QCOMPARE(doc->Handelserna[0]->child, doc->Handelserna[1].get());
    QCOMPARE(doc->undoState(0).toUtf8(), documentXmlText(*doc));
    // Nothing differs from the file: no autosave file, so a crash brings
    // back no copy of it.
    QVERIFY(doc->autosparfil.isEmpty());
    QVERIFY(QDir(platform_->documentsFolder()).isEmpty());
    QVERIFY(platform_->messages.isEmpty());
    // Save writes to the opened file at once, without a dialog.
    doc->Handelserna[0]->namn = QStringLiteral("changed");
    UndoSaveState(*doc);
    QVERIFY(mFileSave(*doc));
    QVERIFY(platform_->saveFileProposals.isEmpty());
    QCOMPARE(test::fileBytes(path), documentXmlText(*doc));
    QVERIFY(!doc->isChanged());
}

void TestDocumentFiles::openingRenumbersAndDropsPageSetup()
{
    AnalysisDocument sample;
    test::buildSampleAnalysis(sample);
    sample.DokumentParametrar.setText(SettingKey::utskriftsInstallning, QStringLiteral("setup"));
    QString text = QString::fromUtf8(documentXmlText(sample));
    text.replace(QStringLiteral("idnr=\"H1\""), QStringLiteral("idnr=\"H7\""));
    text.replace(QStringLiteral("idnr=\"H3\""), QStringLiteral("idnr=\"H1\""));
    const QString path = dir_->filePath(QStringLiteral("ids.quoh"));
    QVERIFY(test::writeFileBytes(path, text.toUtf8()));
    auto doc = test::newWindowDocument();
    QCOMPARE(ReadFile(*doc, path), OpenOutcome::Opened);
    QCOMPARE(doc->Handelserna[0]->IDNRStr, QStringLiteral("H1"));
    QCOMPARE(doc->Handelserna[2]->IDNRStr, QStringLiteral("H3"));
    QCOMPARE(doc->DokumentParametrar.utskriftsInstallning(), QStringLiteral("nil"));
}

void TestDocumentFiles::openingAMissingFile()
{
    auto doc = test::newWindowDocument();
    const QString before = doc->undoState(0);
    QCOMPARE(ReadFile(*doc, dir_->filePath(QStringLiteral("missing.quoh"))), OpenOutcome::FileError);
    QCOMPARE(platform_->messages.size(), 1);
    QVERIFY(platform_->messages.at(0).startsWith(QStringLiteral("The file could not be read:")));
    QVERIFY(doc->dokumentfil.isEmpty());
    QCOMPARE(doc->title, QStringLiteral("Untitled"));
    QCOMPARE(doc->undoState(0), before);
    // A folder is no document either.
    platform_->messages.clear();
    QCOMPARE(ReadFile(*doc, dir_->path()), OpenOutcome::FileError);
    QCOMPARE(platform_->messages.size(), 1);
    QVERIFY(doc->dokumentfil.isEmpty());
    QCOMPARE(doc->undoState(0), before);
    QCOMPARE(ReadFile(*doc, QString()), OpenOutcome::NoFile);
}

void TestDocumentFiles::openingWhatIsNoRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"folder", "pipe", "socket", "device"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// Only a regular file is read: anything else is refused at once with the
// message that names it, and the document stays as it was. (A pipe would
// otherwise hold the program until someone writes to it.)
void TestDocumentFiles::openingWhatIsNoRegularFile()
{
    QFETCH(QString, kind);
    test::SpecialFiles special(dir_->path(), test::dataAsCurrentVersion(QStringLiteral("documents/no-events.quoh")));
    const QString path = special.make(kind);
    QVERIFY(!path.isEmpty());
    auto doc = test::newWindowDocument();
    const QString before = doc->undoState(0);
    QCOMPARE(ReadFile(*doc, path), OpenOutcome::FileError);
    QCOMPARE(platform_->messages.size(), 1);
    QVERIFY(platform_->messages.at(0).startsWith(QStringLiteral("The file could not be read:\n") + path));
    QVERIFY(doc->dokumentfil.isEmpty());
    QCOMPARE(doc->title, QStringLiteral("Untitled"));
    QCOMPARE(doc->undoStateCount(), 1);
    QCOMPARE(doc->undoState(0), before);
    // A link to a regular file is as good as the file.
    const QString link = dir_->filePath(QStringLiteral("link.quoh"));
    QVERIFY(QFile::link(test::dataPath(QStringLiteral("documents/complete.quoh")), link));
    auto linked = test::newWindowDocument();
    QCOMPARE(ReadFile(*linked, link), OpenOutcome::Opened);
    QCOMPARE(linked->dokumentfil, link);
}

void TestDocumentFiles::openingARecoveredAutosave()
{
    AnalysisDocument sample;
    test::buildSampleAnalysis(sample);
    const QString path = dir_->filePath(QStringLiteral("autosaved_ORLEV-data_20260101120000.quoh"));
    const QDateTime lastWritten = QDateTime::fromString(QStringLiteral("2026-01-01T12:00:10"), Qt::ISODate);
    QVERIFY(test::writeFileBytes(path, documentXmlText(sample), lastWritten));
    auto doc = test::newWindowDocument();
    QCOMPARE(ReadFile(*doc, path), OpenOutcome::Recovered);
    QVERIFY(doc->isChanged());
    QVERIFY(doc->dokumentfil.isEmpty()); // Save asks for a name
    QCOMPARE(doc->Handelserna.size(), size_t(3));
    // The work is handed to an autosave file of its own (the one it came
    // from may go once that is written), which keeps the work's own time.
    QVERIFY(doc->autosparfil.startsWith(platform_->documentsFolder()));
    Autosave::finishWrites(*doc); // the writer makes it, and writes the work there
    QVERIFY(Autosave::isInUse(doc->autosparfil));
    QCOMPARE(QString::fromUtf8(test::fileBytes(doc->autosparfil)), doc->undoState(0));
    QCOMPARE(QFileInfo(doc->autosparfil).lastModified(), lastWritten);
}

void TestDocumentFiles::autosaveFollowsUnsavedWork_data()
{
    // From a new document: c = a change, u = Undo, s = Save (to one file).
    // An autosave file exists exactly while the document holds work that is
    // not on disk, and then holds the state shown.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("autosaved");
    QTest::newRow("new") << "" << false;
    QTest::newRow("changed") << "c" << true;
    QTest::newRow("changed and saved") << "cs" << false;
    QTest::newRow("saved twice") << "css" << false;
    QTest::newRow("changed after the save") << "csc" << true;
    QTest::newRow("undone after the save") << "ccsu" << true;
    QTest::newRow("changed and undone") << "cu" << true;
    QTest::newRow("saved, changed, saved") << "cscs" << false;
}

void TestDocumentFiles::autosaveFollowsUnsavedWork()
{
    QFETCH(QString, steps);
    QFETCH(bool, autosaved);
    const QString target = dir_->filePath(QStringLiteral("Plan.quoh"));
    platform_->queueSaveFile(target); // the first Save asks for the file
    auto doc = test::newWindowDocument();
    for (const QChar step : steps) {
        if (step == QLatin1Char('c')) {
            doc->AddHandelse(std::make_unique<Handelse>(QStringLiteral("E"), nullptr), -1);
            doc->RenumberAll();
            UndoSaveState(*doc);
        } else if (step == QLatin1Char('u')) {
            UndoPrevState(*doc);
        } else {
            QVERIFY(mFileSave(*doc));
        }
    }
    QCOMPARE(doc->isChanged(), autosaved);
    // What is there once the writes handed over have ended: a write under
    // way has a temporary file of its own beside the autosave file, and a
    // file let go goes once its write has ended.
    BackgroundWriter::instance().finishAll();
    QStringList inFolder;
    for (const QString& name : QDir(platform_->documentsFolder()).entryList(QDir::Files | QDir::Hidden))
        inFolder << QDir(platform_->documentsFolder()).filePath(name);
    if (!autosaved) {
        QVERIFY(doc->autosparfil.isEmpty());
        QVERIFY2(inFolder.isEmpty(), qPrintable(inFolder.join(QLatin1Char(' ')))); // the lock went too
        return;
    }
    QCOMPARE(inFolder, QStringList({doc->autosparfil, Autosave::lockPathFor(doc->autosparfil)}));
    QCOMPARE(QString::fromUtf8(test::autosavedBytes(*doc)), doc->undoState(doc->undoPoint()));
    QVERIFY(Autosave::isInUse(doc->autosparfil));
}

void TestDocumentFiles::everyDamagedDocument_data()
{
    QTest::addColumn<QString>("path");
    QDirIterator it(test::dataPath(QStringLiteral("damaged")), {QStringLiteral("*.quoh")},
                    QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
    }
}

// Every damaged document: no crash, at least one message, the file on disk
// untouched, and the document never saved over it unasked.
void TestDocumentFiles::everyDamagedDocument()
{
    QFETCH(QString, path);
    const QString copy = dir_->filePath(QFileInfo(path).fileName());
    QVERIFY(QFile::copy(path, copy));
    const QByteArray before = test::fileBytes(copy);

    auto doc = test::newWindowDocument();
    const QString emptyState = doc->undoState(0);
    const OpenOutcome outcome = ReadFile(*doc, copy);
    QVERIFY(!platform_->messages.isEmpty());
    if (outcome == OpenOutcome::ForeignProduct)
        return; // the window closes; nothing else happens
    if (outcome == OpenOutcome::NotADocument) {
        // Refused with one message naming the file; nothing of it was taken.
        QCOMPARE(platform_->messages.size(), 1);
        QVERIFY(platform_->messages.at(0).contains(QFileInfo(copy).fileName()));
        QCOMPARE(doc->undoState(0), emptyState);
        QVERIFY(doc->dokumentfil.isEmpty());
        QCOMPARE(test::fileBytes(copy), before);
        return;
    }
    QVERIFY(outcome == OpenOutcome::Warned || outcome == OpenOutcome::Repaired
            || outcome == OpenOutcome::Salvaged || outcome == OpenOutcome::Unreadable);
    // An empty, repaired or partly read document all the same: titled after
    // the file, with a history of just the state it shows; what was salvaged
    // is marked changed (it is less than the file), the rest is not.
    QCOMPARE(doc->title, AnalysisDocument::RemoveSuffix(QFileInfo(path).fileName()));
    QCOMPARE(doc->isChanged(), outcome == OpenOutcome::Salvaged);
    QCOMPARE(doc->undoStateCount(), 1);
    QCOMPARE(doc->undoPoint(), 0);
    QCOMPARE(doc->undoState(0), QString::fromUtf8(documentXmlText(*doc)));
    // Whatever the reader found, the file is not kept as the save target:
    // Save asks for a name and never replaces what is on disk.
    QVERIFY(doc->dokumentfil.isEmpty());
    platform_->queueSaveFile(QString()); // cancel the name dialog
    QVERIFY(!mFileSave(*doc));
    QCOMPARE(platform_->saveFileProposals.size(), 1);
    QCOMPARE(test::fileBytes(copy), before);
}

void TestDocumentFiles::saveNewDocument()
{
    auto doc = test::newWindowDocument();
    doc->AddHandelse(std::make_unique<Handelse>(QStringLiteral("one"), nullptr), -1);
    doc->RenumberAll();
    UndoSaveState(*doc);
    QVERIFY(doc->isChanged());
    const QString plan = dir_->filePath(QStringLiteral("Plan.quoh"));
    platform_->queueSaveFile(plan);
    QVERIFY(mFileSave(*doc));
    QCOMPARE(platform_->saveFileProposals, QStringList{QStringLiteral("Untitled.quoh")});
    QVERIFY(platform_->saveFileFilters.at(0).contains(QStringLiteral("*.quoh")));
    QCOMPARE(doc->title, QStringLiteral("Plan"));
    QCOMPARE(doc->dokumentfil, plan);
    QVERIFY(!doc->isChanged());
    QCOMPARE(test::fileBytes(plan), documentXmlText(*doc));
    // The next Save writes to that file without a dialog.
    doc->Handelserna[0]->namn = QStringLiteral("renamed");
    QVERIFY(mFileSave(*doc));
    QCOMPARE(platform_->saveFileProposals.size(), 1);
    QVERIFY(test::fileBytes(plan).contains("renamed"));
}

void TestDocumentFiles::saveCancelled()
{
    auto doc = test::newWindowDocument();
    test::recordAChange(*doc);
    platform_->queueSaveFile(QString());
    QVERIFY(!mFileSave(*doc));
    QVERIFY(doc->isChanged());
    QVERIFY(doc->dokumentfil.isEmpty());
    QCOMPARE(doc->title, QStringLiteral("Untitled"));
}

void TestDocumentFiles::saveWithDotInTitle()
{
    auto doc = test::newWindowDocument();
    doc->title = QStringLiteral("Site.North");
    const QString path = dir_->filePath(QStringLiteral("Site.North.quoh"));
    platform_->queueSaveFile(path);
    QVERIFY(mFileSave(*doc));
    QCOMPARE(platform_->saveFileProposals, QStringList{QStringLiteral("Site.North.quoh")});
    QCOMPARE(doc->title, QStringLiteral("Site"));
}

void TestDocumentFiles::saveTwiceGivesSameBytes()
{
    AnalysisDocument doc;
    test::buildSampleAnalysis(doc);
    const QString a = dir_->filePath(QStringLiteral("a.quoh"));
    const QString b = dir_->filePath(QStringLiteral("b.quoh"));
    QVERIFY(WriteToFile(doc, a));
    QVERIFY(WriteToFile(doc, b));
    QCOMPARE(test::fileBytes(a), test::fileBytes(b));
    QCOMPARE(doc.dokumentfil, b); // the newest target is the document's file
    QVERIFY(!WriteToFile(doc, QString()));
    QCOMPARE(doc.dokumentfil, b);
}

void TestDocumentFiles::failedWriteKeepsEverything_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason"); // the message's last line, where it matters
    QTest::newRow("missing folder") << "no/such/folder/x.quoh" << "";
    QTest::newRow("target is a folder") << "folder.quoh" << "";
    // One byte longer than a name may be: no file can bear it, and the
    // message says why.
    QTest::newRow("name beyond the length limit") << "beyond the limit"
                                                  << QString::fromLocal8Bit(std::strerror(ENAMETOOLONG));
}

void TestDocumentFiles::failedWriteKeepsEverything()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    if (target == QLatin1String("beyond the limit")) {
        const long nameMax = ::pathconf(QFile::encodeName(dir_->path()).constData(), _PC_NAME_MAX);
        QVERIFY(nameMax > 5);
        target = QString(nameMax + 1 - 5, QLatin1Char('x')) + QStringLiteral(".quoh");
    }
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("folder.quoh")));
    auto doc = test::newWindowDocument();
    const QString old = dir_->filePath(QStringLiteral("old.quoh"));
    QVERIFY(WriteToFile(*doc, old));
    test::recordAChange(*doc);
    QVERIFY(doc->isChanged());
    QVERIFY(!WriteToFile(*doc, dir_->filePath(target)));
    QCOMPARE(platform_->messages.size(), 1);
    QVERIFY(platform_->messages.at(0).startsWith(QStringLiteral("The file could not be written:")));
    if (!reason.isEmpty())
        QCOMPARE(platform_->messages.at(0).section(QLatin1Char('\n'), -1), reason);
    QCOMPARE(doc->dokumentfil, old);
    QCOMPARE(doc->title, QStringLiteral("old"));
    QVERIFY(doc->isChanged());
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.quoh")});
}

void TestDocumentFiles::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<QString>("cause");
    QTest::newRow("read-only folder") << "read-only";
}

// A document opened from a file cannot be saved back: a message, the old
// file as it was, nothing left behind, the document still changed and still
// pointing at its file.
void TestDocumentFiles::failedWriteKeepsOldFile()
{
    QFETCH(QString, cause);
    const bool readOnly = cause == QLatin1String("read-only");
    const QString folder = dir_->filePath(QStringLiteral("folder"));
    QVERIFY(QDir().mkpath(folder));
    const QString name = QStringLiteral("doc.quoh");
    const QString path = folder + QLatin1Char('/') + name;
    AnalysisDocument sample;
    test::buildSampleAnalysis(sample);
    const QByteArray before = documentXmlText(sample);
    QVERIFY(test::writeFileBytes(path, before));

    auto doc = test::newWindowDocument();
    QCOMPARE(ReadFile(*doc, path), OpenOutcome::Opened);
    const QString title = doc->title;
    doc->Handelserna[0]->namn = QStringLiteral("changed");
    UndoSaveState(*doc);
    bool saved = true;
    {
        std::optional<test::ReadOnlyFolder> unwritable;
        if (readOnly && !unwritable.emplace(folder).active())
            QSKIP("a folder cannot be made read-only here");
        saved = mFileSave(*doc);
    }
    QVERIFY(!saved);
    QVERIFY(platform_->saveFileProposals.isEmpty()); // no dialog: the file was known
    QCOMPARE(platform_->messages.size(), 1);
    QVERIFY(platform_->messages.at(0).startsWith(QStringLiteral("The file could not be written:")));
    QCOMPARE(test::fileBytes(path), before);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    QVERIFY(doc->isChanged());
    QCOMPARE(doc->dokumentfil, path);
    QCOMPARE(doc->title, title);
}

// The disk fills up while the new content is written (here: a file-size
// limit the new content is larger than): a message, the old file as it was,
// the document still changed.
void TestDocumentFiles::diskFullKeepsOldFile()
{
    const QString path = dir_->filePath(QStringLiteral("doc.quoh"));
    auto doc = test::newWindowDocument();
    QVERIFY(WriteToFile(*doc, path));
    const QByteArray before = test::fileBytes(path);
    test::buildSampleAnalysis(*doc);
    UndoSaveState(*doc);
    QVERIFY(documentXmlText(*doc).size() > before.size());
    bool saved = true;
    {
        test::FileSizeLimit limit(static_cast<rlim_t>(before.size()));
        if (!limit.active())
            QSKIP("no file-size limit can be set here");
        saved = mFileSave(*doc);
    }
    QVERIFY(!saved);
    QCOMPARE(test::fileBytes(path), before);
    QCOMPARE(platform_->messages.size(), 1);
    // The message says why, in the system's words, not "Unknown error".
    QCOMPARE(platform_->messages.at(0).split(QLatin1Char('\n')),
             (QStringList{QStringLiteral("The file could not be written:"), QDir::toNativeSeparators(path),
                          test::FileSizeLimit::systemReason()}));
    QVERIFY(doc->isChanged());
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{QStringLiteral("doc.quoh")});
}

void TestDocumentFiles::autosaveNamesAreRefused()
{
    auto doc = test::newWindowDocument();
    const QString path = dir_->filePath(QStringLiteral("autosaved_ORLEV-data_1.quoh"));
    QVERIFY(!WriteToFile(*doc, path));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(platform_->messages.size(), 1);
    QVERIFY(doc->dokumentfil.isEmpty());
}

QTEST_MAIN(TestDocumentFiles)
#include "tst_documentfiles.moc"
