// The document text made of per-event chunks, and undo states that share
// them: after every kind of edit the chunked text is the whole document
// written; Undo and Redo through shared states give back exactly the
// recorded documents, rebuilding only the events that differ; and a long
// history holds what changed, not a copy of the document per state.
#include "document/AnalysisDocument.h"
#include "editing/DocumentSession.h"
#include "model/Avvikelse.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "ScriptedPlatform.h"
#include "storage/DocumentXml.h"
#include "storage/BackgroundWriter.h"
#include "storage/EventFingerprints.h"
#include "storage/Import.h"
#include "storage/UndoHistory.h"

#include "CommandWindow.h"
#include "SampleAnalysis.h"

#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace orlev;

namespace {

using Edit = std::function<void(AnalysisDocument&)>;

// A document of the sample analysis followed by `extra` plain events, with
// its first state recorded.
std::unique_ptr<AnalysisDocument> sampleDocument(int extra)
{
    auto doc = test::newWindowDocument();
    test::buildSampleAnalysis(*doc);
    for (int i = 0; i < extra; ++i)
        test::addAnEvent(*doc);
    UndoSaveState(*doc);
    return doc;
}

void retitle(AnalysisDocument& doc, size_t event, const QString& title)
{
    doc.Handelserna.at(event)->namn = title;
}

void moveEvent(AnalysisDocument& doc, size_t from, size_t to)
{
    auto event = std::move(doc.Handelserna.at(from));
    doc.Handelserna.erase(doc.Handelserna.begin() + static_cast<std::ptrdiff_t>(from));
    doc.Handelserna.insert(doc.Handelserna.begin() + static_cast<std::ptrdiff_t>(to), std::move(event));
    doc.RenumberAll();
}

void insertEvent(AnalysisDocument& doc, int at, const QString& title)
{
    doc.AddHandelse(std::make_unique<Handelse>(title, nullptr), at);
    doc.RenumberAll();
}

void deleteEvent(AnalysisDocument& doc, size_t at)
{
    doc.clearSelection();
    doc.Handelserna.erase(doc.Handelserna.begin() + static_cast<std::ptrdiff_t>(at));
    doc.RenumberAll();
}

void importRows(AnalysisDocument& doc)
{
    const QList<QStringList> rows = {
        {QStringLiteral("Imported"), QStringLiteral("with a cause"), QString(), QString(),
         QStringLiteral("Guard"), QStringLiteral("Why")},
        {QStringLiteral("Second"), QStringLiteral("ÅÄÖ & <tags>")}};
    for (auto& event : Import::buildEvents(rows, doc.HKolumnNamn, 20))
        doc.AddHandelse(std::move(event), -1);
    doc.RenumberAll();
}

// The texts the document must write: the state shown and its last written text.
void compareWithWholeWrite(const AnalysisDocument& doc)
{
    const QByteArray whole = documentXmlText(doc);
    QCOMPARE(doc.history.lastWritten.joined(), whole);
    QCOMPARE(doc.undoState(doc.undoPoint()).toUtf8(), whole);
    QCOMPARE(writeDocumentChunks(doc, WrittenText()).joined(), whole);
}

} // namespace

class TestChunkedText : public QObject {
    Q_OBJECT

private slots:
    void init();
    void textEqualsWholeWrite_data();
    void textEqualsWholeWrite();
    void fingerprintsFollowEdits_data() { textEqualsWholeWrite_data(); }
    void fingerprintsFollowEdits();
    void undoRedoRestoreExactly();
    void undoRebuildsOnlyChangedEvents();
    void unrecordedChangesAreUndoneToo();
    void restoreThatComesOutWrongReadsTheWholeState_data();
    void restoreThatComesOutWrongReadsTheWholeState();
    void renumberedAndMovedEventsAreKept_data();
    void renumberedAndMovedEventsAreKept();
    void largeDocumentsAreWrittenAlike();
    void statesShareUnchangedChunks();
    void chunkReadsTheSameBeforeAndAfterPacking();
    void eventRecordsOfAnythingElseAreRefused_data();
    void eventRecordsOfAnythingElseAreRefused();

private:
    std::unique_ptr<ScriptedPlatform> platform_;
};

