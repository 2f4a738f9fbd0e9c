#include "document/AnalysisDocument.h"
#include "Selecting.h"
#include "editing/DocumentSession.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "ScriptedPlatform.h"
#include "storage/Autosave.h"
#include "storage/BackgroundWriter.h"
#include "storage/DocumentXml.h"
#include "storage/UndoHistory.h"

#include "AddressSpaceLimit.h"
#include "FileSizeLimit.h"
#include "SampleAnalysis.h"
#include "TestSupport.h"
#include "WorkerGate.h"

#include <tuple>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTest>

using namespace orlev;

namespace {

// One change of the change tail: a new event at the end, renumbered, recorded.
void change(AnalysisDocument& doc)
{
    test::recordAChange(doc);
}

QStringList titles(const AnalysisDocument& doc)
{
    QStringList list;
    for (const auto& e : doc.Handelserna)
        list << e->namn;
    return list;
}

} // namespace

class TestUndoHistory : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sequence_data();
    void sequence();
    void undoRestoresSettingsAndColumnsExactly();
    void undoClearsTheSelection();
    void statesAreCompactAndExact();
    void autosaveName();
    void autosaveNamesStayApart();
    void staleFileIsNotOverwritten();
    void noDocumentsFolder();
    void outOfMemoryIsToldAndLeavesTheHistory();
    void outOfMemoryInUndoLeavesTheDocument();
    void autosaveThatCannotGrowKeepsItsLastState();
    void discardDeletesFileAndLock();
    void lockOfEndedProcessDoesNotCount();

private:
    std::unique_ptr<ScriptedPlatform> platform_;
};

void TestUndoHistory::init()
{
    platform_ = std::make_unique<ScriptedPlatform>();
    platform_->installAsCurrent();
    platform_->setNow(QDateTime(QDate(2017, 4, 10), QTime(9, 5, 3)));
}

void TestUndoHistory::cleanup()
{
    // The documents' autosave writes may still be queued: they end before
    // the platform's Documents folder goes, or one would make the folder
    // again as it is being removed and leave it behind.
    BackgroundWriter::instance().finishAll();
    platform_.reset();
}

void TestUndoHistory::sequence_data()
{
    // Each row runs the steps from a new document: c = change, u = undo,
    // r = redo, n = recording a state identical to the one shown (a change
    // that changed nothing). Then: number of states, undoPoint, Undo / Redo
    // available, beeps, the events shown, and whether the document is marked
    // changed and has an autosave file. A new document has neither until a
    // step changes what it shows (a step at an end of the history, or a
    // no-op, changes nothing); from then on the file holds the state shown,
    // so work recovered after a crash is what the user last saw.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("states");
    QTest::addColumn<int>("point");
    QTest::addColumn<bool>("undo");
    QTest::addColumn<bool>("redo");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("changed");
    const QStringList none;
    const QStringList e1{"E1"}, e12{"E1", "E2"}, e123{"E1", "E2", "E3"};
    QTest::newRow("new") << "" << 1 << 0 << false << false << 0 << none << false;
    QTest::newRow("undo at oldest") << "u" << 1 << 0 << false << false << 1 << none << false;
    QTest::newRow("redo at newest") << "r" << 1 << 0 << false << false << 1 << none << false;
    QTest::newRow("c") << "c" << 2 << 1 << true << false << 0 << e1 << true;
    QTest::newRow("ccc") << "ccc" << 4 << 3 << true << false << 0 << e123 << true;
    QTest::newRow("ccc u") << "cccu" << 4 << 2 << true << true << 0 << e12 << true;
    QTest::newRow("ccc uu") << "cccuu" << 4 << 1 << true << true << 0 << e1 << true;
    QTest::newRow("ccc uuu") << "cccuuu" << 4 << 0 << false << true << 0 << none << true;
    QTest::newRow("ccc uuuu") << "cccuuuu" << 4 << 0 << false << true << 1 << none << true;
    QTest::newRow("ccc uu r") << "cccuur" << 4 << 2 << true << true << 0 << e12 << true;
    QTest::newRow("ccc uu c") << "cccuuc" << 3 << 2 << true << false << 0 << e12 << true;
    QTest::newRow("ccc uu c r") << "cccuucr" << 3 << 2 << true << false << 1 << e12 << true;
    QTest::newRow("ccc uu c u") << "cccuucu" << 3 << 1 << true << true << 0 << e1 << true;
    QTest::newRow("no-op") << "n" << 1 << 0 << false << false << 0 << none << false;
    QTest::newRow("no-op undo") << "nu" << 1 << 0 << false << false << 1 << none << false;
    QTest::newRow("c no-op") << "cn" << 2 << 1 << true << false << 0 << e1 << true;
    QTest::newRow("c u no-op keeps redo") << "cun" << 2 << 0 << false << true << 0 << none << true;
}

