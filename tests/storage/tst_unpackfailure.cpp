// An Undo or Redo whose state cannot be unpacked whole (memory ran out while
// a packed chunk of it was unpacked) leaves the document exactly as it was:
// its events and settings, the selection, the place in the history with the
// commands it enables, the changed mark, the autosave file, and what a Save
// then writes. The user is told with the program's memory message, and the
// same step works once memory is back.
#include "document/AnalysisDocument.h"
#include "document/TextChunks.h"
#include "editing/DocumentSession.h"
#include "model/Handelse.h"
#include "storage/BackgroundWriter.h"
#include "storage/DocumentXml.h"
#include "storage/EventFingerprints.h"

#include "CommandWindow.h"
#include "SampleAnalysis.h"
#include "ScriptedPlatform.h"
#include "TestSupport.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace orlev;

namespace {

// Which chunk of the state a step goes to cannot be unpacked.
enum class Failing {
    Head,        // settings and columns, read first by every step
    EditedEvent, // the one event the step reads again
    MovedEvent,  // an event the step moves: unpacked after it was moved, or by a whole reading
};

// The change a step takes back or makes again.
enum class Change {
    Retitle,   // one event's title: the step reads that event
    MoreSpace, // the space between the events: every later event moves
};

constexpr size_t kEdited = 3;

// While it lives, unpacking `chunk` fails as it does when memory runs out.
class UnpackingFails {
public:
    explicit UnpackingFails(const TextChunk* chunk)
    {
        setUnpackFailureForTesting([chunk](const TextChunk& unpacked) { return &unpacked == chunk; });
    }
    ~UnpackingFails() { setUnpackFailureForTesting({}); }
    UnpackingFails(const UnpackingFails&) = delete;
    UnpackingFails& operator=(const UnpackingFails&) = delete;
};

// Every chunk of every state packed, as older states are in a long session.
void packEveryState(const AnalysisDocument& doc)
{
    BackgroundWriter::instance().finishAll();
    for (const ChunkedText& state : doc.history.states()) {
        for (const ChunkPtr& chunk : state.chunks)
            chunk->pack();
    }
}

// What a step must leave as it was, as the window shows it: the document's
// text, and its place in the history with everything around it.
struct Shown {
    QByteArray text;
    QString state;

    static Shown of(HandelseFonster& window)
    {
        window.commands().refresh();
        const AnalysisDocument& doc = window.document();
        const auto enabled = [&window](const char* command) {
            return window.commands().action(QString::fromLatin1(command))->isEnabled() ? "on" : "off";
        };
        const QUORObjekt* selected = doc.valtElement();
        return {documentXmlText(doc),
                QStringLiteral("%1 events, selected %2 at %3, point %4, Undo %5, Redo %6, changed %7")
                    .arg(doc.Handelserna.size())
                    .arg(selected ? selected->IDNRStr : QStringLiteral("none"))
                    .arg(quintptr(selected), 0, 16)
                    .arg(doc.undoPoint())
                    .arg(QLatin1String(enabled("EditUndo")), QLatin1String(enabled("EditRedo")))
                    .arg(doc.isChanged())};
    }
};

} // namespace

Q_DECLARE_METATYPE(Failing)
Q_DECLARE_METATYPE(Change)

class TestUnpackFailure : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void stepLeavesTheDocumentAsItWas_data();
    void stepLeavesTheDocumentAsItWas();

private:
    std::unique_ptr<ScriptedPlatform> platform_;
    QTemporaryDir saved_;
};

void TestUnpackFailure::init()
{
    platform_ = std::make_unique<ScriptedPlatform>();
    platform_->installAsCurrent();
    platform_->setFontFamilies({"Carlito", "DejaVu Sans"});
}

void TestUnpackFailure::cleanup()
{
    // The autosave writes end before the platform's Documents folder goes.
    BackgroundWriter::instance().finishAll();
    platform_.reset();
}

