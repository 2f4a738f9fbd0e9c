// The automatic layout and the margins place every element exactly where
// the layout rules say. Small analyses are worked out by hand from the rules
// (the expected boxes below), each built to reach one rule: cause rows and
// their rounding on both sides of zero, chains of single causes, events
// alone on a row, the deviation's two boxes, the barrier and its label, a
// text box the pushing leaves out, an event pushed clear of its neighbour,
// a new row, top alignment, small and zero spacing. Manual placement, hidden
// kinds and a first event marked as a row start leave the layout as it is.
// The same boxes come out of the layout alone, of the margins after it, of
// both in one call, of a second round on the settled picture, and of the
// margins on a picture moved elsewhere.
//
// The stored documents and large generated analyses cannot be worked out by
// hand; for them the test checks what the rules promise of any picture: it
// starts exactly at its margins, its extent is its greatest corner, a
// second round moves nothing, every cause stands the grid spacing above its
// owner, and no event's group reaches into the one before it on its row.
#include "ModelBuilders.h"
#include "ScriptedPlatform.h"
#include "TestSupport.h"

#include "diagram/DisplaySettings.h"
#include "diagram/Layout.h"
#include "document/AnalysisDocument.h"
#include "document/EventPlacement.h"
#include "storage/DocumentFiles.h"

#include <QDir>
#include <QMap>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>

using namespace orlev;
using namespace orlev::test;