void TestUndoHistory::sequence()
{
    QFETCH(QString, steps);
    QFETCH(int, states);
    QFETCH(int, point);
    QFETCH(bool, undo);
    QFETCH(bool, redo);
    QFETCH(int, beeps);
    QFETCH(QStringList, shown);
    QFETCH(bool, changed);

    auto doc = test::newWindowDocument();
    QVERIFY(doc->autosparfil.isEmpty());
    for (const QChar step : steps) {
        if (step == QLatin1Char('c'))
            change(*doc);
        else if (step == QLatin1Char('n'))
            UndoSaveState(*doc);
        else if (step == QLatin1Char('u'))
            UndoPrevState(*doc);
        else
            UndoNextState(*doc);
    }
    QCOMPARE(doc->isChanged(), changed);
    QCOMPARE(doc->undoStateCount(), states);
    QCOMPARE(doc->undoPoint(), point);
    QCOMPARE(doc->canUndo(), undo);
    QCOMPARE(doc->canRedo(), redo);
    QCOMPARE(platform_->beeps, beeps);
    QCOMPARE(titles(*doc), shown);
    // The state at undoPoint is the document as it now is.
    AnalysisDocument fromState;
    DokFromXML(fromState, doc->undoState(doc->undoPoint()));
    QCOMPARE(titles(fromState), shown);
    Autosave::finishWrites(*doc); // the writer makes the file
    QVERIFY(platform_->messages.isEmpty());
    const QStringList inFolder =
        QDir(platform_->documentsFolder()).entryList({QStringLiteral("*.quoh")}, QDir::Files);
    QCOMPARE(inFolder.size(), changed ? 1 : 0);
    if (!changed) {
        QVERIFY(doc->autosparfil.isEmpty());
        return;
    }
    const QString autosaved = QString::fromUtf8(test::autosavedBytes(*doc));
    AnalysisDocument fromAutosave;
    DokFromXML(fromAutosave, autosaved);
    QCOMPARE(titles(fromAutosave), shown);
    QCOMPARE(autosaved, doc->undoState(doc->undoPoint()));
    QVERIFY(platform_->messages.isEmpty());
}

void TestUndoHistory::undoRestoresSettingsAndColumnsExactly()
{
    auto doc = test::newWindowDocument();
    const QString before = doc->undoState(0);
    doc->DokumentParametrar.setReal(SettingKey::bildSkala, 2.44140625);
    doc->DokumentParametrar.setBool(SettingKey::visaOrsaker, false);
    doc->HKolumnNamn << QStringLiteral("User column");
    doc->HKolumnAktiv << true;
    doc->HKolumnRitas << false;
    UndoSaveState(*doc);
    UndoPrevState(*doc);
    QCOMPARE(doc->DokumentParametrar.bildSkala(), 1.25);
    QVERIFY(doc->DokumentParametrar.visaOrsaker());
    QCOMPARE(doc->HKolumnNamn.size(), 8);
    QCOMPARE(doc->HKolumnAktiv.size(), 8);
    QCOMPARE(QString::fromUtf8(documentXmlText(*doc)), before);
    UndoNextState(*doc);
    QCOMPARE(doc->HKolumnNamn.last(), QStringLiteral("User column"));
    QCOMPARE(doc->DokumentParametrar.bildSkala(), 2.44140625);
}

