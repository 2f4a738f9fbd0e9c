// A whole analysis in memory: several events with every kind attached and
// sub-causes four deep, numbered and laid out by the document's own
// renumbering and automatic layout, then queried: identifiers and relations,
// where every element stands, the extents, what a point hits, a deep copy.
//
// Every box keeps the size it is made with (100 x 30, a barrier's bar
// 12 x 40), so the expected places below follow from the layout rules alone
// with "Distans" 60 and "gridSize" 20, the defaults. Only a barrier's label
// is measured from its text: "Alarm" and "Check" in the 10-pixel default
// font are 24 x 13.
#include "ModelBuilders.h"

#include "diagram/PictureHitTest.h"
#include "diagram/Layout.h"
#include "document/AnalysisDocument.h"
#include "document/EventPlacement.h"
#include "model/BoxText.h"

#include <QHash>
#include <QTest>

using namespace orlev;
using namespace orlev::test;

class TestAnalysis : public QObject {
    Q_OBJECT
private slots:
    void init();
    void numberingAndRelations();
    void whereEveryBoxStands_data();
    void whereEveryBoxStands();
    void eventExtents_data();
    void eventExtents();
    void laidOutAgainNothingMoves();
    void textBoxOnItsEventsTopEdge();
    void whatAPointHits_data();
    void whatAPointHits();
    void cloneOfTheWholeFirstEvent();

private:
    // The element with the identifier `id`, or none.
    QUORObjekt* element(const QString& id) const { return elements.value(id); }
    // "H1-A" the element's box, "H1-A:2" a deviation's second box, "H1-B:label"
    // a barrier's label; an empty rectangle when there is no such element.
    QRect boxOf(const QString& name) const;
    // Every box of the analysis by its name for boxOf.
    QHash<QString, QRect> everyBox() const;

    std::unique_ptr<AnalysisDocument> doc;
    QHash<QString, QUORObjekt*> elements;
    Orsak* deepest = nullptr;
};

void TestAnalysis::init()
{
    doc = std::make_unique<AnalysisDocument>();
    for (int i = 0; i < 3; ++i)
        doc->AddHandelse(std::make_unique<Handelse>(QStringLiteral("Event %1").arg(i + 1)), -1);
    Handelse& first = *doc->Handelserna[0];
    first.toppjustering = true;
    Avvikelse& a = addDeviation(first);
    a.forvantatUtfall = QStringLiteral("Valve closes");
    a.verkligtUtfall = QStringLiteral("Valve stays open");
    addBarrier(first, QStringLiteral("Alarm"));
    Orsak& c1 = addCause(first, QStringLiteral("Seal worn"));
    Orsak& c11 = addCause(c1, QStringLiteral("No inspection"));
    Orsak& c111 = addCause(c11, QStringLiteral("Schedule lost"));
    deepest = &addCause(c111, QStringLiteral("Handover missing"));
    addCause(c1, QStringLiteral("Old part"));
    addCause(first, QStringLiteral("High pressure"));
    Fritext& note = addTextBox(first, QStringLiteral("Night shift"));
    note.dennaKolumnRitas = {false, false, true, false, false};

    Handelse& second = *doc->Handelserna[1];
    second.toppjustering = true;
    Orsak& wide = addCause(second, QStringLiteral("Procedure unclear"));
    addCause(wide, QStringLiteral("Left"));
    addCause(wide, QStringLiteral("Right"));
    addBarrier(second, QStringLiteral("Check"));

    Handelse& third = *doc->Handelserna[2];
    third.rad = 1;
    third.typ = 1;
    addDeviation(third);
    addCause(third, QStringLiteral("Fatigue"));

    doc->RenumberAll();
    note.PlaceraMig(Fritext::kPlaceAboveEvent); // as the new-text-box command does
    JusteraAllasPositioner(*doc);

    elements.clear();
    for (const auto& event : doc->Handelserna)
        forEachRecordedElement(*event, [&](QUORObjekt& e) { elements.insert(e.IDNRStr, &e); });
}