namespace {

using Builder = std::function<void(AnalysisDocument&)>;
// Every box of a picture by name: "e1" an event, "e1 c0.1" a cause (top-level
// index, then sub-cause indexes), "e1 dev" and "e1 dev2" a deviation's boxes,
// "e1 bar" and "e1 label" a barrier's bar and label, "e1 text0" a text box
// where it stands in the picture.
using Boxes = QMap<QString, QRect>;

QRect box(const QUORObjekt& e)
{
    return {e.Xpos, e.Ypos, e.w, e.h};
}

void collectCause(const Orsak& cause, const QString& name, Boxes& out)
{
    out.insert(name, box(cause));
    for (std::size_t i = 0; i < cause.Orsaker.size(); ++i)
        collectCause(*cause.Orsaker[i], name + QLatin1Char('.') + QString::number(i), out);
}

Boxes boxesOf(const AnalysisDocument& doc)
{
    Boxes out;
    for (std::size_t i = 0; i < doc.Handelserna.size(); ++i) {
        const Handelse& e = *doc.Handelserna[i];
        const QString name = QStringLiteral("e%1").arg(i);
        out.insert(name, box(e));
        if (const Avvikelse* a = e.Avvikelsen.get()) {
            out.insert(name + QStringLiteral(" dev"), box(*a));
            out.insert(name + QStringLiteral(" dev2"), QRect(a->Xpos2, a->Ypos2, a->w2, a->h2));
        }
        if (const Barriar* b = e.Barriaren.get()) {
            out.insert(name + QStringLiteral(" bar"), box(*b));
            out.insert(name + QStringLiteral(" label"), b->GetLabelRect());
            // What the drawing reads is what the layout recorded.
            out.insert(name + QStringLiteral(" stored label"),
                       QRect(b->textensYtaX, b->textensYtaY, b->textensYtaW, b->textensYtaH));
        }
        for (std::size_t t = 0; t < e.Fritexter.size(); ++t) {
            const Fritext& text = *e.Fritexter[t];
            out.insert(name + QStringLiteral(" text%1").arg(t),
                       QRect(e.Xpos + text.Xpos, e.Ypos + text.Ypos, text.w, text.h));
        }
        for (std::size_t c = 0; c < e.Orsaker.size(); ++c)
            collectCause(*e.Orsaker[c], name + QStringLiteral(" c") + QString::number(c), out);
    }
    return out;
}

Boxes moved(const Boxes& boxes, QPoint by)
{
    Boxes out;
    for (auto it = boxes.cbegin(); it != boxes.cend(); ++it)
        out.insert(it.key(), it.value().translated(by));
    return out;
}

QPoint extentOf(const AnalysisDocument& doc)
{
    return {doc.ytterstaPunkten[0], doc.ytterstaPunkten[1]};
}

Handelse& addEvent(AnalysisDocument& doc, int w, int h)
{
    auto owned = std::make_unique<Handelse>(QStringLiteral("Event"));
    Handelse& e = *owned;
    doc.AddHandelse(std::move(owned), -1);
    e.w = w;
    e.h = h;
    return e;
}

void useSpacing(AnalysisDocument& doc, int distans, int grid)
{
    doc.DokumentParametrar.setInteger(SettingKey::Distans, distans);
    doc.DokumentParametrar.setInteger(SettingKey::gridSize, grid);
}

// One event with two cause subtrees: K0 (30 wide) over S0 (40) and S1 (41),
// K1 (51) over its single T0 (20).
Builder causeRows(int distans, int grid)
{
    return [=](AnalysisDocument& doc) {
        useSpacing(doc, distans, grid);
        Handelse& e = addEvent(doc, 84, 30);
        Orsak& k0 = addCause(e, QStringLiteral("K0"), 30, 30);
        addCause(k0, QStringLiteral("S0"), 40, 30);
        addCause(k0, QStringLiteral("S1"), 41, 30);
        Orsak& k1 = addCause(e, QStringLiteral("K1"), 51, 30);
        addCause(k1, QStringLiteral("T0"), 20, 30);
        doc.RenumberAll();
    };
}

// A chain of single causes 31, 50 and 7 wide, two leaves of 40 on the last.
Builder singleCauseChain()
{
    return [](AnalysisDocument& doc) {
        Handelse& e = addEvent(doc, 100, 30);
        Orsak& c1 = addCause(e, QStringLiteral("C1"), 31, 30);
        Orsak& c2 = addCause(c1, QStringLiteral("C2"), 50, 30);
        Orsak& c3 = addCause(c2, QStringLiteral("C3"), 7, 30);
        addCause(c3, QStringLiteral("L0"), 40, 30);
        addCause(c3, QStringLiteral("L1"), 40, 30);
        doc.RenumberAll();
    };
}

// Three bare events, the later two centred on the one before.
Builder eventsAlone(int distans, int grid)
{
    return [=](AnalysisDocument& doc) {
        useSpacing(doc, distans, grid);
        addEvent(doc, 100, 30);
        addEvent(doc, 51, 41);
        addEvent(doc, 40, 20);
        doc.RenumberAll();
    };
}

void useSettings(AnalysisDocument& doc, int distans, int grid, bool hideKinds);

struct Variant {
    int distans = 60;
    int grid = 20;
    bool firstStartsRow = false;
    bool manual = false;
    bool hideKinds = false;
};

// Every kind on two rows. e0 (101 x 31) has both deviation boxes and a text
// box reaching right past its group; e1 (100 x 41, centred on e0) has a
// cause 220 wide, so its group would reach into e0's, and the barrier
// "Alarm", whose label measures 24 x 13 in the default font; e2 starts a new
// row with a cause left 40 above it before the layout; e3 is top-aligned.
Builder everyKind(Variant v)
{
    return [=](AnalysisDocument& doc) {
        useSettings(doc, v.distans, v.grid, v.hideKinds);
        Handelse& e0 = addEvent(doc, 101, 31);
        e0.rad = v.firstStartsRow ? 1 : 0;
        Avvikelse& a = addDeviation(e0);
        a.w = 50;
        a.h = 21;
        a.w2 = 40;
        a.h2 = 33;
        a.forvantatUtfall = QStringLiteral("Valve closes"); // the second box is shown
        Fritext& text = addTextBox(e0, QStringLiteral("Note"));
        setBox(text, 90, 40, 60, 20);

        Handelse& e1 = addEvent(doc, 100, 41);
        addCause(e1, QStringLiteral("Wide"), 220, 30);
        addBarrier(e1, QStringLiteral("Alarm"));

        Handelse& e2 = addEvent(doc, 100, 30);
        setBox(e2, 0, 190, 100, 30);
        e2.rad = 1;
        setBox(addCause(e2, QStringLiteral("Above")), 0, 150, 100, 30);

        Handelse& e3 = addEvent(doc, 100, 50);
        setBox(e3, 0, 300, 100, 50);
        e3.toppjustering = true;
        doc.RenumberAll();
        if (v.manual) {
            for (const auto& event : doc.Handelserna)
                forEachRecordedElement(*event, [](QUORObjekt& element) { element.automatiskPlacering = false; });
        }
    };
}

// Where the layout puts everyKind's boxes: across, the same for both
// spacings tried (e1 is pushed to the same place); down, the grid spacing
// from the box each hangs on: e0's deviation below its bottom (31), e1's
// cause above its top (-5) and its bar below its bottom (36). The new row's
// top and e3's x are worked out where the rows are listed.
Boxes everyKindLaidOut(int grid, int secondRowTop, int e3Left)
{
    const int barTop = 36 + grid;
    const int labelTop = barTop + 40 + 5; // half the 10-pixel font below the bar
    return {{"e0", {0, 0, 101, 31}},
            {"e0 dev", {57, 31 + grid, 50, 21}},
            {"e0 dev2", {5, 31 + grid, 40, 33}},
            {"e0 text0", {90, 40, 60, 20}},
            {"e1", {173, -5, 100, 41}},
            {"e1 c0", {113, -5 - grid - 30, 220, 30}},
            {"e1 bar", {217, barTop, 12, 40}},
            {"e1 label", {211, labelTop, 24, 13}},
            {"e1 stored label", {211, labelTop, 24, 13}},
            {"e2", {0, secondRowTop, 100, 30}},
            {"e2 c0", {0, secondRowTop - grid - 30, 100, 30}},
            {"e3", {e3Left, secondRowTop, 100, 50}}};
}

// A small deterministic sequence, so every run builds the same analyses.
class Sequence {
public:
    explicit Sequence(unsigned seed) : state_(seed) {}
    int below(int n)
    {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<int>((state_ >> 8) % static_cast<unsigned>(n));
    }
    bool chance(int percent) { return below(100) < percent; }

private:
    unsigned state_;
};

struct Shape {
    int events = 40;
    int causePercent = 60;
    int maxCauseDepth = 3;
    int maxFan = 3;
    int deviationPercent = 50;
    int barrierPercent = 50;
    int textPercent = 30;
    int rowPercent = 0;
    int topAlignedPercent = 0;
    int manualPercent = 0;
    bool firstStartsRow = false;
};

QString sentence(Sequence& s)
{
    static const QStringList words = {QStringLiteral("valve"), QStringLiteral("pump"),
                                      QStringLiteral("operator"), QStringLiteral("alarm"),
                                      QStringLiteral("pressure"), QStringLiteral("night shift"),
                                      QStringLiteral("was"), QStringLiteral("not"),
                                      QStringLiteral("checked")};
    QStringList picked;
    for (int i = 0, n = s.below(14); i < n; ++i)
        picked << words.at(s.below(static_cast<int>(words.size())));
    return picked.join(QLatin1Char(' '));
}

// Sizes are odd and even alike so the halves round both ways; positions
// start scattered, as after manual moves, since a new row reads where the
// rest of its row stood before the layout.
void scatter(QUORObjekt& e, Sequence& s, int minWidth)
{
    e.w = minWidth + s.below(140);
    e.h = 21 + s.below(60);
    e.Xpos = s.below(4000) - 1500;
    e.Ypos = s.below(1200) - 600;
}

void addCauses(QUORObjekt& owner, const Shape& shape, Sequence& s, int depth)
{
    const int fan = depth == 0 ? 1 + s.below(shape.maxFan) : s.below(shape.maxFan + 1);
    for (int i = 0; i < fan; ++i) {
        Orsak& cause = addCause(owner, sentence(s));
        scatter(cause, s, 31);
        cause.automatiskPlacering = !s.chance(shape.manualPercent);
        if (depth + 1 < shape.maxCauseDepth && s.chance(55))
            addCauses(cause, shape, s, depth + 1);
    }
}

void buildGenerated(AnalysisDocument& doc, const Shape& shape, unsigned seed)
{
    Sequence s(seed);
    for (int i = 0; i < shape.events; ++i) {
        auto owned = std::make_unique<Handelse>(sentence(s));
        Handelse& e = *owned;
        doc.AddHandelse(std::move(owned), -1);
        scatter(e, s, 40);
        e.beskrivning = sentence(s);
        e.rad = (i == 0 ? shape.firstStartsRow : s.chance(shape.rowPercent)) ? 1 : 0;
        e.toppjustering = s.chance(shape.topAlignedPercent);
        e.automatiskPlacering = !s.chance(shape.manualPercent);
        if (s.chance(shape.causePercent))
            addCauses(e, shape, s, 0);
        if (s.chance(shape.deviationPercent)) {
            Avvikelse& a = addDeviation(e);
            scatter(a, s, 30);
            a.w2 = 30 + s.below(120);
            a.h2 = 21 + s.below(50);
            a.Xpos2 = s.below(400) - 200;
            a.Ypos2 = s.below(400) - 200;
            a.verkligtUtfall = s.chance(50) ? sentence(s) : QString();
            a.forvantatUtfall = s.chance(50) ? sentence(s) : QString();
            for (int flag = 0; flag < 7; ++flag)
                a.SetRitas(flag, s.chance(40));
        }
        if (s.chance(shape.barrierPercent)) {
            Barriar& b = addBarrier(e, sentence(s));
            b.beskrivning = sentence(s);
            b.Xpos = s.below(300);
            b.Ypos = s.below(300);
            b.fastVidd = s.chance(50);
            b.textensYtaW = s.chance(40) ? 20 + s.below(300) : 0;
            b.SetRitas(0, s.chance(50));
            b.SetRitas(2, s.chance(50));
        }
        for (int t = 0, n = s.chance(shape.textPercent) ? 1 + s.below(2) : 0; t < n; ++t) {
            Fritext& text = addTextBox(e, sentence(s));
            text.w = 20 + s.below(200);
            text.h = 20 + s.below(80);
            text.Xpos = s.below(600) - 300;
            text.Ypos = s.below(600) - 300;
        }
    }
    doc.RenumberAll();
}

// Settings that differ from a new document's: spacing and hidden kinds.
void useSettings(AnalysisDocument& doc, int distans, int grid, bool hideKinds)
{
    useSpacing(doc, distans, grid);
    if (hideKinds) {
        for (const auto& kind : {SettingKey::visaAvvikelser, SettingKey::visaBarriarer,
                                 SettingKey::visaOrsaker, SettingKey::visaTextrutor})
            doc.DokumentParametrar.setBool(kind, false);
    }
}

Builder generated(Shape shape, unsigned seed, int distans = 60, int grid = 20, bool hideKinds = false)
{
    return [=](AnalysisDocument& doc) {
        useSettings(doc, distans, grid, hideKinds);
        buildGenerated(doc, shape, seed);
    };
}

Builder stored(const QString& name)
{
    return [=](AnalysisDocument& doc) {
        ReadFile(doc, dataPath(name));
        SetAllRitaPara(doc);
    };
}

// A chain of single causes, each with a sibling fan at the top: a deep tree
// whose widths are asked at every level.
Builder deepTree()
{
    return [](AnalysisDocument& doc) {
        Sequence s(77);
        for (int i = 0; i < 6; ++i) {
            auto owned = std::make_unique<Handelse>(QStringLiteral("Event"));
            Handelse& e = *owned;
            doc.AddHandelse(std::move(owned), -1);
            scatter(e, s, 40);
            QUORObjekt* owner = &e;
            for (int level = 0; level < 12 + i; ++level) {
                Orsak& cause = addCause(*owner, QStringLiteral("Cause"), 31 + s.below(150), 30);
                if (level % 3 == i % 3)
                    addCause(*owner, QStringLiteral("Side"), 33 + s.below(90), 25);
                owner = &cause;
            }
            for (int leaf = 0; leaf < i + 2; ++leaf)
                addCause(*owner, QStringLiteral("Leaf"), 41 + s.below(70), 30);
        }
        doc.RenumberAll();
    };
}


// Every cause's bottom edge stands the grid spacing above its owner's top
// edge, and a single cause is centred over its owner (within the half that
// rounding leaves).
void checkCause(const Orsak& cause, const QUORObjekt& owner, int grid)
{
    QCOMPARE(cause.Ypos + cause.h + grid, owner.Ypos);
    if (owner.GetAntalOrsaker() == 1)
        QVERIFY(std::abs(2 * cause.Xpos + cause.w - (2 * owner.Xpos + owner.w)) <= 1);
    for (const auto& sub : cause.Orsaker)
        checkCause(*sub, cause, grid);
}

} // namespace

