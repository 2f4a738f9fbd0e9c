// The event: attachments, column values, cause lookup, and its geometry on
// the time line.
#include "ModelBuilders.h"

#include <QTest>

using namespace orlev;
using namespace orlev::test;

namespace {

// Builds `count` events named e1, e2, … with a fixed width of 120 and passes them through
// renumber. PlaceraMig on list[1] is measured against list[0], so the placement tests depend on
// this order.
std::vector<std::unique_ptr<Handelse>> events(int count)
{
    std::vector<std::unique_ptr<Handelse>> list;
    for (int i = 0; i < count; ++i) {
        list.push_back(std::make_unique<Handelse>(QStringLiteral("e%1").arg(i + 1)));
        // The fixed width keeps the placement numbers exact: with the previous box at x 0, the
        // next event lands at 0 + 120 + 60 = 180.
        list.back()->w = 120;
    }
    renumber(list);
    return list;
}

} // namespace

// QTest runs the private slots in declaration order. Each slot ending in _data supplies the rows
// for the slot of the same name, which reads them with QFETCH or compares against them with QTEST.
class TestEvent : public QObject {
    Q_OBJECT
private slots:
    void newEventHasNothingAttached();
    void attachingCountsKindsApart();
    void takingOutClearsTheOwnerLink_data();
    void takingOutClearsTheOwnerLink();
    void defineColumns();
    void columnNamesCoverTheDocumentsColumns_data();
    void columnNamesCoverTheDocumentsColumns();
    void findCauseAnywhereInTheTree();

    void placement_data();
    void placement();
    void newRowMovesRowBelowPreviousRow();
    void rowWalksTreatAnyNonZeroRadAsRowStart();
    void arrowAnchors_data();
    void arrowAnchors();
    void hitOrder();
    void moveCarriesAttachments();
    void causeBlockWidth();
    void extentsWithAndWithoutTextBoxes();
};

// In the expected lists, the first three document names (the built-in ones) never appear. The
// document's own columns come first, in document order. Keys the event holds that the document
// lacks follow after them.
void TestEvent::columnNamesCoverTheDocumentsColumns_data()
{
    QTest::addColumn<QStringList>("documentNames");
    QTest::addColumn<QStringList>("held");
    QTest::addColumn<QStringList>("expected");
    const QStringList builtIn{"IDNR", "Title", "Description"};
    // With no document names, the held keys come back in the order they were set, "b" before "a",
    // not sorted.
    QTest::newRow("no names given") << QStringList() << QStringList{"b", "a"}
                                    << QStringList{"b", "a"};
    QTest::newRow("holds none of them") << builtIn + QStringList{"a", "b"} << QStringList()
                                        << QStringList{"a", "b"};
    // "b" appears once even though it is both held and named by the document. The held key "own"
    // is appended after the document's columns.
    QTest::newRow("holds one, and one of its own")
        << builtIn + QStringList{"a", "b"} << QStringList{"own", "b"}
        << QStringList{"a", "b", "own"};
}

// An event holds only the values it was given; every document column can
// still be chosen for it (the event editor lists these names).
void TestEvent::columnNamesCoverTheDocumentsColumns()
{
    QFETCH(QStringList, documentNames);
    QFETCH(QStringList, held);
    QFETCH(QStringList, expected);
    Handelse e(QStringLiteral("e"));
    // kolumnNamn is the document's column list copied onto the event. Kolumner holds only values
    // actually set.
    e.kolumnNamn = documentNames;
    for (const QString& key : held)
        e.Kolumner.setValue(key, QStringLiteral("v"));
    QCOMPARE(e.columnNames(), expected);
}

void TestEvent::newEventHasNothingAttached()
{
    Handelse e(QStringLiteral("e"));
    // Each attachment kind has its own "has" test. All four are false on a new event, and so is
    // xHarOrsak.
    QVERIFY(!e.HarOrsaker() && !e.HarFritexter() && !e.HarBarriar() && !e.HarAvvikelse());
    QVERIFY(!e.xHarOrsak());
    QCOMPARE(e.GetAntalOrsaker(), 0);
    QCOMPARE(e.GetAntalFritexter(), 0);
    // Even a well-formed identifier finds nothing when no causes are held.
    QCOMPARE(e.GetThisOrsak(QStringLiteral("H1-O1")), nullptr);
    QCOMPARE(e.rad, 0);
    QVERIFY(!e.toppjustering);
    QVERIFY(e.Kolumner.isEmpty());
}