void TestChunkedText::init()
{
    platform_ = std::make_unique<ScriptedPlatform>();
    platform_->installAsCurrent();
}

void TestChunkedText::textEqualsWholeWrite_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::newRow("title") << Edit([](AnalysisDocument& d) { retitle(d, 1, QStringLiteral("New & <title>\r\n")); });
    QTest::newRow("appearance of a sub-cause") << Edit([](AnalysisDocument& d) {
        d.Handelserna[0]->Orsaker[0]->Orsaker[1]->backColor = 0x00123456;
    });
    QTest::newRow("appearance of a deviation's second box") << Edit([](AnalysisDocument& d) {
        d.Handelserna[0]->Avvikelsen->boxAppearance(Avvikelse::kExpectedOutcomeBox).fontSize = 17;
    });
    QTest::newRow("insert in the middle") << Edit([](AnalysisDocument& d) { insertEvent(d, 2, QStringLiteral("Between")); });
    QTest::newRow("insert first") << Edit([](AnalysisDocument& d) { insertEvent(d, 0, QStringLiteral("First")); });
    QTest::newRow("delete") << Edit([](AnalysisDocument& d) { deleteEvent(d, 1); });
    QTest::newRow("delete all") << Edit([](AnalysisDocument& d) { d.clearEvents(); });
    QTest::newRow("reorder") << Edit([](AnalysisDocument& d) { moveEvent(d, 0, 3); });
    QTest::newRow("same event twice") << Edit([](AnalysisDocument& d) {
        insertEvent(d, -1, QStringLiteral("Twin"));
        insertEvent(d, -1, QStringLiteral("Twin"));
        d.Handelserna.back()->IDNRStr = d.Handelserna[d.Handelserna.size() - 2]->IDNRStr;
    });
    QTest::newRow("undo") << Edit([](AnalysisDocument& d) {
        retitle(d, 0, QStringLiteral("Undone"));
        UndoSaveState(d);
        UndoPrevState(d);
    });
    QTest::newRow("redo") << Edit([](AnalysisDocument& d) {
        moveEvent(d, 4, 1);
        UndoSaveState(d);
        UndoPrevState(d);
        UndoNextState(d);
    });
    QTest::newRow("import") << Edit(importRows);
    QTest::newRow("preferences") << Edit([](AnalysisDocument& d) {
        d.DokumentParametrar.setBool(SettingKey::visaOrsaker, false);
        d.HKolumnNamn << QStringLiteral("User column");
        d.HKolumnAktiv << true;
        d.HKolumnRitas << true;
    });
    QTest::newRow("preferences undone") << Edit([](AnalysisDocument& d) {
        d.DokumentParametrar.setReal(SettingKey::bildSkala, 2.5);
        UndoSaveState(d);
        UndoPrevState(d);
    });
}

// The fingerprints kept for one change are those computed afresh, whether
// the edit came while nobody held them or right after a change that did.
void TestChunkedText::fingerprintsFollowEdits()
{
    QFETCH(Edit, edit);
    auto doc = sampleDocument(4);
    const auto fresh = [&doc] {
        std::vector<Fingerprint> events;
        for (const auto& event : doc->Handelserna)
            events.push_back(eventFingerprint(*event));
        return events;
    };
    {
        const DocumentHoldsStill still(*doc);
        QCOMPARE(eventPrints(*doc).whole, fresh());
    }
    const Fingerprint headBefore = headFingerprint(*doc);
    const QByteArray textBefore = documentXmlText(*doc);
    edit(*doc);
    const DocumentHoldsStill still(*doc);
    QCOMPARE(eventPrints(*doc).whole, fresh());
    const auto head = [](const QByteArray& text) { return text.left(text.indexOf("</preferences>")); };
    QCOMPARE(headFingerprint(*doc) == headBefore, head(documentXmlText(*doc)) == head(textBefore));
    UndoSaveState(*doc);
    compareWithWholeWrite(*doc);
}

