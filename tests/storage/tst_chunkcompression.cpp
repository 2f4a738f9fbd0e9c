// Undo states of large documents are packed on the background worker in
// steps: every packed state reads back exactly, and an autosave write handed
// over while a large state is being packed waits for one step, not for all
// of the packing.
#include "document/AnalysisDocument.h"
#include "document/TextChunks.h"
#include "editing/DocumentSession.h"
#include "model/Handelse.h"
#include "storage/BackgroundWriter.h"
#include "storage/ChunkCompression.h"
#include "storage/DocumentXml.h"

#include "CommandWindow.h"
#include "ManualClock.h"
#include "ScriptedPlatform.h"
#include "TestSupport.h"
#include "WorkerGate.h"

#include <QMap>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>

#include <memory>
#include <new>

using namespace orlev;

namespace {

constexpr int kEvents = 200;

// A description of some kilobytes, different for every event and every
// edit, and of a length that differs with both, so each state's new chunks
// come to several packing steps (half a megabyte each).
QString description(int edit, int event)
{
    return QStringLiteral("Edit %1 of event %2: what was seen, and when. ")
        .arg(edit)
        .arg(event)
        .repeated(120 + (edit * 7 + event) % 13);
}

// Gives every event of the window's document a new description, as one
// change through the window's session: every event's chunk is new.
void describeEveryEvent(HandelseFonster& window, int edit)
{
    AnalysisDocument& doc = window.document();
    window.session().apply(ChangeKind::Edited, [&] {
        for (size_t i = 0; i < doc.Handelserna.size(); ++i)
            doc.Handelserna[i]->beskrivning = description(edit, static_cast<int>(i));
        return true;
    });
}

// The bytes the event chunks of a state hold, and their length as written.
std::pair<qsizetype, qsizetype> heldAndWritten(const ChunkedText& state)
{
    std::pair<qsizetype, qsizetype> sizes;
    for (const ChunkPtr& chunk : state.chunks) {
        if (chunk->event()) {
            sizes.first += chunk->heldBytes();
            sizes.second += chunk->size();
        }
    }
    return sizes;
}

// Bytes with nothing to pack in them.
QByteArray noise()
{
    QByteArray bytes(10'000, Qt::Uninitialized);
    quint32 state = 12345;
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// The text of state `point`, or a note that it could not be unpacked.
QByteArray stateText(const AnalysisDocument& doc, int point)
{
    try {
        return doc.undoState(point).toUtf8();
    } catch (const std::bad_alloc&) {
        return QByteArrayLiteral("(cannot be unpacked)");
    }
}

} // namespace

class TestChunkCompression : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void largeStatesReadBackExactly();
    void writeRunsBeforeLargePackingEnds();
    void packedFormIsWhatQtUnpacks_data();
    void packedFormIsWhatQtUnpacks();

private:
    // A shown window whose document holds kEvents described events, recorded.
    HandelseFonster* largeDocumentWindow();

    std::unique_ptr<ScriptedPlatform> platform_;
};

void TestChunkCompression::init()
{
    platform_ = std::make_unique<ScriptedPlatform>();
    platform_->installAsCurrent();
    platform_->setFontFamilies({"Carlito", "DejaVu Sans"});
}

void TestChunkCompression::cleanup()
{
    setPackingStepHookForTesting({});
    // The autosave writes end before the platform's Documents folder goes.
    BackgroundWriter::instance().finishAll();
    platform_.reset();
}

HandelseFonster* TestChunkCompression::largeDocumentWindow()
{
    HandelseFonster* window = test::showCommandWindow();
    test::showAnalysis(*window, [](AnalysisDocument& d) {
        test::addNumberedEvents(d, kEvents);
        for (int i = 0; i < kEvents; ++i)
            d.Handelserna[static_cast<size_t>(i)]->beskrivning = description(0, i);
    });
    return window;
}

// States whose new chunks take several packing steps are packed (all but
// the two newest) and read back exactly: each state's text, and the document
// every Undo and Redo through them shows, reading the packed events again.
void TestChunkCompression::largeStatesReadBackExactly()
{
    HandelseFonster* window = largeDocumentWindow();
    const auto close = qScopeGuard([window] { test::discardWindow(window); });
    AnalysisDocument& doc = window->document();
    QMap<int, QByteArray> recorded;
    recorded.insert(doc.undoPoint(), documentXmlText(doc));
    for (int edit = 1; edit <= 3; ++edit) {
        describeEveryEvent(*window, edit);
        recorded.insert(doc.undoPoint(), documentXmlText(doc));
    }
    BackgroundWriter::instance().finishAll();
    const int newest = doc.undoPoint();
    const int oldest = newest - 3;
    for (const int packedState : {oldest, oldest + 1}) {
        const auto [held, written] = heldAndWritten(doc.history.state(packedState));
        QVERIFY2(held < written / 4, qPrintable(QStringLiteral("%1 of %2").arg(held).arg(written)));
    }
    for (auto it = recorded.cbegin(); it != recorded.cend(); ++it)
        QCOMPARE(stateText(doc, it.key()), it.value());
    for (int point = newest - 1; point >= oldest; --point) {
        QVERIFY(test::triggerCommand(*window, "EditUndo"));
        QCOMPARE(doc.undoPoint(), point);
        QCOMPARE(documentXmlText(doc), recorded.value(point));
    }
    for (int point = oldest + 1; point <= newest; ++point) {
        QVERIFY(test::triggerCommand(*window, "EditRedo"));
        QCOMPARE(doc.undoPoint(), point);
        QCOMPARE(documentXmlText(doc), recorded.value(point));
    }
    QVERIFY(platform_->messages.isEmpty());
}

// The autosave write of a change lands while the first step of packing a
// large state is still under way (held here): it never waits for packing.
void TestChunkCompression::writeRunsBeforeLargePackingEnds()
{
    // Writes take no time on this clock, however slowly the machine runs
    // them: the write of a change is due at once, never held back by the
    // time the write before it took.
    test::ManualClock clock;
    ApplicationWriter owner({}, BackgroundWriter::Order::Paced, clock.source());
    BackgroundWriter& writer = owner.writer();
    HandelseFonster* window = largeDocumentWindow();
    const auto close = qScopeGuard([window] { test::discardWindow(window); });
    // The states held as written are this document's large ones.
    describeEveryEvent(*window, 1);
    describeEveryEvent(*window, 2);
    writer.finishAll();
    const QString path = window->document().autosparfil;
    QVERIFY(!path.isEmpty());

    // The steps own their share of what they use, as the packing thread may
    // still be in one when the test has ended.
    const auto entered = std::make_shared<QSemaphore>();
    const auto open = std::make_shared<QSemaphore>();
    const auto steps = std::make_shared<int>(0);
    const auto letGo = qScopeGuard([open] { open->release(); });
    setPackingStepHookForTesting([entered, open, steps] {
        if (++*steps == 1) {
            entered->release();
            open->acquire();
        }
    });
    // Hands the oldest held state to the packing thread, and the autosave
    // write of the new one.
    describeEveryEvent(*window, 3);
    setPackingStepHookForTesting({});
    const QByteArray newest = documentXmlText(window->document());
    QVERIFY(entered->tryAcquire(1, int(std::chrono::milliseconds(test::kWriterWaitLimit).count())));
    QVERIFY2(test::noWriteDue(writer), "the write waited for the packing step under way");
    QCOMPARE(*steps, 1);
    QCOMPARE(test::fileBytes(path), newest);
    open->release();
    writer.finishAll();
    QVERIFY(*steps >= 2);
    QCOMPARE(test::fileBytes(path), newest);
}

void TestChunkCompression::packedFormIsWhatQtUnpacks_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<bool>("gains"); // packing makes it smaller
    AnalysisDocument document;
    test::addNumberedEvents(document, 3);
    document.Handelserna[1]->beskrivning = description(1, 1);
    QTest::newRow("nothing") << QByteArray() << false;
    QTest::newRow("one byte") << QByteArray("x") << false;
    QTest::newRow("shorter than the packed form's length") << QByteArray("abcd") << false;
    QTest::newRow("a closing tag") << QByteArray("\n</root>\n") << false;
    QTest::newRow("bytes that do not pack") << noise() << false;
    QTest::newRow("a document's text") << documentXmlText(document) << true;
    QTest::newRow("a long description") << description(2, 7).toUtf8() << true;
    QTest::newRow("megabytes of one line") << QByteArray("<xpos>156</xpos>\n").repeated(200'000) << true;
}

// Packing keeps one zlib stream per thread: whatever was packed before on
// the thread, a text's packed form is what qCompress makes of it at the
// same level, which qUncompress (the reader of packed chunks) reads back
// exactly; a text that packing would not make smaller is left unpacked.
void TestChunkCompression::packedFormIsWhatQtUnpacks()
{
    QFETCH(QByteArray, raw);
    QFETCH(bool, gains);
    // Other texts first, so the stream has been used, once left part-way
    // (the bytes that do not pack), and must start afresh.
    QVERIFY(!TextChunk::packedForm(description(3, 3).toUtf8()).isEmpty());
    QVERIFY(TextChunk::packedForm(noise()).isEmpty());
    const QByteArray packed = TextChunk::packedForm(raw);
    QCOMPARE(!packed.isEmpty(), gains);
    if (!gains)
        return;
    QVERIFY(packed.size() < raw.size());
    QCOMPARE(packed, qCompress(raw, 1));
    QCOMPARE(qUncompress(packed), raw);
}

QTEST_MAIN(TestChunkCompression)
#include "tst_chunkcompression.moc"