void TestEvent::attachingCountsKindsApart()
{
    Handelse e(QStringLiteral("e"));
    addCause(e, QStringLiteral("a"));
    addCause(e, QStringLiteral("b"));
    auto third = std::make_unique<Orsak>(QStringLiteral("c"), nullptr);
    Orsak* raw = third.get();
    // AddOrsak returns the new cause's zero-based position: two causes are already held, so the
    // third gets 2.
    QCOMPARE(e.AddOrsak(std::move(third)), 2);
    QCOMPARE(e.GetAntalOrsaker(), 3);
    QCOMPARE(raw->parent, &e);
    // Text boxes are counted apart from causes. The first text box returns position 0, and the
    // cause count stays at 3.
    QCOMPARE(e.AddFritext(std::make_unique<Fritext>(QStringLiteral("t"), nullptr)), 0);
    QCOMPARE(e.Fritexter.front()->parent, &e);
    QCOMPARE(e.GetAntalFritexter(), 1);
    QCOMPARE(e.GetAntalOrsaker(), 3);

    addDeviation(e);
    addBarrier(e);
    QVERIFY(e.HarAvvikelse() && e.HarBarriar());
    QCOMPARE(e.Avvikelsen->parent, &e);
    // TakeBarriar hands the barrier back as an owning pointer. After that, the event reports no
    // barrier.
    auto taken = e.TakeBarriar();
    QVERIFY(taken && !e.HarBarriar());
    // TakeFritext is given a raw pointer to a held text box and returns a non-null owner when it
    // finds it.
    QVERIFY(e.TakeFritext(e.Fritexter.front().get()));
    QVERIFY(!e.HarFritexter());
}

void TestEvent::takingOutClearsTheOwnerLink_data()
{
    QTest::addColumn<QString>("what");
    // One row per kind that can be taken out. The row name is also the only data value.
    for (const char* what : {"deviation", "barrier", "cause", "sub-cause", "text box"})
        QTest::newRow(what) << QString::fromLatin1(what);
}

// An element taken out of the tree (to move or delete it) points at no
// owner: nothing can reach the old owner, or a freed one, through it.
void TestEvent::takingOutClearsTheOwnerLink()
{
    QFETCH(QString, what);
    Handelse e(QStringLiteral("e"));
    // The sub-cause hangs under a cause rather than under the event. Taking it out therefore goes
    // through cause.TakeOrsak, not the event.
    Orsak& cause = addCause(e, QStringLiteral("cause"));
    Orsak& sub = addCause(cause, QStringLiteral("sub"));
    Fritext& text = addTextBox(e, QStringLiteral("note"));
    addDeviation(e);
    addBarrier(e);
    std::unique_ptr<QUORObjekt> taken;
    if (what == QLatin1String("deviation"))
        taken = e.TakeAvvikelse();
    else if (what == QLatin1String("barrier"))
        taken = e.TakeBarriar();
    else if (what == QLatin1String("cause"))
        taken = e.TakeOrsak(&cause);
    else if (what == QLatin1String("sub-cause"))
        taken = cause.TakeOrsak(&sub);
    else
        taken = e.TakeFritext(&text);
    QVERIFY(taken);
    // The cast gives both sides of QCOMPARE the same pointer type.
    QCOMPARE(taken->parent, static_cast<QUORObjekt*>(nullptr));
}