void TestChunkedText::textEqualsWholeWrite()
{
    QFETCH(Edit, edit);
    auto doc = sampleDocument(4);
    edit(*doc);
    UndoSaveState(*doc);
    compareWithWholeWrite(*doc);
    // And once more after a plain edit on top, which reuses the chunks.
    insertEvent(*doc, -1, QStringLiteral("On top"));
    UndoSaveState(*doc);
    compareWithWholeWrite(*doc);
}

// A walk back and forth through states of every kind of edit, some steps
// long: every state shown writes exactly the text recorded for it.
void TestChunkedText::undoRedoRestoreExactly()
{
    auto doc = sampleDocument(6);
    QList<QByteArray> recorded{documentXmlText(*doc)};
    const QList<Edit> edits = {
        [](AnalysisDocument& d) { retitle(d, 2, QStringLiteral("Changed")); },
        [](AnalysisDocument& d) { insertEvent(d, 3, QStringLiteral("Inserted")); },
        [](AnalysisDocument& d) { d.Handelserna[0]->Orsaker[1]->namn = QStringLiteral("Why not"); },
        [](AnalysisDocument& d) { moveEvent(d, 5, 0); },
        [](AnalysisDocument& d) { deleteEvent(d, 2); },
        [](AnalysisDocument& d) { d.DokumentParametrar.setBool(SettingKey::visaOrsaker, false); },
        [](AnalysisDocument& d) { retitle(d, 2, QStringLiteral("Changed again")); },
        importRows,
        [](AnalysisDocument& d) { d.Handelserna[1]->Avvikelsen.reset(); },
    };
    for (const Edit& edit : edits) {
        edit(*doc);
        UndoSaveState(*doc);
        recorded << documentXmlText(*doc);
    }
    QCOMPARE(doc->undoStateCount(), recorded.size() + 1); // the empty first state
    // Steps: back to the start, forward, and zig-zags of varying length.
    const QString walk = QStringLiteral("uuuuuuuuuurrrrrrrrrruururruuurrruuuuuurrrrrruuurur");
    for (const QChar step : walk) {
        if (step == QLatin1Char('u'))
            UndoPrevState(*doc);
        else
            UndoNextState(*doc);
        const int index = doc->undoPoint() - 1;
        if (index < 0) {
            QVERIFY(doc->Handelserna.empty());
            continue;
        }
        QCOMPARE(documentXmlText(*doc), recorded.at(index));
        compareWithWholeWrite(*doc);
    }
    QVERIFY(platform_->messages.isEmpty());
}

// Undoing an edit of one event rebuilds that event only: the others stay
// the very same objects, moved where the state has them.
void TestChunkedText::undoRebuildsOnlyChangedEvents()
{
    auto doc = sampleDocument(3);
    const Handelse* first = doc->Handelserna[0].get();
    const Handelse* third = doc->Handelserna[2].get();
    const Handelse* edited = doc->Handelserna[1].get();
    retitle(*doc, 1, QStringLiteral("Edited"));
    UndoSaveState(*doc);
    UndoPrevState(*doc);
    QCOMPARE(doc->Handelserna[0].get(), first);
    QCOMPARE(doc->Handelserna[2].get(), third);
    QVERIFY(doc->Handelserna[1].get() != edited);
    QCOMPARE(doc->Handelserna[1]->parent, first);
    QCOMPARE(doc->Handelserna[2]->parent, doc->Handelserna[1].get());
    QCOMPARE(doc->Handelserna[1]->child, doc->Handelserna[2].get());
    compareWithWholeWrite(*doc);
}