QRect TestAnalysis::boxOf(const QString& name) const
{
    const QString id = name.section(QLatin1Char(':'), 0, 0);
    const QString part = name.section(QLatin1Char(':'), 1);
    const QUORObjekt* e = element(id);
    if (!e)
        return {};
    if (part == QStringLiteral("2") && e->kind() == ElementKind::Deviation) {
        const auto& a = static_cast<const Avvikelse&>(*e);
        return {a.Xpos2, a.Ypos2, a.w2, a.h2};
    }
    if (part == QStringLiteral("label") && e->kind() == ElementKind::Barrier)
        return static_cast<const Barriar&>(*e).GetLabelRect();
    return part.isEmpty() ? QRect(e->Xpos, e->Ypos, e->w, e->h) : QRect();
}

QHash<QString, QRect> TestAnalysis::everyBox() const
{
    QHash<QString, QRect> boxes;
    for (auto it = elements.cbegin(); it != elements.cend(); ++it) {
        for (const QString& suffix : {QString(), QStringLiteral(":2"), QStringLiteral(":label")})
            boxes.insert(it.key() + suffix, boxOf(it.key() + suffix));
    }
    return boxes;
}

void TestAnalysis::numberingAndRelations()
{
    const Handelse& first = *doc->Handelserna[0];
    QCOMPARE(first.IDNRStr, QStringLiteral("H1"));
    QCOMPARE(first.parent, nullptr);
    QCOMPARE(first.child, doc->Handelserna[1].get());
    QCOMPARE(doc->Handelserna[2]->parent, doc->Handelserna[1].get());
    QCOMPARE(doc->Handelserna[2]->child, nullptr);
    QCOMPARE(deepest->IDNRStr, QStringLiteral("H1-O1.1.1.1"));
    QCOMPARE(deepest->GetTranslatedIDNR(), QStringLiteral("E1-C1.1.1.1"));
    QCOMPARE(deepest->GetOrsakIndex(), 4);
    QCOMPARE(deepest->GetFirstOrsak(), first.Orsaker[0].get());
    QCOMPARE(first.Orsaker[0]->GetOrsakerLevels(), 3);
    QCOMPARE(first.GetThisOrsak(QStringLiteral("H1-O1.2"))->namn, QStringLiteral("Old part"));
    QCOMPARE(first.Orsaker[1]->IDNRStr, QStringLiteral("H1-O2"));
    QCOMPARE(first.Fritexter[0]->IDNRStr, QStringLiteral("H1-T1"));
    QCOMPARE(doc->Handelserna[1]->Barriaren->IDNRStr, QStringLiteral("H2-B"));
    QCOMPARE(doc->Handelserna[2]->Avvikelsen->IDNRStr, QStringLiteral("H3-A"));
    QCOMPARE(doc->Handelserna[2]->Orsaker[0]->GetElementIndex(true), 3);
    // Every attached element points at its owner.
    QCOMPARE(deepest->parent->parent->parent, first.Orsaker[0].get());
    QCOMPARE(first.Orsaker[0]->parent, &first);
    QCOMPARE(first.Barriaren->parent, &first);
    // The cause table text holds the whole tree, pre-order.
    QCOMPARE(first.Orsaker[0]->GetStrData().split(BoxTextSeparator).size(), 5);
}