void TestEvent::defineColumns()
{
    const QStringList names{"id", "title", "description", "What happened?", "Who was involved?",
                            "When did it happen?", "Where did it happen?", "Reference"};
    Handelse e(QStringLiteral("e"));
    // Eight names give five keys: the first three are skipped by position, so the lowercase "id",
    // "title" and "description" are dropped like the built-ins.
    e.DefineKolumner(names);
    QCOMPARE(e.Kolumner.keys(), names.mid(3));
    for (int i = 0; i < e.Kolumner.count(); ++i)
        QVERIFY(e.Kolumner.valueAt(i).isEmpty());
    e.Kolumner.setValue(QStringLiteral("Who was involved?"), QStringLiteral("Operator"));
    e.Kolumner.setValue(QStringLiteral("Reference"), QStringLiteral("R1"));
    // Defining the same names again keeps the key order but empties every value, including the two
    // just set.
    e.DefineKolumner(names);
    QCOMPARE(e.Kolumner.keys(), names.mid(3)); // order kept
    QVERIFY(e.Kolumner.value(QStringLiteral("Who was involved?")).isEmpty());

    Handelse three(QStringLiteral("e"));
    // A list of exactly the three skipped names leaves no columns at all.
    three.DefineKolumner({"id", "title", "description"});
    QVERIFY(three.Kolumner.isEmpty());
    // Reads past the end are empty, never out of range.
    QVERIFY(three.Kolumner.keyAt(5).isEmpty() && three.Kolumner.valueAt(-1).isEmpty());
}

void TestEvent::findCauseAnywhereInTheTree()
{
    Handelse e(QStringLiteral("e"));
    Orsak& first = addCause(e, QStringLiteral("first"));
    Orsak& sub = addCause(first, QStringLiteral("sub"));
    Orsak& deep = addCause(sub, QStringLiteral("deep"));
    addTextBox(e, QStringLiteral("t"));
    // SetIDNR(4) gives the causes their identifiers H4-O1, H4-O1.1 and H4-O1.1.1. Before this,
    // IDNRStr is empty and no lookup can match.
    e.SetIDNR(4);
    // The search goes through sub-causes, so a cause three levels down is found from the event.
    QCOMPARE(e.GetThisOrsak(QStringLiteral("H4-O1.1.1")), &deep);
    QCOMPARE(e.GetThisOrsak(QStringLiteral("H4-O1")), &first);
    // Only causes are returned: the event's own id and the text box id H4-T1 both give nullptr.
    QCOMPARE(e.GetThisOrsak(QStringLiteral("H4")), nullptr);
    QCOMPARE(e.GetThisOrsak(QStringLiteral("H4-T1")), nullptr);
    QCOMPARE(e.GetThisOrsak(QStringLiteral("E4-C1")), nullptr); // display form is not an id

    // Two top-level causes holding the same identifier: the earlier wins.
    Orsak& second = addCause(e, QStringLiteral("second"));
    // The second cause was added after SetIDNR ran, so its id is set here by hand to collide with
    // the first.
    second.IDNRStr = first.IDNRStr;
    QCOMPARE(e.GetThisOrsak(QStringLiteral("H4-O1")), &first);
}

void TestEvent::placement_data()
{
    // In every row the previous event sits at x 0 with width 120, so X is 0 + 120 + 60 = 180. Only
    // Y varies.
    QTest::addColumn<bool>("top");
    QTest::addColumn<int>("previousY");
    QTest::addColumn<int>("previousH");
    QTest::addColumn<int>("ownH");
    QTest::addColumn<QPoint>("expected");
    // Top-aligned copies the previous Y. The own height of 50 against 30 makes no difference.
    QTest::newRow("top-aligned") << true << 0 << 30 << 50 << QPoint(180, 0);
    // Centred splits the height difference: (50 − 30) / 2 = 10 below the previous top.
    QTest::newRow("centred") << false << 0 << 50 << 30 << QPoint(180, 10);
    // A difference of 1 lands at 1, not 0, so the half step is rounded up rather than truncated.
    QTest::newRow("centred, odd difference") << false << 0 << 31 << 30 << QPoint(180, 1);
    // A taller event sits above the previous top: 100 + (30 − 50) / 2 = 90.
    QTest::newRow("centred, taller") << false << 100 << 30 << 50 << QPoint(180, 90);
}