// An edit that renumbers or moves many events (an insertion, a deletion, a
// layout) is undone and redone without reading those events again: they
// differ from the state only in identifiers, positions and sizes, and are
// given those back, the same objects, writing exactly the recorded text.
void TestChunkedText::renumberedAndMovedEventsAreKept_data()
{
    // How many events Undo and Redo may read: an inserted or deleted one, and
    // an event that gained or lost its link back (it became or stopped
    // being the first) has another shape.
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<int>("readByUndo");
    QTest::addColumn<int>("readByRedo");
    QTest::newRow("insert in the middle") << Edit([](AnalysisDocument& d) { insertEvent(d, 3, QStringLiteral("Between")); }) << 0 << 1;
    QTest::newRow("insert first") << Edit([](AnalysisDocument& d) { insertEvent(d, 0, QStringLiteral("First")); }) << 1 << 2;
    QTest::newRow("delete") << Edit([](AnalysisDocument& d) { deleteEvent(d, 2); }) << 1 << 0;
    QTest::newRow("every box moved and resized") << Edit([](AnalysisDocument& d) {
        for (const auto& event : d.Handelserna) {
            event->Xpos += 40;
            event->h += 3;
            for (const auto& cause : event->Orsaker)
                cause->Ypos -= 7;
            if (event->HarAvvikelse()) {
                event->Avvikelsen->Xpos2 += 5;
                event->Avvikelsen->w2 += 1;
            }
            if (event->HarBarriar())
                event->Barriaren->textensYtaW += 2;
        }
    }) << 0 << 0;
}

void TestChunkedText::renumberedAndMovedEventsAreKept()
{
    QFETCH(Edit, edit);
    QFETCH(int, readByUndo);
    QFETCH(int, readByRedo);
    auto doc = sampleDocument(6);
    const QByteArray before = documentXmlText(*doc);
    // Events are told by address; a freed one's address may be reused by one
    // read, so the counts below are lower bounds (exact under ASan).
    std::vector<const Handelse*> objects;
    for (const auto& event : doc->Handelserna)
        objects.push_back(event.get());
    edit(*doc);
    UndoSaveState(*doc);
    const QByteArray after = documentXmlText(*doc);
    std::vector<const Handelse*> objectsAfter;
    for (const auto& event : doc->Handelserna)
        objectsAfter.push_back(event.get());

    UndoPrevState(*doc);
    QCOMPARE(documentXmlText(*doc), before);
    compareWithWholeWrite(*doc);
    // Every event there was is the same object again, but for those read.
    size_t same = 0;
    for (size_t i = 0; i < objects.size(); ++i)
        same += doc->Handelserna.at(i).get() == objects[i] ? 1 : 0;
    QVERIFY2(same + static_cast<size_t>(readByUndo) >= objects.size(), qPrintable(QString::number(same)));
    for (size_t i = 0; i < doc->Handelserna.size(); ++i) {
        QCOMPARE(doc->Handelserna[i]->parent, i > 0 ? doc->Handelserna[i - 1].get() : nullptr);
        if (i + 1 < doc->Handelserna.size())
            QCOMPARE(doc->Handelserna[i]->child, doc->Handelserna[i + 1].get());
    }

    // Redo keeps the events Undo showed, but for those it reads.
    std::vector<const Handelse*> objectsBeforeRedo;
    for (const auto& event : doc->Handelserna)
        objectsBeforeRedo.push_back(event.get());
    UndoNextState(*doc);
    QCOMPARE(documentXmlText(*doc), after);
    compareWithWholeWrite(*doc);
    same = 0;
    for (size_t i = 0; i < objectsAfter.size(); ++i) {
        const Handelse* event = doc->Handelserna.at(i).get();
        same += std::find(objectsBeforeRedo.begin(), objectsBeforeRedo.end(), event) != objectsBeforeRedo.end() ? 1 : 0;
    }
    QVERIFY2(same + static_cast<size_t>(readByRedo) >= objectsAfter.size(), qPrintable(QString::number(same)));
    QVERIFY(platform_->messages.isEmpty());
}

