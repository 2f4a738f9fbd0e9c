// The cause tree: adding, counting, searching, layout of subtrees, moving,
// hit tests, bounds, sizing and display flags handed down.
#include "ModelBuilders.h"

#include <QTest>

using namespace orlev;
using namespace orlev::test;

// Builds small cause trees with addCause and setBox and checks what a tree reports about itself:
// child counts and depth, the widest subtree, bounds and link point, where PlaceraMig puts
// sub-causes, how FlyttaMig moves a subtree, hit tests and lookup by identifier, sizing and the
// hand-down of display flags. Each slot owns its own tree on the stack, so no state passes between
// slots. The layout cases give exact coordinates worked out from box sizes and the spacing passed
// to PlaceraMig. In the rows checked, those numbers put neighbouring subtrees 6 apart and each
// sub-cause's bottom edge the spacing above its owner's top.
class TestCause : public QObject {
    Q_OBJECT
private slots:
    void leafCause();
    void addingSubCauses();
    void levelsAndIndex();
    void subtreeLayout_data();
    void subtreeLayout();
    void singleCauseCentredOverOwner();
    void halfSlotOffsetDroppedTowardZero_data();
    void halfSlotOffsetDroppedTowardZero();
    void severalTopLevelCausesKeepTheirPlace();
    void moving();
    void hitTestAndSearchOrder();
    void firstCauseOfTheTree();
    void sizingWholeSubtree();
    void flagsHandedDown();
};

void TestCause::leafCause()
{
    Orsak c(QStringLiteral("c"), nullptr);
    setBox(c, 10, 20, 100, 30);
    QCOMPARE(c.GetAntalOrsaker(), 0);
    QVERIFY(!c.HarOrsaker());
    QCOMPARE(c.GetOrsakerLevels(), 0);
    // With no sub-causes the widest width is the cause's own width, and the bounds are just its
    // box: (10, 20) to (10 + 100, 20 + 30).
    QCOMPARE(c.GetBredasteVidd(), 100);
    QCOMPARE(c.GetMinPoint(), QPoint(10, 20));
    QCOMPARE(c.GetMaxPoint(), QPoint(110, 50));
    // The link point is the middle of the bottom edge: 10 + 100 / 2 = 60 across, 20 + 30 = 50
    // down.
    QCOMPARE(c.GetLinkPunkt(), QPoint(60, 50));
    c.w = 101;
    QCOMPARE(c.GetLinkPunkt(), QPoint(61, 50)); // 50.5 rounds away from zero
    c.PlaceraMig(20); // no owner, no sub-causes: nothing to do
    QCOMPARE(QPoint(c.Xpos, c.Ypos), QPoint(10, 20));
}

void TestCause::addingSubCauses()
{
    Orsak c(QStringLiteral("c"), nullptr);
    auto first = std::make_unique<Orsak>(QStringLiteral("a"), nullptr);
    auto second = std::make_unique<Orsak>(QStringLiteral("b"), nullptr);
    // Raw pointers are taken before ownership moves into c, so the checks can still reach the
    // sub-causes afterwards.
    Orsak* a = first.get();
    Orsak* b = second.get();
    // AddOrsak returns the position the sub-cause took in c's list and makes c its parent.
    QCOMPARE(c.AddOrsak(std::move(first)), 0);
    QCOMPARE(c.AddOrsak(std::move(second)), 1);
    QCOMPARE(a->parent, &c);
    QCOMPARE(b->parent, &c);
    QCOMPARE(c.GetAntalOrsaker(), 2);
    QVERIFY(c.HarOrsaker());
    // TakeOrsak hands the removed sub-cause back, so its title can still be read, and c's count
    // drops to 1.
    QCOMPARE(c.TakeOrsak(a)->namn, QStringLiteral("a"));
    QCOMPARE(c.GetAntalOrsaker(), 1);
}