void TestEvent::placement()
{
    QFETCH(bool, top);
    QFETCH(int, previousY);
    QFETCH(int, previousH);
    QFETCH(int, ownH);
    auto list = events(2);
    setBox(*list[0], 0, previousY, 120, previousH);
    list[1]->h = ownH;
    list[1]->toppjustering = top;
    // The 60 passed in is the amount added after the previous event's right edge in these rows.
    list[1]->PlaceraMig(60);
    QTEST(QPoint(list[1]->Xpos, list[1]->Ypos), "expected");

    // The first event goes to the origin whatever rad says.
    list[0]->rad = 1;
    // The first event in the list has no previous event, so it goes to (0, 0) even when marked as
    // a row start.
    list[0]->PlaceraMig(60);
    QCOMPARE(QPoint(list[0]->Xpos, list[0]->Ypos), QPoint(0, 0));
}

void TestEvent::newRowMovesRowBelowPreviousRow()
{
    auto list = events(2);
    // Nothing in the previous row reaches lower than y 200.
    setBox(*list[0], 0, 0, 120, 200); // previous row reaches down to 200
    Handelse& e = *list[1];
    setBox(e, 500, 190, 120, 30);
    e.rad = 1;
    // The cause is given a box at y 150, 40 above the event's top. This makes the cause, not the
    // event, the highest point of the new row.
    Orsak& c = addCause(e, QStringLiteral("c"), 100, 20);
    c.Xpos = 510;
    c.Ypos = 150; // the row's highest point
    e.PlaceraMig(60);
    // The row's top, 150, moves to 200 + 60 = 260, a shift of 110. The event moves from 190 to
    // 300, and X restarts at 0.
    QCOMPARE(QPoint(e.Xpos, e.Ypos), QPoint(0, 300));
    QCOMPARE(c.Ypos, 150); // attachments wait for the layout
    // Only when the cause places itself does it take the same shift: 150 + 110 = 260.
    c.PlaceraMig(20);
    QCOMPARE(c.Ypos, 260);
}

void TestEvent::rowWalksTreatAnyNonZeroRadAsRowStart()
{
    auto list = events(3);
    setBox(*list[0], 0, 0, 120, 30);
    setBox(*list[1], 180, 0, 120, 80);
    setBox(*list[2], 360, 0, 120, 30);
    // rad 2 is not the value 1. PlaceraMig still treats the event as part of the same row.
    list[1]->rad = 2; // read from a file
    list[1]->toppjustering = true;
    list[1]->PlaceraMig(60);
    // Top-aligned beside the first event: 0 + 120 + 60 = 180, with Y copied from it.
    QCOMPARE(QPoint(list[1]->Xpos, list[1]->Ypos), QPoint(180, 0)); // same row
    // ...yet the walk from the third event stops at the second.
    QCOMPARE(list[2]->GetParentsMaxPoint(), QPoint(300, 80));
    // The first event has nothing before it, and the walk gives (0, 0).
    QCOMPARE(list[0]->GetParentsMaxPoint(), QPoint(0, 0));
    // The walk forward stops before a row start.
    QCOMPARE(list[0]->GetChildrensMinPoint(), QPoint(0, 0));
    // The third event is moved up so that its y of −40 becomes the smallest in the row.
    setBox(*list[2], 360, -40, 120, 30);
    // The forward walk includes its starting event and everything after it up to the next row
    // start: x comes from the second event (180), y from the third (−40).
    QCOMPARE(list[1]->GetChildrensMinPoint(), QPoint(180, -40));
    // The last event has nothing after it, so the forward walk gives just its own minimum.
    QCOMPARE(list[2]->GetChildrensMinPoint(), list[2]->GetMinPoint());
}