Q_DECLARE_METATYPE(Builder)
Q_DECLARE_METATYPE(Boxes)

class TestLayoutExact : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { platform_.installAsCurrent(); }
    void placesEveryBoxByTheRules_data();
    void placesEveryBoxByTheRules();
    void anyAnalysisSettlesWithinItsMargins_data();
    void anyAnalysisSettlesWithinItsMargins();

private:
    ScriptedPlatform platform_; // damaged stored files raise messages
};

void TestLayoutExact::placesEveryBoxByTheRules_data()
{
    QTest::addColumn<Builder>("build");
    QTest::addColumn<Boxes>("laidOut"); // after the layout alone
    QTest::addColumn<QPoint>("shift");  // what the margins then move the picture by
    QTest::addColumn<QPoint>("extent");

    // Subtrees: K0 max(30, 40 + 6 + 41) = 87, K1 max(51, 20) = 51; the row
    // 87 + 6 + 51 = 144 wide starts at Round(42 - 72) = -30. K0 in its slot:
    // trunc(-30 + 28.5) = -1 (toward zero, not down); K1 at -30 + 93 = 63.
    // K0's row starts at Round(-1 + 15 - 43.5) = Round(-29.5) = -30 (the
    // half away from zero): S0 -30, S1 -30 + 46 = 16. T0, single, centred on
    // K1: Round(63 + 25.5 - 10) = Round(78.5) = 79. Each level 30 + grid up.
    // The margins move the least corner (-30, top) to (Distans, gridSize).
    const Boxes rows{{"e0", {0, 0, 84, 30}},
                     {"e0 c0", {-1, -50, 30, 30}},
                     {"e0 c0.0", {-30, -100, 40, 30}},
                     {"e0 c0.1", {16, -100, 41, 30}},
                     {"e0 c1", {63, -50, 51, 30}},
                     {"e0 c1.0", {79, -100, 20, 30}}};
    QTest::newRow("cause rows, halves on both sides of zero")
        << causeRows(60, 20) << rows << QPoint(90, 120) << QPoint(114 + 90, 30 + 120);
    Boxes rowsAtGrid33 = rows;
    for (const char* name : {"e0 c0", "e0 c1"})
        rowsAtGrid33[name].moveTop(-30 - 33);
    for (const char* name : {"e0 c0.0", "e0 c0.1", "e0 c1.0"})
        rowsAtGrid33[name].moveTop(-2 * (30 + 33));
    QTest::newRow("cause rows, other spacing")
        << causeRows(45, 33) << rowsAtGrid33 << QPoint(45 + 30, 33 + 126) << QPoint(114 + 75, 30 + 159);

    // Every subtree is 86 wide (the leaves 40 + 6 + 40), the event's block
    // max(100, 86) = 100. Each single cause is centred on its owner:
    // C1 Round(50 - 15.5) = 35, C2 Round(35 + 15.5 - 25) = 26, C3
    // Round(26 + 25 - 3.5) = 48; the leaves' row starts at
    // Round(48 + 3.5 - 43) = Round(8.5) = 9.
    QTest::newRow("chain of single causes")
        << singleCauseChain()
        << Boxes{{"e0", {0, 0, 100, 30}},
                 {"e0 c0", {35, -50, 31, 30}},
                 {"e0 c0.0", {26, -100, 50, 30}},
                 {"e0 c0.0.0", {48, -150, 7, 30}},
                 {"e0 c0.0.0.0", {9, -200, 40, 30}},
                 {"e0 c0.0.0.1", {55, -200, 40, 30}}}
        << QPoint(60, 220) << QPoint(160, 250);

    // Centred: Round(15 - 20.5) = -6 and Round(-6 + 20.5 - 10) = Round(4.5) = 5.
    QTest::newRow("events alone")
        << eventsAlone(60, 20)
        << Boxes{{"e0", {0, 0, 100, 30}}, {"e1", {160, -6, 51, 41}}, {"e2", {271, 5, 40, 20}}}
        << QPoint(60, 26) << QPoint(311 + 60, 35 + 26);
    QTest::newRow("events alone, small spacing")
        << eventsAlone(7, 3)
        << Boxes{{"e0", {0, 0, 100, 30}}, {"e1", {107, -6, 51, 41}}, {"e2", {165, 5, 40, 20}}}
        << QPoint(7, 9) << QPoint(205 + 7, 35 + 9);
    // No room between events: each would touch the one before (100 and
    // 106 + 51), so each is pushed to a gap of 6. A grid of 0 is read as
    // the default 20.
    QTest::newRow("events alone, zero spacing")
        << eventsAlone(0, 0)
        << Boxes{{"e0", {0, 0, 100, 30}}, {"e1", {106, -6, 51, 41}}, {"e2", {163, 5, 40, 20}}}
        << QPoint(0, 26) << QPoint(203, 35 + 26);

    // e0's deviation: its centre line 50.5, box 1 at Round(56.5) = 57, box 2
    // ends 6 left of it at Round(4.5) = 5, both grid below e0. e1 follows at
    // 101 + Distans, centred on e0 (Round(15.5 - 20.5) = -5); its cause
    // reaches left to Round(211 - 110) = 101, inside e0's group without
    // the text box (which ends at the deviation's 107), so e1 is pushed
    // right by 107 - 101 + 6 = 12. Its bar is centred on it, grid below it;
    // the label "Alarm" (24 x 13) centred on it, half the font size (5)
    // below the bar. e2 starts a row: the row's top, e2's cause, stands
    // Distans below the lowest point of the row above, the label's bottom at
    // 114 (the second pass finds the row as the first one left it), and e2
    // 30 + grid below that. e3 follows e2 at its top, 100 + Distans along.
    const Boxes everyKindBoxes = everyKindLaidOut(20, 114 + 60 + 30 + 20, 100 + 60);
    // Least corner (0, -55) at e1's cause; greatest (333, 274): e1's cause
    // right, e3's bottom.
    const QPoint shift(60, 75);
    const QPoint extent(333 + 60, 274 + 75);
    QTest::newRow("every kind, two rows") << everyKind({}) << everyKindBoxes << shift << extent;
    Variant firstRow;
    firstRow.firstStartsRow = true;
    QTest::newRow("first event marked as a row start")
        << everyKind(firstRow) << everyKindBoxes << shift << extent;
    Variant manual;
    manual.manual = true;
    QTest::newRow("manual placement") << everyKind(manual) << everyKindBoxes << shift << extent;
    Variant hidden;
    hidden.hideKinds = true;
    QTest::newRow("hidden kinds") << everyKind(hidden) << everyKindBoxes << shift << extent;

    // The same with Distans 7 and gridSize 3: e1 first reaches left to 48
    // and is pushed by 107 - 48 + 6 = 65 to the same x as above; the label's
    // bottom 97 puts the new row's top at 104.
    Variant crowded;
    crowded.distans = 7;
    crowded.grid = 3;
    QTest::newRow("every kind, small spacing")
        << everyKind(crowded)
        << everyKindLaidOut(3, 97 + 7 + 30 + 3, 100 + 7)
        << QPoint(7, 41) << QPoint(333 + 7, 187 + 41);
}