void TestUndoHistory::undoClearsTheSelection()
{
    auto doc = test::newWindowDocument();
    test::buildSampleAnalysis(*doc);
    UndoSaveState(*doc);
    change(*doc);
    DocumentSession session(*doc);
    session.select(doc->Handelserna[0]->Orsaker[0].get());
    int refreshed = 0;
    connect(&session, &DocumentSession::changed, this, [&](const ChangeTail& tail) {
        refreshed += tail.wholeDocument ? 1 : 0;
    });
    session.undo();
    QVERIFY(!doc->valtElement());
    QCOMPARE(refreshed, 1);
    session.select(doc->Handelserna[1].get());
    session.redo();
    QVERIFY(!doc->valtElement());
    QCOMPARE(doc->Handelserna.size(), size_t(4));
}

void TestUndoHistory::statesAreCompactAndExact()
{
    auto doc = test::newWindowDocument();
    test::buildSampleAnalysis(*doc);
    UndoSaveState(*doc);
    const QByteArray text = documentXmlText(*doc);
    QCOMPARE(doc->undoState(1).toUtf8(), text);
    // What the chunks of state 1's events hold, and their length as written.
    const auto eventChunksOfState1 = [&] {
        BackgroundWriter::instance().finishAll(); // the chunks are packed on the worker
        std::pair<qsizetype, qsizetype> heldAndWritten;
        for (const ChunkPtr& chunk : doc->history.state(1).chunks) {
            if (chunk->event()) {
                heldAndWritten.first += chunk->heldBytes();
                heldAndWritten.second += chunk->size();
            }
        }
        return heldAndWritten;
    };
    // The newest states stay as written: stepping back and forth unpacks
    // nothing. Two states later the chunks made for this one are packed.
    auto [held, written] = eventChunksOfState1();
    QVERIFY(written > text.size() / 2);
    QCOMPARE(held, written);
    change(*doc);
    std::tie(held, written) = eventChunksOfState1();
    QCOMPARE(held, written);
    change(*doc);
    std::tie(held, written) = eventChunksOfState1();
    QVERIFY(held < written / 3);
    QCOMPARE(doc->undoState(1).toUtf8(), text);
    QCOMPARE(doc->undoState(5), QString());
}

void TestUndoHistory::autosaveName()
{
    auto doc = test::newWindowDocument();
    change(*doc);
    const QFileInfo info(doc->autosparfil);
    QCOMPARE(info.fileName(), QStringLiteral("autosaved_ORLEV-data_20170410090503.quoh"));
    QCOMPARE(info.absolutePath(), QDir(platform_->documentsFolder()).absolutePath());
    QVERIFY(Autosave::isAutosaveName(info.fileName()));
    Autosave::finishWrites(*doc); // the writer makes it, with its lock
    QVERIFY(Autosave::isInUse(doc->autosparfil));
    QVERIFY(!Autosave::isAutosaveName(QStringLiteral("autosaved_ORLEV-data_.quoh.lock")));
    QVERIFY(!Autosave::isAutosaveName(QStringLiteral("notes.quoh")));
    // Later states keep the file.
    const QString first = doc->autosparfil;
    platform_->setNow(QDateTime(QDate(2017, 11, 1), QTime(9, 5, 3)));
    change(*doc);
    QCOMPARE(doc->autosparfil, first);
}