void TestEvent::arrowAnchors_data()
{
    // The box sits at x 180 with width 120. The arrow tail sits on the right edge, 300, and the
    // head 3 left of the left edge, 177.
    QTest::addColumn<bool>("top");
    QTest::addColumn<int>("h");
    QTest::addColumn<QPoint>("tail");
    QTest::addColumn<QPoint>("head");
    // Top-aligned anchors are 12 below the top whatever the height. The tall row checks this at h
    // 300.
    QTest::newRow("top-aligned") << true << 40 << QPoint(300, 12) << QPoint(177, 12);
    QTest::newRow("centred") << false << 40 << QPoint(300, 20) << QPoint(177, 20);
    // Centred anchors sit at half the height, rounded up: 41 gives 21.
    QTest::newRow("centred, odd height") << false << 41 << QPoint(300, 21) << QPoint(177, 21);
    QTest::newRow("top-aligned, tall") << true << 300 << QPoint(300, 12) << QPoint(177, 12);
}

void TestEvent::arrowAnchors()
{
    QFETCH(bool, top);
    QFETCH(int, h);
    Handelse e(QStringLiteral("e"));
    setBox(e, 180, 0, 120, h);
    e.toppjustering = top;
    QTEST(e.GetPilBakPunkt(), "tail");
    QTEST(e.GetPilSpetsPunkt(), "head");
}

void TestEvent::hitOrder()
{
    Handelse e(QStringLiteral("e"));
    setBox(e, 0, 0, 120, 40);
    Fritext& note = addTextBox(e, QStringLiteral("note"));
    // Text box coordinates are relative to the event: (0, 0) here covers the event's top-left
    // corner in absolute terms too.
    setBox(note, 0, 0, 50, 20); // relative: over the event's corner
    // Edges count as inside: the bottom-right corner (120, 40) hits, and one unit to the right
    // misses.
    QCOMPARE(e.PointInsideMe(120, 40), &e);
    QCOMPARE(e.PointInsideMe(121, 40), nullptr);
    // Where a text box and its event overlap, the text box is returned, so text boxes are tested
    // before the event's own box.
    QCOMPARE(e.PointInsideMe(10, 10), &note); // drawn over the event's box
    // Relative y −30 puts the text box at absolute −30 to −10, wholly above the event.
    setBox(note, 0, -30, 50, 20);
    QCOMPARE(e.PointInsideMe(10, -20), &note);

    Orsak& c = addCause(e, QStringLiteral("c"));
    // Cause positions are absolute, unlike text boxes.
    setBox(c, 10, -100, 100, 30);
    Orsak& sub = addCause(c, QStringLiteral("sub"));
    setBox(sub, 10, -150, 100, 30);
    // The sub-cause is found through its parent cause. The hit test therefore goes down the cause
    // tree.
    QCOMPARE(e.PointInsideMe(20, -140), &sub);

    Avvikelse& a = addDeviation(e);
    a.forvantatUtfall = QStringLiteral("expected");
    setBox(a, 66, 60, 80, 30);
    // The deviation's second box spans x −26 to 54 and y 60 to 90, separate from its first box at
    // 66 to 146.
    a.Xpos2 = -26;
    a.Ypos2 = 60;
    a.w2 = 80;
    a.h2 = 30;
    // (0, 70) lies only in the second box, and the hit still returns the deviation itself.
    QCOMPARE(e.PointInsideMe(0, 70), &a);
    QVERIFY(a.PointInsideSecondBox(0, 70));
    // A barrier is drawn over a deviation at the same place.
    Barriar& b = addBarrier(e);
    b.Xpos = 70;
    b.Ypos = 60;
    // (75, 70) lies in both the barrier and the deviation's first box. The barrier is returned, so
    // barriers are tested first.
    QCOMPARE(e.PointInsideMe(75, 70), &b);
    // Outside the barrier's width, the same height hits the deviation's first box.
    QCOMPARE(e.PointInsideMe(100, 70), &a);
    // After the last deviation hit landed on its first box, the second-box flag is not set.
    QVERIFY(!a.andraRutanMarkerad);
    // y 95 is below the deviation's boxes (60 to 90) but still within the barrier.
    QCOMPARE(e.PointInsideMe(75, 95), &b);
}