// The layout alone, then the margins; a second round of both on the settled
// picture (what every later change does); both in one call on a fresh copy;
// and the margins on the picture moved elsewhere.
void TestLayoutExact::placesEveryBoxByTheRules()
{
    QFETCH(Builder, build);
    QFETCH(Boxes, laidOut);
    QFETCH(QPoint, shift);
    QFETCH(QPoint, extent);
    const Boxes placed = moved(laidOut, shift);

    AnalysisDocument doc;
    build(doc);
    JusteraAllasPositioner(doc);
    QCOMPARE(boxesOf(doc), laidOut);
    AnpassaPositionSetYtterstaPunkten(doc);
    QCOMPARE(boxesOf(doc), placed);
    QCOMPARE(extentOf(doc), extent);

    JusteraAllasPositioner(doc);
    QCOMPARE(boxesOf(doc), laidOut);
    AnpassaPositionSetYtterstaPunkten(doc);
    QCOMPARE(boxesOf(doc), placed);
    layOutWithinMargins(doc);
    QCOMPARE(boxesOf(doc), placed);
    QCOMPARE(extentOf(doc), extent);

    AnalysisDocument together;
    build(together);
    layOutWithinMargins(together);
    QCOMPARE(boxesOf(together), placed);
    QCOMPARE(extentOf(together), extent);

    // Placed up and left of its margins, the picture is brought back to them;
    // placed inside them, it stays where it is.
    const auto moveAll = [&doc](QPoint by) {
        for (const auto& event : doc.Handelserna)
            event->FlyttaMig(event->Xpos + by.x(), event->Ypos + by.y(), true);
    };
    moveAll({-5000, -777});
    AnpassaPositionSetYtterstaPunkten(doc);
    QCOMPARE(boxesOf(doc), placed);
    QCOMPARE(extentOf(doc), extent);
    moveAll({40, 30});
    AnpassaPositionSetYtterstaPunkten(doc);
    QCOMPARE(boxesOf(doc), moved(placed, {40, 30}));
    QCOMPARE(extentOf(doc), extent + QPoint(40, 30));
}