void TestCause::levelsAndIndex()
{
    Orsak c(QStringLiteral("c"), nullptr);
    Orsak& one = addCause(c, QStringLiteral("1"));
    addCause(one, QStringLiteral("2"));
    addCause(c, QStringLiteral("leaf"));
    // Depth counts levels below c along the deepest branch: c, one, "2" gives 2, and the leaf adds
    // nothing.
    QCOMPARE(c.GetOrsakerLevels(), 2);
    c.IDNRStr = QStringLiteral("H3-O2");
    // Both identifiers fit a zero-based index taken from the last number: O2 gives 1, .4 gives 3.
    QCOMPARE(c.GetOrsakIndex(), 1);
    c.IDNRStr = QStringLiteral("H3-O2.1.4");
    QCOMPARE(c.GetOrsakIndex(), 3);
}

void TestCause::subtreeLayout_data()
{
    QTest::addColumn<int>("causeX");
    QTest::addColumn<int>("causeW");
    QTest::addColumn<QList<int>>("subWidths");
    QTest::addColumn<QList<int>>("subHeights");
    QTest::addColumn<QList<QPoint>>("expected");
    // With spacing 10 the row is 100 + 6 + 80 = 186 wide, centred on the cause's middle 150, so it
    // starts at 57 and the second box at 57 + 106 = 163; heights 30 and 44 put both bottoms at 200
    // - 10 = 190, giving 160 and 146.
    QTest::newRow("row wider than cause")
        << 100 << 100 << QList<int>{100, 80} << QList<int>{30, 44}
        << QList<QPoint>{QPoint(57, 160), QPoint(163, 146)};
    // A 206-wide row centred under a 300-wide cause at 0 would start at 47, yet here it starts at
    // the cause's left edge 0, and the second box at 0 + 100 + 6 = 106.
    QTest::newRow("cause wider than row")
        << 0 << 300 << QList<int>{100, 100} << QList<int>{30, 30}
        << QList<QPoint>{QPoint(0, 160), QPoint(106, 160)};
}

void TestCause::subtreeLayout()
{
    QFETCH(int, causeX);
    QFETCH(int, causeW);
    QFETCH(QList<int>, subWidths);
    QFETCH(QList<int>, subHeights);
    QFETCH(QList<QPoint>, expected);
    Handelse e(QStringLiteral("e"));
    Orsak& c = addCause(e, QStringLiteral("c"), causeW);
    addCause(e, QStringLiteral("sibling")); // two top-level causes: c keeps its place
    c.Xpos = causeX;
    c.Ypos = 200;
    for (int i = 0; i < subWidths.size(); ++i)
        addCause(c, QStringLiteral("s%1").arg(i), subWidths.at(i), subHeights.at(i));
    c.PlaceraMig(10);
    // Laying out the subtree moves only the sub-causes; c keeps its place.
    QCOMPARE(QPoint(c.Xpos, c.Ypos), QPoint(causeX, 200));
    for (int i = 0; i < expected.size(); ++i) {
        const Orsak& s = *c.Orsaker.at(static_cast<std::size_t>(i));
        QCOMPARE(QPoint(s.Xpos, s.Ypos), expected.at(i));
    }
}

void TestCause::singleCauseCentredOverOwner()
{
    Orsak c(QStringLiteral("c"), nullptr);
    setBox(c, 0, 200, 100, 30);
    Orsak& s = addCause(c, QStringLiteral("s"), 52, 30);
    Orsak& top = addCause(s, QStringLiteral("top"), 30, 20);
    c.PlaceraMig(20);
    // s is centred under c: 50 - 52 / 2 = 24 across and 200 - 20 - 30 = 150 down; top is then
    // centred on s's middle the same way.
    QCOMPARE(QPoint(s.Xpos, s.Ypos), QPoint(24, 150));
    QCOMPARE(QPoint(top.Xpos, top.Ypos), QPoint(35, 110)); // Round(50 - 15), 150 - 20 - 20
}

void TestCause::halfSlotOffsetDroppedTowardZero_data()
{
    QTest::addColumn<bool>("wideSubtreeFirst");
    QTest::addColumn<int>("expectedX");
    // c's middle is 61, so the 207-wide row starts at -43. Wide first: its slot is 101 wide at -43
    // and the 100-wide box would sit at -42.5, kept as -42. Leaf first: the slot starts at -43 +
    // 100 + 6 = 63 and 63.5 is kept as 63. Both halves go toward zero.
    QTest::newRow("slot at -43") << true << -42;
    QTest::newRow("slot at 63") << false << 63;
}

