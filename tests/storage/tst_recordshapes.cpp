// An event's shape: what is left of its records without identifiers, links,
// positions and sizes. Two events of one shape differ only in their
// placements, and an event given another's placement writes exactly what
// that one writes; every other difference makes another shape.
#include "document/AnalysisDocument.h"
#include "document/EventPlacement.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "storage/DocumentXml.h"
#include "storage/ElementRecords.h"
#include "storage/HashSink.h"

#include "SampleAnalysis.h"

#include <QTest>

#include <functional>

using namespace orlev;

namespace {

using Change = std::function<void(Handelse&)>;

// Writes the event's records into a HashSink rather than as text, so tests compare fingerprints:
// `shape` must stay equal across placement changes, and `whole` catches every difference.
RecordFingerprints printsOf(const Handelse& event)
{
    HashSink sink;
    ElementRecords::writeEventRecords(event, sink);
    return sink.takeBoth();
}

// The first event of the sample analysis: causes at three depths, a
// barrier, a deviation with both boxes, two text boxes, column values; its
// neighbour follows it.
std::unique_ptr<AnalysisDocument> sample()
{
    // A new document on each call, so every data row changes a fresh, unchanged sample and no row
    // sees another's change.
    auto doc = std::make_unique<AnalysisDocument>();
    test::buildSampleAnalysis(*doc);
    return doc;
}

// Indexes without checks into the first cause's second sub-cause's first sub-cause, the element
// listed as H1-O1.2.1 in the record order below; it relies on the sample having that path.
Orsak& subSubCause(Handelse& event)
{
    return *event.Orsaker[0]->Orsaker[1]->Orsaker[0];
}

} // namespace

class TestRecordShapes : public QObject {
    Q_OBJECT
private slots:
    void placementKeepsTheShape_data();
    void placementKeepsTheShape();
    void otherChangesMakeAnotherShape_data();
    void otherChangesMakeAnotherShape();
    void placementOfAnotherStructureIsRefused();
};

// Each row changes only identifiers, positions or sizes. It does so on the event itself and on
// each kind of element inside it: the barrier's text area, the deviation's second box, the deepest
// cause and a text box.
void TestRecordShapes::placementKeepsTheShape_data()
{
    QTest::addColumn<Change>("change");
    QTest::newRow("renumbered") << Change([](Handelse& e) { e.SetIDNR(42); });
    QTest::newRow("event moved") << Change([](Handelse& e) { e.Xpos += 100; e.Ypos -= 3; });
    QTest::newRow("event resized") << Change([](Handelse& e) { e.w += 10; e.h += 20; });
    QTest::newRow("text area") << Change([](Handelse& e) {
        e.Barriaren->textensYtaX += 1;
        e.Barriaren->textensYtaY += 2;
        e.Barriaren->textensYtaW += 3;
        e.Barriaren->textensYtaH += 4;
    });
    QTest::newRow("deviation's second box") << Change([](Handelse& e) {
        e.Avvikelsen->Xpos2 += 1;
        e.Avvikelsen->Ypos2 += 2;
        e.Avvikelsen->w2 += 3;
        e.Avvikelsen->h2 += 4;
    });
    QTest::newRow("sub-sub-cause moved") << Change([](Handelse& e) { subSubCause(e).Xpos += 9; });
    QTest::newRow("text box resized") << Change([](Handelse& e) { e.Fritexter[1]->h += 9; });
    // Changes four different elements at once, so one placement must carry all of them back.
    QTest::newRow("everything") << Change([](Handelse& e) {
        e.SetIDNR(7);
        e.Xpos = 1;
        e.Avvikelsen->Ypos = 2;
        subSubCause(e).w = 3;
    });
}

// Beyond equal shapes, a round trip. Applying the placement taken before the change must restore
// the old records byte for byte, and applying the one taken after must redo the change. So the
// placement alone holds every difference between two events of one shape.
void TestRecordShapes::placementKeepsTheShape()
{
    QFETCH(Change, change);
    auto doc = sample();
    Handelse& event = *doc->Handelserna[0];
    const RecordFingerprints before = printsOf(event);
    const EventPlacement placed = placementOf(event);
    change(event);
    const RecordFingerprints after = printsOf(event);
    QCOMPARE(after.shape, before.shape);
    // Unless `whole` differs, the row's change never reached the records, and the equal shape
    // would prove nothing.
    QVERIFY(after.whole != before.whole);
    // Given its old placement back, it writes its old records exactly.
    const EventPlacement changed = placementOf(event);
    QVERIFY(applyPlacement(event, placed));
    QCOMPARE(printsOf(event).whole, before.whole);
    QVERIFY(applyPlacement(event, changed));
    QCOMPARE(printsOf(event).whole, after.whole);
}

