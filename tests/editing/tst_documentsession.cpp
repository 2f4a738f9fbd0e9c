/*
 * Exercises DocumentSession on a document built in memory, with the scripted platform made current
 * before every test. One data-driven test applies each ChangeKind with a change function that
 * returns true, and looks at the document from inside the `changed` handler. There it checks which
 * boxes were renumbered and fitted, that layout has run, and that the undo state is only recorded
 * after the handler returns. Another test checks that selectionChanged fires once for each real
 * change of selection, including when the selected element leaves the document. The last checks
 * that gestures with nothing to do leave the XML text, the undo count, the changed mark and
 * stateChanged alone, and counts the beeps each gesture makes.
 */
#include "document/AnalysisDocument.h"
#include "editing/DocumentSession.h"
#include "model/Handelse.h"
#include "ScriptedPlatform.h"
#include "storage/DocumentXml.h"
#include "storage/UndoHistory.h"

#include "ModelBuilders.h"
#include "SampleAnalysis.h"

#include <QSignalSpy>
#include <QTest>

using namespace orlev;

// Registers ChangeKind as a metatype so that QTest can add and fetch data columns of that type.
Q_DECLARE_METATYPE(orlev::ChangeKind)

class TestDocumentSession : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function, so each one starts with this platform current; the same
    // member lives across all tests, which is why beeps are counted as a difference.
    void init() { platform_.installAsCurrent(); }
    void tailRunsItsStepsInOrder_data();
    void tailRunsItsStepsInOrder();
    void selectionIsToldOnceWhateverChangedIt();
    void gestureFreeNoOpRecordsNothing_data();
    void gestureFreeNoOpRecordsNothing();

private:
    // One instance for the whole test object, so its beep counter keeps growing from test to test.
    ScriptedPlatform platform_;
};

void TestDocumentSession::tailRunsItsStepsInOrder_data()
{
    QTest::addColumn<ChangeKind>("kind");
    // Expected value of tail.structural, and whether the event's identifier line is filled in when
    // `changed` arrives.
    QTest::addColumn<bool>("renumbered");
    // Whether the selected event (first) has grown taller than one unit by the time the views are
    // told.
    QTest::addColumn<bool>("selectedFitted");
    QTest::addColumn<bool>("otherFitted");
    // A plain edit renumbers and fits nothing, yet the boxes must still be laid out, because the
    // fourth check expects "1" in every row.
    QTest::newRow("edited") << ChangeKind::Edited << false << false << false;
    // Renumbered boxes are fitted to their new identifier line.
    QTest::newRow("restructured") << ChangeKind::Restructured << true << true << true;
    // A cell edit fits only the selected box and leaves the other one at its height.
    QTest::newRow("cell edited") << ChangeKind::CellEdited << false << true << false;
    // Restyling and importing fit both boxes but do not renumber.
    QTest::newRow("restyled") << ChangeKind::Restyled << false << true << true;
    QTest::newRow("imported") << ChangeKind::Imported << false << true << true;
}

// What the views see when `changed` arrives: numbers, sizes and layout are
// done, the undo state is not yet recorded; it follows once.
void TestDocumentSession::tailRunsItsStepsInOrder()
{
    QFETCH(ChangeKind, kind);
    QFETCH(bool, renumbered);
    QFETCH(bool, selectedFitted);
    QFETCH(bool, otherFitted);

    AnalysisDocument doc;
    // Appends an event at position -1, the end, since back() then holds it, and returns a
    // reference to it; the events are owned through unique_ptr, so earlier references survive
    // later appends.
    auto add = [&doc](const char* title) -> Handelse& {
        doc.AddHandelse(std::make_unique<Handelse>(QString::fromLatin1(title)), -1);
        return *doc.Handelserna.back();
    };
    Handelse& first = add("First event with a title long enough to need lines");
    Handelse& second = add("Second event with a title long enough to need lines");
    // Both boxes are set up the same way and small. A height above 1 seen in the handler therefore
    // means the session fitted the box, and a larger Xpos for the second event means the session
    // laid them out.
    test::setBox(first, 0, 0, 120, 1);
    test::setBox(second, 0, 0, 120, 1);
    // Restarts the history after the setup edits, so the count taken below is a fresh baseline.
    RestartUndoHistory(doc);
    DocumentSession session(doc);
    session.select(&first);
    // Taken after select(), so selecting does not count as a recorded state.
    const int states = doc.undoStateCount();

    QStringList seen;
    // Connected in the same thread, so the handler runs inside apply() while the tail is still in
    // progress. A failing QCOMPARE only returns from the lambda and leaves `seen` short, which the
    // size check below then catches.
    connect(&session, &DocumentSession::changed, this, [&](const ChangeTail& tail) {
        QCOMPARE(tail.structural, renumbered);
        QCOMPARE(doc.undoStateCount(), states); // recorded after the views follow
        // Pushes four entries for each emission: identifier, first fitted, second fitted, second
        // placed to the right of the first.
        seen << first.IDNRStr << QString::number(first.h > 1) << QString::number(second.h > 1)
             << QString::number(second.Xpos > first.Xpos);
    });
    // The change function reports that it changed something, so the full tail runs.
    QVERIFY(session.apply(kind, [] { return true; }));

    // Exactly four entries means `changed` was emitted exactly once.
    QCOMPARE(seen.size(), 4);
    // The events were added without numbers, so a non-empty identifier shows that renumbering
    // happened.
    QCOMPARE(!seen.at(0).isEmpty(), renumbered);
    QCOMPARE(seen.at(1), QString::number(selectedFitted));
    QCOMPARE(seen.at(2), QString::number(otherFitted));
    QCOMPARE(seen.at(3), QStringLiteral("1")); // laid out
    // The one state is recorded only after the handler has returned.
    QCOMPARE(doc.undoStateCount(), states + 1);
    QVERIFY(doc.isChanged());
}

