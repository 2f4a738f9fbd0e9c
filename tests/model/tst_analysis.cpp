// A whole analysis in memory: several events with every kind attached and
// sub-causes three deep, numbered, sized and laid out the way the document
// does it, then queried.
#include "ModelBuilders.h"
#include "model/BoxText.h"

#include <QTest>

using namespace orlev;
using namespace orlev::test;

namespace {

constexpr int kDistans = 60;
constexpr int kGrid = 20;

using EventList = std::vector<std::unique_ptr<Handelse>>;

// The document's automatic layout, step by step as the layout pass runs it.
void layOut(const EventList& events)
{
    for (std::size_t i = 0; i < events.size(); ++i) {
        Handelse& e = *events[i];
        e.PlaceraMig(kDistans);
        if (e.HarOrsaker()) {
            const int left = qRound(e.Xpos + e.w / 2.0 - e.GetBredasteVidd() / 2.0);
            int offset = 0;
            for (const auto& c : e.Orsaker) {
                c->Xpos = static_cast<int>(left + offset + (c->GetBredasteVidd() - c->w) / 2.0);
                c->Ypos = e.Ypos - c->h - kGrid;
                c->PlaceraMig(kGrid);
                offset += c->GetBredasteVidd() + 6;
            }
        }
        if (e.Avvikelsen)
            e.Avvikelsen->PlaceraMig(kGrid);
        if (e.Barriaren)
            e.Barriaren->PlaceraMig(kGrid);
        for (const auto& t : e.Fritexter)
            t->PlaceraMig(kGrid);
        if (i > 0 && e.rad == 0) {
            const int right = events[i - 1]->GetMaxPointNoText().x();
            const int leftMost = e.GetMinPointNoText().x();
            if (right >= leftMost)
                e.FlyttaMig(e.Xpos + right - leftMost + 6, e.Ypos, true);
        }
    }
}

// The picture's hit test: a later event is drawn over an earlier one, so
// the last event that finds something.
QUORObjekt* hit(const EventList& events, QPoint p)
{
    for (auto e = events.rbegin(); e != events.rend(); ++e) {
        if (QUORObjekt* found = (*e)->PointInsideMe(p.x(), p.y()))
            return found;
    }
    return nullptr;
}

void sizeAll(const EventList& events)
{
    for (const auto& e : events) {
        e->JusteraMinStorlek();
        for (const auto& c : e->Orsaker)
            c->JusteraMinStorlek();
        if (e->Avvikelsen)
            e->Avvikelsen->JusteraMinStorlek();
        if (e->Barriaren)
            e->Barriaren->JusteraMinStorlek();
        for (const auto& t : e->Fritexter)
            t->JusteraMinStorlek();
    }
}

QPoint centre(const QUORObjekt& e)
{
    return {e.Xpos + e.w / 2, e.Ypos + e.h / 2};
}

} // namespace

class TestAnalysis : public QObject {
    Q_OBJECT
private slots:
    void init();
    void numberingAndRelations();
    void layoutAndExtents();
    void hitOrderOverTheWholeAnalysis();
    void cloneOfTheWholeFirstEvent();

private:
    EventList events;
    Orsak* deepest = nullptr;
};

void TestAnalysis::init()
{
    events.clear();
    for (int i = 0; i < 3; ++i)
        events.push_back(std::make_unique<Handelse>(QStringLiteral("Event %1").arg(i + 1)));
    Handelse& first = *events[0];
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

    Handelse& second = *events[1];
    second.toppjustering = true;
    Orsak& wide = addCause(second, QStringLiteral("Procedure unclear"));
    addCause(wide, QStringLiteral("Left"));
    addCause(wide, QStringLiteral("Right"));
    addBarrier(second, QStringLiteral("Check"));

    Handelse& third = *events[2];
    third.rad = 1;
    third.typ = 1;
    addDeviation(third);
    addCause(third, QStringLiteral("Fatigue"));

    renumber(events);
    sizeAll(events);
    note.PlaceraMig(Fritext::kPlaceAboveEvent); // as the new-text-box command does
    layOut(events);
}

void TestAnalysis::numberingAndRelations()
{
    const Handelse& first = *events[0];
    QCOMPARE(first.IDNRStr, QStringLiteral("H1"));
    QCOMPARE(first.parent, nullptr);
    QCOMPARE(first.child, events[1].get());
    QCOMPARE(events[2]->parent, events[1].get());
    QCOMPARE(events[2]->child, nullptr);
    QCOMPARE(deepest->IDNRStr, QStringLiteral("H1-O1.1.1.1"));
    QCOMPARE(deepest->GetTranslatedIDNR(), QStringLiteral("E1-C1.1.1.1"));
    QCOMPARE(deepest->GetOrsakIndex(), 4);
    QCOMPARE(deepest->GetFirstOrsak(), first.Orsaker[0].get());
    QCOMPARE(first.Orsaker[0]->GetOrsakerLevels(), 3);
    QCOMPARE(first.GetThisOrsak(QStringLiteral("H1-O1.2"))->namn, QStringLiteral("Old part"));
    QCOMPARE(first.Orsaker[1]->IDNRStr, QStringLiteral("H1-O2"));
    QCOMPARE(first.Fritexter[0]->IDNRStr, QStringLiteral("H1-T1"));
    QCOMPARE(events[1]->Barriaren->IDNRStr, QStringLiteral("H2-B"));
    QCOMPARE(events[2]->Avvikelsen->IDNRStr, QStringLiteral("H3-A"));
    QCOMPARE(events[2]->Orsaker[0]->GetElementIndex(true), 3);
    // Every attached element points at its owner.
    QCOMPARE(deepest->parent->parent->parent, first.Orsaker[0].get());
    QCOMPARE(first.Orsaker[0]->parent, &first);
    QCOMPARE(first.Barriaren->parent, &first);
    // The cause table text holds the whole tree, pre-order.
    QCOMPARE(first.Orsaker[0]->GetStrData().split(BoxTextSeparator).size(), 5);
}