void TestUndoHistory::autosaveNamesStayApart()
{
    auto a = test::newWindowDocument();
    auto b = test::newWindowDocument();
    auto c = test::newWindowDocument();
    for (AnalysisDocument* doc : {a.get(), b.get(), c.get()})
        change(*doc);
    QCOMPARE(QFileInfo(b->autosparfil).fileName(),
             QStringLiteral("autosaved_ORLEV-data_20170410090503_2.quoh"));
    QCOMPARE(QFileInfo(c->autosparfil).fileName(),
             QStringLiteral("autosaved_ORLEV-data_20170410090503_3.quoh"));
    change(*b);
    QVERIFY(test::autosavedBytes(*a) != test::autosavedBytes(*b));
    const QString bPath = b->autosparfil;
    b.reset(); // the document ends without closing: its file stays, its lock goes
    QVERIFY(QFile::exists(bPath));
    QVERIFY(!Autosave::isInUse(bPath));
    QVERIFY(Autosave::isInUse(a->autosparfil));
    // Recovery may delete work left behind, never a live document's file.
    QVERIFY(!Autosave::removeLeftBehind(a->autosparfil));
    QVERIFY(QFile::exists(a->autosparfil));
    QVERIFY(Autosave::removeLeftBehind(bPath));
    QVERIFY(!QFile::exists(bPath));
    QVERIFY(!QFile::exists(Autosave::lockPathFor(bPath)));
}

void TestUndoHistory::staleFileIsNotOverwritten()
{
    const QString stale = QDir(platform_->documentsFolder())
                              .filePath(QStringLiteral("autosaved_ORLEV-data_20170410090503.quoh"));
    QVERIFY(test::writeFileBytes(stale, "left behind"));
    auto doc = test::newWindowDocument();
    change(*doc);
    QVERIFY(!doc->autosparfil.isEmpty());
    // The writer finds the name taken on disk and makes the next one.
    QCOMPARE(QString::fromUtf8(test::autosavedBytes(*doc)), doc->undoState(doc->undoPoint()));
    QVERIFY(doc->autosparfil != stale);
    QCOMPARE(test::fileBytes(stale), QByteArray("left behind"));
}

void TestUndoHistory::noDocumentsFolder()
{
    platform_->setDocumentsFolder(QString());
    auto doc = test::newWindowDocument();
    QVERIFY(platform_->messages.isEmpty()); // a new document writes nothing yet
    change(*doc);
    change(*doc);
    QCOMPARE(platform_->messages,
             QStringList({QStringLiteral("No document folder!"), QStringLiteral("No document folder!")}));
    QVERIFY(doc->autosparfil.isEmpty());
    QCOMPARE(doc->undoStateCount(), 3);
    UndoPrevState(*doc);
    UndoPrevState(*doc);
    QVERIFY(doc->Handelserna.empty());
}

// Memory runs out while a state is recorded: the user is told how many
// states there are, the history and the autosave file stay as they were, and
// the document, which holds a change no state holds, is marked changed, so
// closing its window asks to save it.
void TestUndoHistory::outOfMemoryIsToldAndLeavesTheHistory()
{
    auto doc = test::newWindowDocument();
    change(*doc);
    change(*doc);
    doc->setChanged(false);
    const QByteArray autosaved = test::autosavedBytes(*doc);
    // A text too large for the memory left. Blocks this large are always
    // mapped afresh, never taken from memory the process already holds.
    doc->Handelserna[0]->beskrivning = QString(16 * 1024 * 1024, QLatin1Char('x'));
    {
        test::AddressSpaceLimit limit(64 * 1024);
        if (!limit.active())
            QSKIP("the address space cannot be limited here");
        UndoSaveState(*doc);
    }
    QCOMPARE(platform_->messages,
             QStringList{QStringLiteral("Too many Undos (2). Please save the document.\n")});
    QCOMPARE(doc->undoStateCount(), 3);
    QCOMPARE(doc->undoPoint(), 2);
    QVERIFY(doc->isChanged());
    QCOMPARE(test::autosavedBytes(*doc), autosaved);
    // With memory again, the next change is recorded as usual.
    doc->Handelserna[0]->beskrivning.clear();
    change(*doc);
    QCOMPARE(doc->undoStateCount(), 4);
    QVERIFY(doc->isChanged());
}