void TestDocumentSession::selectionIsToldOnceWhateverChangedIt()
{
    AnalysisDocument doc;
    doc.AddHandelse(std::make_unique<Handelse>(QStringLiteral("Event")), -1);
    Handelse* event = doc.Handelserna.back().get();
    DocumentSession session(doc);
    QSignalSpy told(&session, &DocumentSession::selectionChanged);
    // Selecting the element that is already selected must not notify a second time.
    session.select(event);
    session.select(event);
    QCOMPARE(told.count(), 1);
    QVERIFY(event->markeratElement);
    // The element leaves the document: the selection clears and it is told.
    doc.clearEvents();
    QCOMPARE(told.count(), 2);
    QVERIFY(!doc.valtElement());
    // An element of no document selects nothing.
    Handelse stranger(QStringLiteral("Elsewhere"));
    // This element belongs to no document, so selecting it is ignored and nothing is emitted.
    session.select(&stranger);
    QCOMPARE(told.count(), 2);
}

void TestDocumentSession::gestureFreeNoOpRecordsNothing_data()
{
    QTest::addColumn<QString>("gesture");
    // Undo at the start of the history and redo at its end beep once each; the other two no-ops
    // are silent.
    QTest::addColumn<int>("beeps");
    QTest::newRow("undo at the start of the history") << "undo" << 1;
    QTest::newRow("redo at the end of the history") << "redo" << 1;
    QTest::newRow("adjust size when every box fits") << "adjust size" << 0;
    QTest::newRow("change tail without a change") << "tail" << 0;
}

// A gesture that finds nothing to do leaves the document exactly as it was:
// no undo state, no changed mark, the same text.
void TestDocumentSession::gestureFreeNoOpRecordsNothing()
{
    QFETCH(QString, gesture);
    QFETCH(int, beeps);
    AnalysisDocument doc;
    test::buildSampleAnalysis(doc);
    DocumentSession session(doc);
    // Every box fits its text now.
    session.apply(ChangeKind::Restyled, [] { return true; });
    // The baseline is reset after the fitting pass, so its undo state and changed mark are not
    // counted.
    RestartUndoHistory(doc);
    doc.setChanged(false);
    const QByteArray before = documentXmlText(doc);
    const int states = doc.undoStateCount();
    // The spy is created after setup, so the earlier apply's emissions are not counted.
    QSignalSpy told(&session, &DocumentSession::stateChanged);
    const int beepsBefore = platform_.beeps;

    // The history was just restarted, so there is neither a step to undo nor one to redo.
    if (gesture == QLatin1String("undo"))
        UndoPrevState(doc);
    else if (gesture == QLatin1String("redo"))
        UndoNextState(doc);
    else if (gesture == QLatin1String("adjust size"))
        session.apply(ChangeKind::Restyled, [] { return true; });
    else
        session.apply(ChangeKind::Edited, [] { return true; });

    // Compares the serialized bytes, so any change at all to the document would show.
    QCOMPARE(documentXmlText(doc), before);
    QCOMPARE(doc.undoStateCount(), states);
    QVERIFY(!doc.isChanged());
    QCOMPARE(told.count(), 0);
    QCOMPARE(platform_.beeps - beepsBefore, beeps);
}

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestDocumentSession)
#include "tst_documentsession.moc"