void TestAnalysis::layoutAndExtents()
{
    const Handelse& first = *events[0];
    const Handelse& second = *events[1];
    const Handelse& third = *events[2];
    QCOMPARE(QPoint(first.Xpos, first.Ypos), QPoint(0, 0));
    QCOMPARE(first.w, 120);
    // Causes stand gridSize above their owner, the tree three levels up.
    for (const Orsak* c = deepest; c->parent->kind() == ElementKind::Cause;
         c = static_cast<const Orsak*>(c->parent))
        QCOMPARE(c->Ypos + c->h + kGrid, c->parent->Ypos);
    QCOMPARE(first.Orsaker[0]->Ypos + first.Orsaker[0]->h + kGrid, first.Ypos);
    // Deviation boxes and barrier below the event, the barrier under the deviation.
    const Avvikelse& a = *first.Avvikelsen;
    QCOMPARE(a.Ypos, first.Ypos + first.h + kGrid);
    QCOMPARE(first.Barriaren->Ypos, std::max(a.Ypos + a.h, a.Ypos2 + a.h2) + kGrid);
    // The text box keeps its place relative to the event: on its top edge.
    const Fritext& note = *first.Fritexter[0];
    QCOMPARE(QPoint(note.Xpos, note.Ypos), QPoint(0, -note.h));
    QCOMPARE(note.GetMaxPoint(), QPoint(note.w, 0));
    // The second event was pushed clear of the first one's group, 6 apart.
    QVERIFY(second.GetMinPointNoText().x() - first.GetMaxPointNoText().x() >= 6);
    QCOMPARE(second.Ypos, first.Ypos); // top-aligned
    // The third event starts a new row. The row's height is measured where
    // its attachments stood before this pass (here: unplaced), so a fresh
    // analysis needs a second pass to put the row's top Distans below the
    // row above.
    QCOMPARE(third.Xpos, 0);
    const int rowAbove = std::max(first.GetMaxPoint().y(), second.GetMaxPoint().y());
    QCOMPARE(third.Ypos, rowAbove + kDistans);
    QVERIFY(third.GetMinPoint().y() < rowAbove + kDistans);
    layOut(events);
    QCOMPARE(third.GetMinPoint().y(), rowAbove + kDistans);
    QCOMPARE(third.Orsaker[0]->Ypos + third.Orsaker[0]->h + kGrid, third.Ypos);
    // Extents with and without text boxes.
    QVERIFY(first.GetMinPoint().y() <= deepest->Ypos);
    QCOMPARE(first.GetMinPointNoText(), first.GetMinPoint()); // the note is inside
    QVERIFY(first.GetMaxPoint().y() >= first.Barriaren->GetLabelRect().bottom());
}

void TestAnalysis::hitOrderOverTheWholeAnalysis()
{
    const Handelse& first = *events[0];
    QCOMPARE(hit(events, centre(first)), events[0].get());
    QCOMPARE(hit(events, centre(*deepest)), deepest);
    QCOMPARE(hit(events, centre(*first.Orsaker[1])), first.Orsaker[1].get());
    Avvikelse& a = *first.Avvikelsen;
    QCOMPARE(hit(events, QPoint(a.Xpos2 + 2, a.Ypos2 + 2)), &a);
    QVERIFY(a.PointInsideSecondBox(a.Xpos2 + 2, a.Ypos2 + 2));
    QCOMPARE(hit(events, QPoint(a.Xpos + 2, a.Ypos + 2)), &a);
    QVERIFY(!a.PointInsideSecondBox(a.Xpos + 2, a.Ypos + 2));
    const QRect label = first.Barriaren->GetLabelRect();
    QCOMPARE(hit(events, label.center()), first.Barriaren.get());
    QCOMPARE(hit(events, centre(*events[1]->Orsaker[0]->Orsaker[1])),
             events[1]->Orsaker[0]->Orsaker[1].get());
    QCOMPARE(hit(events, centre(*events[2])), events[2].get());
    QCOMPARE(hit(events, QPoint(-500, -500)), nullptr);
    // The text box above the event's corner, drawn after the event: its
    // own pixels hit it, the edge it shares with the event's box included.
    const Fritext& note = *first.Fritexter[0];
    QCOMPARE(hit(events, QPoint(1, -1)), first.Fritexter[0].get());
    QCOMPARE(hit(events, QPoint(1, 0)), first.Fritexter[0].get());
    QCOMPARE(hit(events, QPoint(1, 1)), events[0].get());
    QCOMPARE(note.GetDocumentY() + note.h, 0);
}

void TestAnalysis::cloneOfTheWholeFirstEvent()
{
    const auto clone = events[0]->Clone();
    QCOMPARE(clone->GetThisOrsak(QStringLiteral("H1-O1.1.1.1"))->namn,
             QStringLiteral("Handover missing"));
    QVERIFY(clone->GetThisOrsak(QStringLiteral("H1-O1.1.1.1")) != deepest);
    QCOMPARE(clone->GetMaxPoint(), events[0]->GetMaxPoint());
    // Moving the clone leaves the analysis alone.
    clone->FlyttaMig(clone->Xpos + 100, clone->Ypos, true);
    QCOMPARE(clone->GetThisOrsak(QStringLiteral("H1-O1.1.1.1"))->Xpos, deepest->Xpos + 100);
}

QTEST_MAIN(TestAnalysis)
#include "tst_analysis.moc"