void TestLayoutExact::anyAnalysisSettlesWithinItsMargins_data()
{
    QTest::addColumn<Builder>("build");
    for (const QString& area : {QStringLiteral("documents"), QStringLiteral("tolerated"),
                                QStringLiteral("rewritten")}) {
        const QDir dir(dataPath(area));
        for (const QString& file : dir.entryList({QStringLiteral("*.quoh")}, QDir::Files))
            QTest::newRow(qPrintable(area + QLatin1Char('/') + file)) << stored(area + QLatin1Char('/') + file);
    }
    Shape plain;
    QTest::newRow("one row, every kind") << generated(plain, 1);
    Shape crowded = plain;
    crowded.events = 120;
    crowded.causePercent = 90;
    crowded.maxFan = 5;
    crowded.deviationPercent = 80;
    crowded.barrierPercent = 80;
    QTest::newRow("crowded, pushed apart") << generated(crowded, 2, 7, 3);
    Shape rows = plain;
    rows.events = 80;
    rows.rowPercent = 15;
    rows.textPercent = 60;
    QTest::newRow("several rows") << generated(rows, 3);
    Shape firstRow = rows;
    firstRow.firstStartsRow = true;
    QTest::newRow("first event starts a row") << generated(firstRow, 4, 45, 33);
    Shape topAligned = rows;
    topAligned.topAlignedPercent = 50;
    QTest::newRow("top-aligned events") << generated(topAligned, 5);
    Shape manual = rows;
    manual.manualPercent = 40;
    QTest::newRow("manual placement") << generated(manual, 6);
    QTest::newRow("hidden kinds") << generated(rows, 7, 60, 20, true);
    Shape deep = plain;
    deep.maxCauseDepth = 7;
    deep.maxFan = 4;
    deep.causePercent = 100;
    QTest::newRow("deep cause trees") << generated(deep, 8);
    QTest::newRow("zero spacing") << generated(rows, 11, 0, 0);
    QTest::newRow("chains of single causes") << deepTree();
    Shape large = rows;
    large.events = 1000;
    large.rowPercent = 2;
    QTest::newRow("1,000 events") << generated(large, 12);
}