// Causes stand in rows above their owner, bottom edge gridSize (20) above
// the owner's top; a row's subtrees are set side by side 6 apart, the row
// centred on its owner and each cause centred in a slot as wide as its
// subtree; a single cause stands centred over its owner. Deviation boxes
// stand gridSize below the event, 6 either side of its centre line (the
// real outcome right, the expected outcome left); the barrier's bar is
// centred under the event, gridSize below whatever is lowest of event and
// deviation, its label centred under the event half the font size (5) below
// the bar.
void TestAnalysis::whereEveryBoxStands_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("box");
    // The first event starts at the origin. Its cause row: the subtree of O1
    // (O1.1 and O1.2 side by side) is 206 wide, then O2: 312 centred on x 50
    // starts at -106.
    QTest::newRow("first event") << "H1" << QRect(0, 0, 100, 30);
    QTest::newRow("cause in a 206 slot") << "H1-O1" << QRect(-53, -50, 100, 30);
    QTest::newRow("second cause") << "H1-O2" << QRect(106, -50, 100, 30);
    QTest::newRow("sub-cause, left") << "H1-O1.1" << QRect(-106, -100, 100, 30);
    QTest::newRow("sub-cause, right") << "H1-O1.2" << QRect(0, -100, 100, 30);
    QTest::newRow("single sub-cause") << "H1-O1.1.1" << QRect(-106, -150, 100, 30);
    QTest::newRow("deepest cause") << "H1-O1.1.1.1" << QRect(-106, -200, 100, 30);
    QTest::newRow("real outcome") << "H1-A" << QRect(56, 50, 100, 30);
    QTest::newRow("expected outcome") << "H1-A:2" << QRect(-56, 50, 100, 30);
    QTest::newRow("bar under the deviation") << "H1-B" << QRect(44, 100, 12, 40);
    QTest::newRow("label under the bar") << "H1-B:label" << QRect(38, 145, 24, 13);
    QTest::newRow("text box on the event's top edge") << "H1-T1" << QRect(0, -30, 100, 30);
    // The second event would follow at 0 + 100 + Distans = 160, its causes'
    // group reaching left to 107; the first group reaches right to 206 (O2),
    // so the whole group is pushed right by 206 - 107 + 6 = 105. Top-aligned:
    // y as the first event's.
    QTest::newRow("pushed event") << "H2" << QRect(265, 0, 100, 30);
    QTest::newRow("its single cause") << "H2-O1" << QRect(265, -50, 100, 30);
    QTest::newRow("its sub-cause, left") << "H2-O1.1" << QRect(212, -100, 100, 30);
    QTest::newRow("its sub-cause, right") << "H2-O1.2" << QRect(318, -100, 100, 30);
    QTest::newRow("bar under the event") << "H2-B" << QRect(309, 50, 12, 40);
    QTest::newRow("its label") << "H2-B:label" << QRect(303, 95, 24, 13);
    // The third event starts a new row at x 0: its group's top (its cause)
    // stands Distans below the lowest point of the row above, the first
    // barrier's label bottom at 158.
    QTest::newRow("new row's event") << "H3" << QRect(0, 268, 100, 30);
    QTest::newRow("new row's cause") << "H3-O1" << QRect(0, 218, 100, 30);
    QTest::newRow("new row's deviation") << "H3-A" << QRect(56, 318, 100, 30);
}

void TestAnalysis::whereEveryBoxStands()
{
    QFETCH(QString, name);
    QFETCH(QRect, box);
    QCOMPARE(boxOf(name), box);
}

// An event's extent: its group's least and greatest corner, with and
// without its text boxes. Without text the barrier counts its bar and the
// label height it measures, not the label's gap below the bar.
void TestAnalysis::eventExtents_data()
{
    QTest::addColumn<int>("event");
    QTest::addColumn<QPoint>("minPoint");
    QTest::addColumn<QPoint>("maxPoint");
    QTest::addColumn<QPoint>("minNoText");
    QTest::addColumn<QPoint>("maxNoText");
    // Deepest cause top-left to O2's right and the label's bottom; the text
    // box lies inside, so leaving it out changes nothing at the top.
    QTest::newRow("first") << 0 << QPoint(-106, -200) << QPoint(206, 158) << QPoint(-106, -200)
                           << QPoint(206, 153);
    // Pushed clear: its least x (212) stands 6 right of the first group's
    // greatest x without text (206).
    QTest::newRow("second") << 1 << QPoint(212, -100) << QPoint(418, 108) << QPoint(212, -100)
                            << QPoint(418, 103);
    // No expected outcome and no flags for it: the deviation's second box is
    // not shown and does not count.
    QTest::newRow("third") << 2 << QPoint(0, 218) << QPoint(156, 348) << QPoint(0, 218)
                           << QPoint(156, 348);
}

void TestAnalysis::eventExtents()
{
    QFETCH(int, event);
    QFETCH(QPoint, minPoint);
    QFETCH(QPoint, maxPoint);
    QFETCH(QPoint, minNoText);
    QFETCH(QPoint, maxNoText);
    const Handelse& e = *doc->Handelserna.at(static_cast<std::size_t>(event));
    QCOMPARE(e.GetMinPoint(), minPoint);
    QCOMPARE(e.GetMaxPoint(), maxPoint);
    QCOMPARE(e.GetMinPointNoText(), minNoText);
    QCOMPARE(e.GetMaxPointNoText(), maxNoText);
}