void TestCause::halfSlotOffsetDroppedTowardZero()
{
    QFETCH(bool, wideSubtreeFirst);
    Orsak c(QStringLiteral("c"), nullptr);
    setBox(c, 11, 200, 100, 30); // row of 207 starts at Round(61 - 103.5) = -43
    const auto addWide = [&c]() -> Orsak& {
        Orsak& wide = addCause(c, QStringLiteral("wide"), 100);
        addCause(wide, QStringLiteral("l"), 50);
        addCause(wide, QStringLiteral("r"), 45); // subtree 101
        return wide;
    };
    Orsak* wide = nullptr;
    if (wideSubtreeFirst) {
        wide = &addWide();
        addCause(c, QStringLiteral("leaf"), 100);
    } else {
        addCause(c, QStringLiteral("leaf"), 100);
        wide = &addWide();
    }
    // 50 + 6 + 45 = 101, one more than wide's own 100, so the subtree sets the slot width.
    QCOMPARE(wide->GetBredasteVidd(), 101);
    // The row is 101 + 6 + 100 = 207.
    QCOMPARE(c.GetBredasteVidd(), 207);
    c.PlaceraMig(10);
    QTEST(wide->Xpos, "expectedX");
}

void TestCause::severalTopLevelCausesKeepTheirPlace()
{
    Handelse e(QStringLiteral("e"));
    setBox(e, 0, 100, 120, 30);
    Orsak& a = addCause(e, QStringLiteral("a"));
    Orsak& b = addCause(e, QStringLiteral("b"));
    setBox(a, -43, 50, 100, 30);
    setBox(b, 63, 50, 100, 30);
    // With two top-level causes on the event, PlaceraMig leaves each where it is, even at a
    // negative position.
    a.PlaceraMig(20);
    b.PlaceraMig(20);
    QCOMPARE(QPoint(a.Xpos, a.Ypos), QPoint(-43, 50));
    QCOMPARE(QPoint(b.Xpos, b.Ypos), QPoint(63, 50));
    // With one cause it is centred over the event, the spacing above it.
    e.TakeOrsak(&b);
    a.PlaceraMig(20);
    // The event's middle is 0 + 120 / 2 = 60, so a goes to 60 - 50 = 10 across and 100 - 20 - 30 =
    // 50 down.
    QCOMPARE(QPoint(a.Xpos, a.Ypos), QPoint(10, 50));
}

void TestCause::moving()
{
    for (bool withChildren : {false, true}) {
        Orsak c(QStringLiteral("c"), nullptr);
        setBox(c, 0, 100, 100, 30);
        Orsak& s = addCause(c, QStringLiteral("s"));
        setBox(s, 0, 50, 100, 30);
        Orsak& t = addCause(s, QStringLiteral("t"));
        setBox(t, 5, 0, 100, 30);
        // c moves by (+10, -10); with children, s and t get the same shift (0, 50 to 10, 40 and 5,
        // 0 to 15, -10); without, they stay put.
        c.FlyttaMig(10, 90, withChildren);
        QCOMPARE(QPoint(c.Xpos, c.Ypos), QPoint(10, 90));
        QCOMPARE(QPoint(s.Xpos, s.Ypos), withChildren ? QPoint(10, 40) : QPoint(0, 50));
        QCOMPARE(QPoint(t.Xpos, t.Ypos), withChildren ? QPoint(15, -10) : QPoint(5, 0));
    }
}