void TestUnpackFailure::stepLeavesTheDocumentAsItWas_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<Change>("change");
    QTest::addColumn<Failing>("failing");
    // An event changed where the fingerprints taken earlier do not see it:
    // the step cannot rebuild only what changed and reads the whole state.
    QTest::addColumn<bool>("readWhole");
    // Saved before the step: unchanged, and no autosave file.
    QTest::addColumn<bool>("savedBefore");
    const QString undo = QStringLiteral("EditUndo");
    const QString redo = QStringLiteral("EditRedo");
    // The space between the events is recorded in the head, which the step
    // must then read; a title is not.
    QTest::newRow("undo, head") << undo << Change::MoreSpace << Failing::Head << false << false;
    QTest::newRow("undo, an event read again") << undo << Change::Retitle << Failing::EditedEvent << false << false;
    QTest::newRow("undo, an event moved") << undo << Change::MoreSpace << Failing::MovedEvent << false << false;
    QTest::newRow("undo, whole reading") << undo << Change::MoreSpace << Failing::MovedEvent << true << false;
    QTest::newRow("redo, head, saved") << redo << Change::MoreSpace << Failing::Head << false << true;
    QTest::newRow("redo, an event read again, saved") << redo << Change::Retitle << Failing::EditedEvent << false << true;
    QTest::newRow("redo, an event moved, saved") << redo << Change::MoreSpace << Failing::MovedEvent << false << true;
    QTest::newRow("redo, whole reading, saved") << redo << Change::MoreSpace << Failing::MovedEvent << true << true;
}

void TestUnpackFailure::stepLeavesTheDocumentAsItWas()
{
    QFETCH(QString, command);
    QFETCH(Change, change);
    QFETCH(Failing, failing);
    QFETCH(bool, readWhole);
    QFETCH(bool, savedBefore);
    HandelseFonster* window = test::showSampleWindow(3);
    const auto close = qScopeGuard([window] { test::discardWindow(window); });
    AnalysisDocument& doc = window->document();
    if (change == Change::Retitle) {
        window->session().apply(ChangeKind::Edited, [&] {
            doc.Handelserna.at(kEdited)->namn = QStringLiteral("Edited");
            return true;
        });
    } else {
        QVERIFY(test::triggerCommand(*window, "AnalysdelGles"));
    }
    const bool undo = command == QStringLiteral("EditUndo");
    if (!undo)
        QVERIFY(test::triggerCommand(*window, "EditUndo"));
    const int target = doc.undoPoint() + (undo ? -1 : 1);
    const QByteArray targetText = doc.undoState(target).toUtf8();
    const std::vector<ChunkPtr>& chunks = doc.history.state(target).chunks;
    const TextChunk* unpackable =
        failing == Failing::Head ? chunks.front().get() : chunks.at(kEdited + 1).get();
    packEveryState(doc);
    const QString savedPath = saved_.filePath(QStringLiteral("saved.quoh"));
    if (savedBefore) {
        platform_->queueSaveFile(savedPath);
        QVERIFY(test::triggerCommand(*window, "FileSaveAs"));
        QVERIFY(!doc.isChanged());
    }
    window->session().select(doc.Handelserna.at(1).get());
    platform_->messages.clear();

    std::optional<DocumentHoldsStill> still;
    if (readWhole) {
        still.emplace(doc);
        (void)eventPrints(doc);
        doc.Handelserna.at(0)->namn = QStringLiteral("Never recorded");
    }
    const Shown before = Shown::of(*window);
    const QByteArray autosavedBefore = savedBefore ? QByteArray() : test::autosavedBytes(doc);
    {
        const UnpackingFails fails(unpackable);
        QVERIFY(test::triggerCommand(*window, qPrintable(command)));
    }
    still.reset();

    const Shown after = Shown::of(*window);
    QCOMPARE(after.state, before.state);
    QCOMPARE(after.text, before.text);
    QCOMPARE(platform_->messages, QStringList{QStringLiteral("I have lost my memory!")});
    if (savedBefore)
        QVERIFY(doc.autosparfil.isEmpty());
    else
        QCOMPARE(test::autosavedBytes(doc), autosavedBefore);
    // A Save afterwards writes the document the window shows, whole.
    platform_->queueSaveFile(savedPath);
    QVERIFY(test::triggerCommand(*window, "FileSaveAs"));
    QCOMPARE(test::fileBytes(savedPath), before.text);

    // With memory back, the same step shows the state.
    platform_->messages.clear();
    QVERIFY(test::triggerCommand(*window, qPrintable(command)));
    QCOMPARE(doc.undoPoint(), target);
    QCOMPARE(documentXmlText(doc), targetText);
    QVERIFY(platform_->messages.isEmpty());
}

QTEST_MAIN(TestUnpackFailure)
#include "tst_unpackfailure.moc"