// A fresh analysis is settled by one layout: the new row found its top
// from where the row above ended up, so another layout moves nothing.
void TestAnalysis::laidOutAgainNothingMoves()
{
    const QHash<QString, QRect> before = everyBox();
    JusteraAllasPositioner(*doc);
    QCOMPARE(everyBox(), before);
    QCOMPARE(doc->Handelserna[2]->GetMinPoint().y(), 158 + 60); // the first label's bottom + Distans
}

// The text box placed above its event keeps that place through the layout:
// its bottom edge is the event's top edge.
void TestAnalysis::textBoxOnItsEventsTopEdge()
{
    const Fritext& note = *doc->Handelserna[0]->Fritexter[0];
    QCOMPARE(QPoint(note.Xpos, note.Ypos), QPoint(0, -30));
    QCOMPARE(note.GetMaxPoint(), QPoint(100, 0));
    QCOMPARE(note.GetDocumentY(), -30);
}

// The element a point in the picture hits: the element drawn on top there
// (later events over earlier ones; within an event its text boxes last).
void TestAnalysis::whatAPointHits_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("hit"); // empty: nothing
    QTest::addColumn<bool>("secondBox"); // for a deviation: the expected outcome's box
    QTest::newRow("first event's centre") << QPoint(50, 15) << "H1" << false;
    QTest::newRow("deepest cause's centre") << QPoint(-56, -185) << "H1-O1.1.1.1" << false;
    QTest::newRow("second cause's centre") << QPoint(156, -35) << "H1-O2" << false;
    QTest::newRow("expected outcome's box") << QPoint(-54, 52) << "H1-A" << true;
    QTest::newRow("real outcome's box") << QPoint(58, 52) << "H1-A" << false;
    QTest::newRow("barrier label's centre") << QPoint(49, 151) << "H1-B" << false;
    QTest::newRow("second event's sub-cause") << QPoint(368, -85) << "H2-O1.2" << false;
    QTest::newRow("third event's centre") << QPoint(50, 283) << "H3" << false;
    QTest::newRow("far outside") << QPoint(-500, -500) << "" << false;
    // The text box above the event's corner, drawn after the event: its
    // own pixels hit it, the edge it shares with the event's box included.
    QTest::newRow("text box's bottom row") << QPoint(1, -1) << "H1-T1" << false;
    QTest::newRow("event's top edge, under the text box") << QPoint(1, 0) << "H1-T1" << false;
    QTest::newRow("event's first row inside") << QPoint(1, 1) << "H1" << false;
}

void TestAnalysis::whatAPointHits()
{
    QFETCH(QPoint, point);
    QFETCH(QString, hit);
    QFETCH(bool, secondBox);
    QUORObjekt* found = elementAtPoint(*doc, point.x(), point.y());
    QCOMPARE(found, element(hit));
    if (found && found->kind() == ElementKind::Deviation)
        QCOMPARE(static_cast<Avvikelse*>(found)->PointInsideSecondBox(point.x(), point.y()),
                 secondBox);
}

void TestAnalysis::cloneOfTheWholeFirstEvent()
{
    const auto clone = doc->Handelserna[0]->Clone();
    QCOMPARE(clone->GetThisOrsak(QStringLiteral("H1-O1.1.1.1"))->namn,
             QStringLiteral("Handover missing"));
    QVERIFY(clone->GetThisOrsak(QStringLiteral("H1-O1.1.1.1")) != deepest);
    QCOMPARE(clone->GetMaxPoint(), QPoint(206, 158));
    // Moving the clone leaves the analysis alone.
    clone->FlyttaMig(clone->Xpos + 100, clone->Ypos, true);
    QCOMPARE(clone->GetThisOrsak(QStringLiteral("H1-O1.1.1.1"))->Xpos, -6);
    QCOMPARE(deepest->Xpos, -106);
}

QTEST_MAIN(TestAnalysis)
#include "tst_analysis.moc"