void TestCause::hitTestAndSearchOrder()
{
    Orsak c(QStringLiteral("c"), nullptr);
    setBox(c, 0, 100, 100, 30);
    Orsak& s1 = addCause(c, QStringLiteral("s1"));
    setBox(s1, 0, 80, 100, 30); // overlaps c
    Orsak& deep = addCause(s1, QStringLiteral("deep"));
    setBox(deep, 200, 0, 50, 30);
    Orsak& s2 = addCause(c, QStringLiteral("s2"));
    setBox(s2, 200, 0, 50, 30); // same place as deep, drawn after s1's whole tree
    // The bottom-right corner (100, 130) still hits c, while (101, 131) just past it hits nothing,
    // so box edges count as inside.
    QCOMPARE(c.PointInsideMe(100, 130), &c);
    // (50, 105) lies in both c and s1; c answers for itself before its sub-causes.
    QCOMPARE(c.PointInsideMe(50, 105), &c);
    QCOMPARE(c.PointInsideMe(50, 85), &s1);
    // Where deep and s2 overlap, searching from c returns s2, while searching from s1 alone finds
    // deep.
    QCOMPARE(c.PointInsideMe(210, 10), &s2);
    QCOMPARE(s1.PointInsideMe(210, 10), &deep);
    QCOMPARE(c.PointInsideMe(101, 131), nullptr);
    // Bounds cover the whole subtree: the top edge from deep and s2 at y 0, the right edge 200 +
    // 50 and the bottom 100 + 30 from c.
    QCOMPARE(c.GetMinPoint(), QPoint(0, 0));
    QCOMPARE(c.GetMaxPoint(), QPoint(250, 130));

    // Numbering from c's own identifier gives the sub-causes identifiers GetThisOrsak resolves:
    // H1-O1.1.1 is the first sub-cause of the first sub-cause, H1-O1.2 the second sub-cause.
    c.SetIDNR(-1, QStringLiteral("H1-O1"));
    QCOMPARE(c.GetThisOrsak(QStringLiteral("H1-O1")), &c);
    QCOMPARE(c.GetThisOrsak(QStringLiteral("H1-O1.1.1")), &deep);
    QCOMPARE(c.GetThisOrsak(QStringLiteral("H1-O1.2")), &s2);
    QCOMPARE(c.GetThisOrsak(QStringLiteral("H1-O2")), nullptr);
}

void TestCause::firstCauseOfTheTree()
{
    Handelse e(QStringLiteral("e"));
    Orsak& first = addCause(e, QStringLiteral("first"));
    Orsak& second = addCause(e, QStringLiteral("second"));
    Orsak& a = addCause(second, QStringLiteral("a"));
    Orsak& b = addCause(a, QStringLiteral("b"));
    Orsak& c = addCause(b, QStringLiteral("c"));
    e.SetIDNR(1);
    // From any depth, GetFirstOrsak climbs to the event and returns its first top-level cause,
    // even from another branch.
    QCOMPARE(c.GetFirstOrsak(), &first);
    QCOMPARE(second.GetFirstOrsak(), &first);
    QCOMPARE(c.event(), &e);
    // An unattached tree has no event and no first cause.
    Orsak loose(QStringLiteral("loose"), nullptr);
    Orsak& looseSub = addCause(loose, QStringLiteral("sub"));
    QCOMPARE(looseSub.GetFirstOrsak(), nullptr);
}

void TestCause::sizingWholeSubtree()
{
    Orsak c(QStringLiteral("c"), nullptr);
    Orsak& s = addCause(c, QStringLiteral("s"), 10, 10);
    Orsak& t = addCause(s, QStringLiteral("t"), 10, 10);
    c.JusteraMinStorlek();
    // Sizing c reaches every level: the 10-wide sub-cause and the one below it both come out 100
    // wide.
    QCOMPARE(s.w, 100);
    QCOMPARE(t.w, 100);
    QCOMPARE(t.h, c.h); // same one-line text height
}

void TestCause::flagsHandedDown()
{
    Orsak c(QStringLiteral("c"), nullptr);
    Orsak& s = addCause(c, QStringLiteral("s"));
    Orsak& t = addCause(s, QStringLiteral("t"));
    t.dennaKolumnRitas = {false, false}; // a short list is grown, not overrun
    s.dennaKolumnRitas.append(true);     // an extra entry is left alone
    c.dennaKolumnRitas = {true, false, true, true, false};
    // c's five flags reach t through s, so the hand-down goes more than one level.
    c.SetChildrenRitaPara();
    QCOMPARE(s.dennaKolumnRitas, (QList<bool>{true, false, true, true, false, true}));
    QCOMPARE(t.dennaKolumnRitas, (QList<bool>{true, false, true, true, false}));
}

QTEST_MAIN(TestCause)
#include "tst_cause.moc"