void TestLayoutExact::anyAnalysisSettlesWithinItsMargins()
{
    QFETCH(Builder, build);
    AnalysisDocument doc;
    build(doc);
    layOutWithinMargins(doc);
    const int distans = doc.DokumentParametrar.distans();
    const int grid = doc.DokumentParametrar.gridSize();
    QPoint least(distans, grid);
    QPoint greatest(distans, grid);
    for (std::size_t i = 0; i < doc.Handelserna.size(); ++i) {
        const Handelse& e = *doc.Handelserna[i];
        least = QPoint(std::min(least.x(), e.GetMinPoint().x()), std::min(least.y(), e.GetMinPoint().y()));
        greatest = QPoint(std::max(greatest.x(), e.GetMaxPoint().x()), std::max(greatest.y(), e.GetMaxPoint().y()));
        for (const auto& cause : e.Orsaker)
            checkCause(*cause, e, grid);
        if (e.HarAvvikelse())
            QCOMPARE(e.Avvikelsen->Ypos, e.Ypos + e.h + grid);
        if (i > 0 && e.rad == 0) // clear of the group before it on its row
            QVERIFY(doc.Handelserna[i - 1]->GetMaxPointNoText().x() < e.GetMinPointNoText().x());
    }
    if (!doc.Handelserna.empty())
        QCOMPARE(least, QPoint(distans, grid));
    QCOMPARE(extentOf(doc), greatest);

    const Boxes settled = boxesOf(doc);
    layOutWithinMargins(doc);
    QCOMPARE(boxesOf(doc), settled);
    QCOMPARE(extentOf(doc), greatest);
    JusteraAllasPositioner(doc);
    AnpassaPositionSetYtterstaPunkten(doc);
    QCOMPARE(boxesOf(doc), settled);
}

QTEST_MAIN(TestLayoutExact)
#include "tst_layoutexact.moc"