// Memory runs out while Undo unpacks a state: the user is told, and the
// document, its columns and its place in the history stay as they were.
void TestUndoHistory::outOfMemoryInUndoLeavesTheDocument()
{
    auto doc = test::newWindowDocument();
    change(*doc);
    doc->Handelserna[0]->beskrivning = QString(16 * 1024 * 1024, QLatin1Char('x'));
    UndoSaveState(*doc);
    doc->Handelserna[0]->beskrivning.clear();
    change(*doc);
    const QString before = doc->undoState(3);
    const QString autosaved = QString::fromUtf8(test::autosavedBytes(*doc));
    {
        test::AddressSpaceLimit limit(64 * 1024);
        if (!limit.active())
            QSKIP("the address space cannot be limited here");
        UndoPrevState(*doc);
    }
    QCOMPARE(platform_->messages, QStringList{QStringLiteral("I have lost my memory!")});
    QCOMPARE(doc->undoPoint(), 3);
    QCOMPARE(titles(*doc), QStringList({"E1", "E2"}));
    QCOMPARE(doc->HKolumnNamn.size(), 8);
    QCOMPARE(doc->HKolumnAktiv.size(), 8);
    QCOMPARE(doc->HKolumnRitas.size(), 8);
    QCOMPARE(QString::fromUtf8(documentXmlText(*doc)), before);
    QCOMPARE(QString::fromUtf8(test::autosavedBytes(*doc)), autosaved);
    // With memory again, Undo goes back as usual.
    UndoPrevState(*doc);
    QCOMPARE(doc->undoPoint(), 2);
    QCOMPARE(doc->Handelserna[0]->beskrivning.size(), 16 * 1024 * 1024);
}

// The disk fills up: the autosave file keeps the last state it could hold
// whole (never a cut-off one), the user is told once, and the next write that
// fits brings it up to date.
void TestUndoHistory::autosaveThatCannotGrowKeepsItsLastState()
{
    auto doc = test::newWindowDocument();
    change(*doc);
    const QByteArray written = test::autosavedBytes(*doc);
    {
        test::FileSizeLimit limit(static_cast<rlim_t>(written.size()));
        if (!limit.active())
            QSKIP("the file size cannot be limited here");
        change(*doc);
        Autosave::finishWrites(*doc); // each write meets the limit
        change(*doc);
        Autosave::finishWrites(*doc);
    }
    QCOMPARE(test::fileBytes(doc->autosparfil), written);
    QCOMPARE(platform_->messages.size(), 1);
    QCOMPARE(doc->undoStateCount(), 4);
    change(*doc);
    QCOMPARE(QString::fromUtf8(test::autosavedBytes(*doc)), doc->undoState(4));
    QCOMPARE(QDir(platform_->documentsFolder()).entryList({QStringLiteral("*.quoh")}, QDir::Files).size(), 1);
}

// The file and its lock go on the worker, after the work handed to it
// before; until then the lock keeps the file's name from other windows.
void TestUndoHistory::discardDeletesFileAndLock()
{
    auto doc = test::newWindowDocument();
    change(*doc);
    const QString path = doc->autosparfil;
    {
        const test::WorkerGate gate(BackgroundWriter::instance());
        Autosave::discard(*doc);
        QVERIFY(doc->autosparfil.isEmpty());
        QVERIFY(QFile::exists(path));
        QVERIFY(QFile::exists(Autosave::lockPathFor(path)));
    }
    BackgroundWriter::instance().finishAll();
    QVERIFY(!QFile::exists(path));
    QVERIFY(!QFile::exists(Autosave::lockPathFor(path)));
}

// A run that crashed leaves its lock file naming a process that is gone.
void TestUndoHistory::lockOfEndedProcessDoesNotCount()
{
    const QString path = QDir(platform_->documentsFolder())
                             .filePath(QStringLiteral("autosaved_ORLEV-data_20200101000000.quoh"));
    QVERIFY(test::writeFileBytes(path, QByteArray()));
    QVERIFY(test::leaveStaleLock(Autosave::lockPathFor(path)));
    QVERIFY(!Autosave::isInUse(path));
    QVERIFY(Autosave::removeLeftBehind(path));
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(TestUndoHistory)
#include "tst_undohistory.moc"