// A document large enough that hashing and writing are shared among threads
// writes the same text and fingerprints as event by event, before and after
// an insertion that rewrites half of it, and through Undo and Redo.
void TestChunkedText::largeDocumentsAreWrittenAlike()
{
    auto doc = sampleDocument(1500);
    for (size_t i = 0; i < doc->Handelserna.size(); i += 7)
        doc->Handelserna[i]->beskrivning = QStringLiteral("Varied %1 & <text>").arg(i);
    UndoSaveState(*doc);
    compareWithWholeWrite(*doc);
    const QByteArray before = documentXmlText(*doc);
    insertEvent(*doc, 700, QStringLiteral("Inserted"));
    {
        const DocumentHoldsStill still(*doc);
        const std::vector<Fingerprint>& shared = eventPrints(*doc).whole;
        QCOMPARE(shared.size(), doc->Handelserna.size());
        for (size_t i = 0; i < shared.size(); ++i)
            QVERIFY(shared[i] == eventFingerprint(*doc->Handelserna[i]));
    }
    UndoSaveState(*doc);
    compareWithWholeWrite(*doc);
    const QByteArray after = documentXmlText(*doc);
    UndoPrevState(*doc);
    QCOMPARE(documentXmlText(*doc), before);
    compareWithWholeWrite(*doc);
    UndoNextState(*doc);
    QCOMPARE(documentXmlText(*doc), after);
    compareWithWholeWrite(*doc);
    QVERIFY(platform_->messages.isEmpty());
}

// The document changed after the state it shows was recorded (a change that
// was never recorded, a zoom): Undo still shows the previous state exactly.
void TestChunkedText::unrecordedChangesAreUndoneToo()
{
    auto doc = sampleDocument(3);
    const QByteArray before = documentXmlText(*doc);
    retitle(*doc, 0, QStringLiteral("Recorded"));
    UndoSaveState(*doc);
    retitle(*doc, 3, QStringLiteral("Not recorded"));
    doc->DokumentParametrar.setReal(SettingKey::bildSkala, 3.0);
    UndoPrevState(*doc);
    QCOMPARE(documentXmlText(*doc), before);
    retitle(*doc, 2, QStringLiteral("Not recorded either"));
    UndoNextState(*doc);
    UndoPrevState(*doc);
    QCOMPARE(documentXmlText(*doc), before);
}

void TestChunkedText::restoreThatComesOutWrongReadsTheWholeState_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("broken"); // the event changed behind the fingerprints' back
    const QString undo = QStringLiteral("EditUndo");
    const QString redo = QStringLiteral("EditRedo");
    // Events away from the edited one (the fourth): those beside it are
    // linked to a rebuilt event and looked at again anyway.
    QTest::newRow("undo, first event") << undo << 0;
    QTest::newRow("undo, second event") << undo << 1;
    QTest::newRow("undo, last event") << undo << 5;
    QTest::newRow("redo, first event") << redo << 0;
    QTest::newRow("redo, last event") << redo << 5;
}

// Undo and Redo rebuild only the events that differ and keep the others as
// they are, matched by fingerprints taken earlier. When a kept event does
// not write the state after all (here: the fingerprints were taken while the
// document was promised to hold still, and an event the two states share
// changed anyway), the rebuilt events are checked before the document takes
// them, in every build, and the whole state is read instead: the document
// writes exactly the text recorded.
void TestChunkedText::restoreThatComesOutWrongReadsTheWholeState()
{
    QFETCH(QString, command);
    QFETCH(int, broken);
    HandelseFonster* window = test::showSampleWindow(3);
    const auto close = qScopeGuard([window] { test::discardWindow(window); });
    AnalysisDocument& doc = window->document();
    QCOMPARE(doc.Handelserna.size(), size_t(6));
    const QByteArray before = documentXmlText(doc);
    window->session().apply(ChangeKind::Edited, [&] {
        retitle(doc, 3, QStringLiteral("Edited"));
        return true;
    });
    const QByteArray after = documentXmlText(doc);
    const bool undo = command == QStringLiteral("EditUndo");
    if (!undo)
        QVERIFY(test::triggerCommand(*window, "EditUndo"));
    {
        const DocumentHoldsStill still(doc);
        (void)eventPrints(doc);
        retitle(doc, static_cast<size_t>(broken), QStringLiteral("Never recorded"));
        QVERIFY(test::triggerCommand(*window, qPrintable(command)));
    }
    QCOMPARE(documentXmlText(doc), undo ? before : after);
    compareWithWholeWrite(doc);
    QCOMPARE(doc.Handelserna.at(3)->namn == QStringLiteral("Edited"), !undo);
    QVERIFY(platform_->messages.isEmpty());
}