// Rows cover texts, flags, font and line settings, colours, a column value, the row, and fields of
// the deepest cause and of the deviation's second box. They also cover structure: a text box,
// sub-causes, the barrier or the link forward taken away. None of these is a placement.
void TestRecordShapes::otherChangesMakeAnotherShape_data()
{
    QTest::addColumn<Change>("change");
    QTest::newRow("title") << Change([](Handelse& e) { e.namn += QLatin1Char('x'); });
    QTest::newRow("description") << Change([](Handelse& e) { e.beskrivning = QStringLiteral("new"); });
    QTest::newRow("kind number") << Change([](Handelse& e) { e.typ += 1; });
    QTest::newRow("automatic placement") << Change([](Handelse& e) { e.automatiskPlacering = !e.automatiskPlacering; });
    QTest::newRow("automatic height") << Change([](Handelse& e) { e.autoHojd = !e.autoHojd; });
    QTest::newRow("fixed width") << Change([](Handelse& e) { e.fastVidd = !e.fastVidd; });
    QTest::newRow("widest") << Change([](Handelse& e) { e.minMaxVidd += 1; });
    QTest::newRow("font size") << Change([](Handelse& e) { e.fontSize += 1; });
    QTest::newRow("font") << Change([](Handelse& e) { e.rutFont = QStringLiteral("Other"); });
    QTest::newRow("line size") << Change([](Handelse& e) { e.lineSize += 1; });
    // `^= 1` flips the lowest bit, the smallest change a colour can take, yet enough for another
    // shape.
    QTest::newRow("fill colour") << Change([](Handelse& e) { e.backColor ^= 1; });
    QTest::newRow("frame colour") << Change([](Handelse& e) { e.frameColor ^= 1; });
    QTest::newRow("text colour") << Change([](Handelse& e) { e.textColor ^= 1; });
    // Uses the first column key, so the sample event must have at least one column.
    QTest::newRow("column value") << Change([](Handelse& e) { e.Kolumner.setValue(e.Kolumner.keyAt(0), QStringLiteral("v")); });
    // `1 - rad` differs from `rad` for every integer, so this row always changes it.
    QTest::newRow("row") << Change([](Handelse& e) { e.rad = 1 - e.rad; });
    QTest::newRow("factor") << Change([](Handelse& e) { subSubCause(e).faktor = QStringLiteral("Other factor"); });
    QTest::newRow("corner") << Change([](Handelse& e) { subSubCause(e).hornRundning += 1; });
    QTest::newRow("expected outcome") << Change([](Handelse& e) { e.Avvikelsen->forvantatUtfall += QLatin1Char('!'); });
    QTest::newRow("second box title") << Change([](Handelse& e) { e.Avvikelsen->namn2 += QLatin1Char('!'); });
    QTest::newRow("second box font size") << Change([](Handelse& e) {
        e.Avvikelsen->boxAppearance(Avvikelse::kExpectedOutcomeBox).fontSize += 1;
    });
    QTest::newRow("text box text") << Change([](Handelse& e) { e.Fritexter[0]->namn += QLatin1Char('!'); });
    QTest::newRow("text box removed") << Change([](Handelse& e) { e.Fritexter.pop_back(); });
    QTest::newRow("sub-cause removed") << Change([](Handelse& e) { e.Orsaker[0]->Orsaker[1]->Orsaker.clear(); });
    QTest::newRow("no barrier") << Change([](Handelse& e) { e.Barriaren.reset(); });
    // The sample's first event links forward to its neighbour; dropping that link must give
    // another shape.
    QTest::newRow("no link forward") << Change([](Handelse& e) { e.child = nullptr; });
}

void TestRecordShapes::otherChangesMakeAnotherShape()
{
    QFETCH(Change, change);
    auto doc = sample();
    Handelse& event = *doc->Handelserna[0];
    const RecordFingerprints before = printsOf(event);
    change(event);
    const RecordFingerprints after = printsOf(event);
    // Both must differ: the change lies outside the placement, so it shows in the full records as
    // well as in the shape.
    QVERIFY(after.shape != before.shape);
    QVERIFY(after.whole != before.whole);
}

// A placement is element by element in record order: an event with another
// number of elements is left as it is.
void TestRecordShapes::placementOfAnotherStructureIsRefused()
{
    // The third event has another number of elements than the first, whose placement lists ten. So
    // applyPlacement must return false and leave the third event's records exactly as they were.
    auto doc = sample();
    Handelse& full = *doc->Handelserna[0];
    Handelse& plain = *doc->Handelserna[2];
    const RecordFingerprints before = printsOf(plain);
    QVERIFY(!applyPlacement(plain, placementOf(full)));
    QCOMPARE(printsOf(plain).whole, before.whole);
    // Record order: the event, its causes depth first, barrier, deviation,
    // text boxes.
    const EventPlacement placement = placementOf(full);
    // Collects the identifiers in placement order. The expected list goes depth first over causes
    // (O1, then O1.1, O1.2 and O1.2.1, then O2), followed by B, A, T1 and T2.
    QStringList order;
    for (const ElementPlacement& element : placement.elements)
        order << element.identifier;
    QCOMPARE(order, QStringList({QStringLiteral("H1"), QStringLiteral("H1-O1"), QStringLiteral("H1-O1.1"),
                                 QStringLiteral("H1-O1.2"), QStringLiteral("H1-O1.2.1"), QStringLiteral("H1-O2"),
                                 QStringLiteral("H1-B"), QStringLiteral("H1-A"), QStringLiteral("H1-T1"),
                                 QStringLiteral("H1-T2")}));
}

QTEST_GUILESS_MAIN(TestRecordShapes)
#include "tst_recordshapes.moc"