void TestEvent::moveCarriesAttachments()
{
    // The same tree is built and moved twice: once without carrying sub-causes and once with.
    for (bool withChildren : {false, true}) {
        Handelse e(QStringLiteral("e"));
        setBox(e, 100, 100, 120, 30);
        Avvikelse& a = addDeviation(e);
        setBox(a, 166, 150, 80, 30);
        a.Xpos2 = 74;
        a.Ypos2 = 150;
        Barriar& b = addBarrier(e);
        b.Xpos = 154;
        b.Ypos = 200;
        Orsak& c = addCause(e, QStringLiteral("c"));
        setBox(c, 110, 50, 100, 30);
        Orsak& sub = addCause(c, QStringLiteral("sub"));
        setBox(sub, 110, 0, 100, 30);
        Fritext& t = addTextBox(e, QStringLiteral("t"));
        setBox(t, 5, -40, 60, 20);

        // The event moves from (100, 100) to (110, 95), a shift of (+10, −5). The checks below
        // apply that shift to each attachment.
        e.FlyttaMig(110, 95, withChildren);
        QCOMPARE(QPoint(e.Xpos, e.Ypos), QPoint(110, 95));
        QCOMPARE(QPoint(a.Xpos, a.Ypos), QPoint(176, 145));
        // Both deviation boxes take the shift: the second goes from (74, 150) to (84, 145).
        QCOMPARE(QPoint(a.Xpos2, a.Ypos2), QPoint(84, 145));
        QCOMPARE(QPoint(b.Xpos, b.Ypos), QPoint(164, 195));
        QCOMPARE(QPoint(c.Xpos, c.Ypos), QPoint(120, 45));
        // A top-level cause always moves with the event. Its sub-cause moves only when
        // withChildren is true.
        QCOMPARE(QPoint(sub.Xpos, sub.Ypos), withChildren ? QPoint(120, -5) : QPoint(110, 0));
        QCOMPARE(QPoint(t.Xpos, t.Ypos), QPoint(5, -40)); // relative, unchanged
        // The absolute corner is the event's new position plus the relative offset: 110 + 5 = 115,
        // 95 − 40 = 55.
        QCOMPARE(t.GetMinPoint(), QPoint(115, 55));
    }
}

void TestEvent::causeBlockWidth()
{
    Handelse e(QStringLiteral("e"));
    e.w = 120;
    // With no causes, the widest width is the event's own 120.
    QCOMPARE(e.GetBredasteVidd(), 120);
    addCause(e, QStringLiteral("a"), 100);
    // One cause of width 100 is narrower than the event, so 120 stays.
    QCOMPARE(e.GetBredasteVidd(), 120);
    addCause(e, QStringLiteral("b"), 80);
    // Two causes of 100 and 80 give 186, six more than their sum. Once that total exceeds the
    // event's width, it is the result.
    QCOMPARE(e.GetBredasteVidd(), 186);
}

void TestEvent::extentsWithAndWithoutTextBoxes()
{
    Handelse e(QStringLiteral("e"));
    setBox(e, 100, 100, 120, 30);
    QCOMPARE(e.GetMinPoint(), QPoint(100, 100));
    Fritext& t = addTextBox(e, QStringLiteral("t"));
    // Relative to the event, this puts the text box at absolute (400, 50) to (500, 70).
    setBox(t, 300, -50, 100, 20); // far right and above
    // The maximum takes x from the text box's right edge (500) and y from the event's bottom
    // (130).
    QCOMPARE(e.GetMaxPoint(), QPoint(500, 130));
    QCOMPARE(e.GetMinPoint(), QPoint(100, 50));
    // The NoText extents ignore text boxes and fall back to the event's own box.
    QCOMPARE(e.GetMaxPointNoText(), QPoint(220, 130));
    QCOMPARE(e.GetMinPointNoText(), QPoint(100, 100));
    Orsak& c = addCause(e, QStringLiteral("c"));
    setBox(c, 90, 40, 100, 30);
    // Causes still count in the NoText extents: the cause at (90, 40) becomes the minimum.
    QCOMPARE(e.GetMinPointNoText(), QPoint(90, 40));
}

QTEST_MAIN(TestEvent)
#include "tst_event.moc"