// 100 edits of varied text in a document of 200 events: the states share
// every chunk that did not change, so they hold a few documents' worth, not
// a hundred.
void TestChunkedText::statesShareUnchangedChunks()
{
    auto doc = sampleDocument(200);
    const qint64 size = documentXmlText(*doc).size();
    for (int i = 0; i < 100; ++i) {
        const size_t event = static_cast<size_t>(i * 37) % doc->Handelserna.size();
        doc->Handelserna[event]->beskrivning = QStringLiteral("Edit %1: %2").arg(i).arg(QString(i % 17 + 1, QChar(u'a' + i % 26)));
        UndoSaveState(*doc);
    }
    QCOMPARE(doc->undoStateCount(), 102);
    BackgroundWriter::instance().finishAll(); // the chunks are packed on the worker
    QVERIFY2(doc->history.heldBytes() < 5 * size,
             qPrintable(QStringLiteral("%1 bytes held for a text of %2").arg(doc->history.heldBytes()).arg(size)));
    // Shared, not copied: the last two states have all but one chunk in common.
    const ChunkedText& last = doc->history.state(101);
    const ChunkedText& before = doc->history.state(100);
    int shared = 0;
    for (size_t i = 0; i < last.chunks.size(); ++i)
        shared += last.chunks[i] == before.chunks[i] ? 1 : 0;
    QCOMPARE(shared, static_cast<int>(last.chunks.size()) - 1);
}

void TestChunkedText::chunkReadsTheSameBeforeAndAfterPacking()
{
    const QByteArray text = QByteArray("\n<handelse idnr=\"H1\">").repeated(40);
    TextChunk chunk(Fingerprint{1, 2}, text);
    QCOMPARE(chunk.text(), text);
    chunk.pack();
    QVERIFY(chunk.heldBytes() < text.size() / 4);
    QCOMPARE(chunk.text(), text);
    QCOMPARE(chunk.size(), text.size());
    TextChunk tiny(Fingerprint{3, 4}, QByteArray("\n</root>\n"));
    tiny.pack(); // packing would make it longer: kept as written
    QCOMPARE(tiny.text(), QByteArray("\n</root>\n"));
}

void TestChunkedText::eventRecordsOfAnythingElseAreRefused_data()
{
    QTest::addColumn<QByteArray>("records");
    QTest::newRow("two events") << QByteArray("<handelse idnr=\"H1\"/><handelse idnr=\"H2\"/>");
    QTest::newRow("no event") << QByteArray("<orsak idnr=\"H1-O1\"/>");
    QTest::newRow("broken") << QByteArray("<handelse idnr=\"H1\"><namn>x</handelse>");
    QTest::newRow("a node the reader warns about") << QByteArray("<handelse idnr=\"H1\"/><other/>");
    QTest::newRow("nothing") << QByteArray();
}

void TestChunkedText::eventRecordsOfAnythingElseAreRefused()
{
    QFETCH(QByteArray, records);
    AnalysisDocument doc;
    QVERIFY(!readEventRecords(doc, records));
    QVERIFY(readEventRecords(doc, "<handelse idnr=\"H1\"><namn>x</namn></handelse>"));
    QVERIFY(platform_->messages.isEmpty());
}

QTEST_MAIN(TestChunkedText)
#include "tst_chunkedtext.moc"
