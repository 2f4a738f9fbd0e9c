// The automatic layout and the margins must place every element exactly
// where the plain rules say. The test keeps those rules in their plainest
// form (every extent and every subtree width asked afresh, element by
// element) as the reference, runs it and the product's layout on two equal
// copies of each analysis, and compares every element's position and size,
// the barrier label rectangles and the document's extent. The analyses are
// the stored documents under tests/data and generated ones with deviations,
// barriers, deep and wide cause trees, text boxes, manual placement,
// top-aligned events, several rows, hidden kinds and odd sizes whose halves
// round on either side of zero.
#include "ModelBuilders.h"
#include "ScriptedPlatform.h"
#include "TestSupport.h"

#include "core/Rounding.h"
#include "diagram/DisplaySettings.h"
#include "diagram/Layout.h"
#include "diagram/Sizing.h"
#include "document/AnalysisDocument.h"
#include "storage/DocumentFiles.h"

#include <QDir>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace orlev;
using namespace orlev::test;

namespace {

// ---- The reference: the layout rules asked element by element ------------------

void referencePlaceCause(Orsak& cause, int spacing);

void referencePlaceRow(const std::vector<std::unique_ptr<Orsak>>& causes, int left, int ownerTop,
                       int spacing)
{
    int offset = 0;
    for (const auto& cause : causes) {
        const int slot = cause->GetBredasteVidd();
        cause->Xpos = truncateTowardZero(left + offset + (slot - cause->w) / 2.0);
        cause->Ypos = ownerTop - cause->h - spacing;
        referencePlaceCause(*cause, spacing);
        offset += slot + Orsak::kCauseGap;
    }
}

void referencePlaceCause(Orsak& cause, int spacing)
{
    QUORObjekt* owner = cause.parent;
    if (owner && owner->GetAntalOrsaker() == 1) {
        cause.Xpos = roundHalfAway(owner->Xpos + owner->w / 2.0 - cause.w / 2.0);
        cause.Ypos = owner->Ypos - cause.h - spacing;
    }
    if (cause.Orsaker.empty())
        return;
    referencePlaceRow(cause.Orsaker, roundHalfAway(cause.Xpos + cause.w / 2.0 - cause.GetBredasteVidd() / 2.0),
                      cause.Ypos, spacing);
}

void referencePass(AnalysisDocument& doc)
{
    const int distans = doc.DokumentParametrar.distans();
    const int gridSize = doc.DokumentParametrar.gridSize();
    for (std::size_t i = 0; i < doc.Handelserna.size(); ++i) {
        Handelse& event = *doc.Handelserna[i];
        event.PlaceraMig(distans);
        if (event.HarOrsaker()) {
            const int rowWidth = event.GetBredasteVidd();
            referencePlaceRow(event.Orsaker, roundHalfAway(event.Xpos + event.w / 2.0 - rowWidth / 2.0),
                              event.Ypos, gridSize);
        }
        if (event.HarAvvikelse())
            event.Avvikelsen->PlaceraMig(gridSize);
        if (event.HarBarriar())
            event.Barriaren->PlaceraMig(gridSize);
        for (const auto& text : event.Fritexter)
            text->PlaceraMig(gridSize);
        if (i == 0 || event.rad != 0)
            continue;
        const int right = doc.Handelserna[i - 1]->GetMaxPointNoText().x();
        const int left = event.GetMinPointNoText().x();
        if (left <= right)
            event.FlyttaMig(event.Xpos + right - left + 6, event.Ypos, true);
    }
}

// Every barrier's label rectangle recorded where its event stands.
void referenceLabels(AnalysisDocument& doc)
{
    for (const auto& event : doc.Handelserna) {
        if (event->HarBarriar())
            event->Barriaren->UpdateLabelRect();
    }
}

void referenceLayout(AnalysisDocument& doc)
{
    referencePass(doc);
    const auto& events = doc.Handelserna;
    if (events.size() > 1
        && std::any_of(events.begin() + 1, events.end(), [](const auto& e) { return e->rad != 0; }))
        referencePass(doc);
    referenceLabels(doc);
}

void referenceMargins(AnalysisDocument& doc)
{
    const int left = doc.DokumentParametrar.distans();
    const int top = doc.DokumentParametrar.gridSize();
    int mx = left;
    int my = top;
    for (const auto& event : doc.Handelserna) {
        mx = std::min(mx, event->GetMinPoint().x());
        my = std::min(my, event->GetMinPoint().y());
    }
    const int dx = left - mx;
    const int dy = top - my;
    if (dx != 0 || dy != 0) {
        for (const auto& event : doc.Handelserna)
            event->FlyttaMig(event->Xpos + dx, event->Ypos + dy, true);
    }
    referenceLabels(doc);
    for (const auto& event : doc.Handelserna) {
        mx = std::max(mx, event->GetMaxPoint().x());
        my = std::max(my, event->GetMaxPoint().y());
    }
    doc.ytterstaPunkten[0] = mx;
    doc.ytterstaPunkten[1] = my;
}

// ---- Geometry as text, one line per element --------------------------------------

QString box(const QUORObjekt& e)
{
    return QStringLiteral("%1 %2 %3 %4").arg(e.Xpos).arg(e.Ypos).arg(e.w).arg(e.h);
}

void dumpCause(const Orsak& cause, const QString& path, QStringList& out)
{
    out << path + QStringLiteral(" cause ") + box(cause);
    for (std::size_t i = 0; i < cause.Orsaker.size(); ++i)
        dumpCause(*cause.Orsaker[i], path + QLatin1Char('.') + QString::number(i), out);
}

QStringList geometry(const AnalysisDocument& doc)
{
    QStringList out;
    out << QStringLiteral("extent %1 %2").arg(doc.ytterstaPunkten[0]).arg(doc.ytterstaPunkten[1]);
    for (std::size_t i = 0; i < doc.Handelserna.size(); ++i) {
        const Handelse& e = *doc.Handelserna[i];
        const QString path = QStringLiteral("e%1").arg(i);
        out << path + QStringLiteral(" event ") + box(e);
        if (const Avvikelse* a = e.Avvikelsen.get())
            out << path + QStringLiteral(" deviation ") + box(*a)
                    + QStringLiteral(" %1 %2 %3 %4").arg(a->Xpos2).arg(a->Ypos2).arg(a->w2).arg(a->h2);
        if (const Barriar* b = e.Barriaren.get()) {
            const QRect label = b->GetLabelRect();
            out << path + QStringLiteral(" barrier ") + box(*b)
                    + QStringLiteral(" label %1 %2 %3 %4 stored %5 %6 %7 %8")
                          .arg(label.x()).arg(label.y()).arg(label.width()).arg(label.height())
                          .arg(b->textensYtaX).arg(b->textensYtaY).arg(b->textensYtaW).arg(b->textensYtaH);
        }
        for (std::size_t t = 0; t < e.Fritexter.size(); ++t)
            out << path + QStringLiteral(" text%1 ").arg(t) + box(*e.Fritexter[t]);
        for (std::size_t c = 0; c < e.Orsaker.size(); ++c)
            dumpCause(*e.Orsaker[c], path + QStringLiteral(" c") + QString::number(c), out);
    }
    return out;
}

// ---- Analyses --------------------------------------------------------------------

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
    doc.DokumentParametrar.setInteger(SettingKey::Distans, distans);
    doc.DokumentParametrar.setInteger(SettingKey::gridSize, grid);
    if (hideKinds) {
        doc.DokumentParametrar.setBool(SettingKey::visaAvvikelser, false);
        doc.DokumentParametrar.setBool(SettingKey::visaBarriarer, false);
        doc.DokumentParametrar.setBool(SettingKey::visaTextrutor, false);
    }
}

using Builder = std::function<void(AnalysisDocument&)>;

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

} // namespace

Q_DECLARE_METATYPE(Builder)

class TestLayoutExact : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { platform_.installAsCurrent(); }
    void sameGeometryAsThePlainRules_data();
    void sameGeometryAsThePlainRules();

private:
    ScriptedPlatform platform_; // damaged stored files raise messages
};

void TestLayoutExact::sameGeometryAsThePlainRules_data()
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
    Shape bare = plain;
    bare.causePercent = bare.deviationPercent = bare.barrierPercent = bare.textPercent = 0;
    QTest::newRow("events alone") << generated(bare, 9);
    Shape one = rows;
    one.events = 1;
    QTest::newRow("one event") << generated(one, 10);
    QTest::newRow("zero spacing") << generated(rows, 11, 0, 0);
    QTest::newRow("chains of single causes") << deepTree();
    Shape large = rows;
    large.events = 1000;
    large.rowPercent = 2;
    QTest::newRow("1,000 events") << generated(large, 12);
}

// Layout alone, then the margins, then both again on the settled picture
// (what every later change does): after each step the copies agree, and a
// third copy laid out within its margins in one call agrees after each
// round.
void TestLayoutExact::sameGeometryAsThePlainRules()
{
    QFETCH(Builder, build);
    AnalysisDocument expected;
    AnalysisDocument actual;
    AnalysisDocument together; // layout and margins in one call, as after an edit
    build(expected);
    build(actual);
    build(together);
    QCOMPARE(geometry(actual), geometry(expected));

    for (int round = 0; round < 2; ++round) {
        referenceLayout(expected);
        JusteraAllasPositioner(actual);
        QCOMPARE(geometry(actual), geometry(expected));
        referenceMargins(expected);
        AnpassaPositionSetYtterstaPunkten(actual);
        QCOMPARE(geometry(actual), geometry(expected));
        layOutWithinMargins(together);
        QCOMPARE(geometry(together), geometry(expected));
    }
    // The margins alone on a picture placed elsewhere move it back.
    for (auto* doc : {&expected, &actual}) {
        for (const auto& event : doc->Handelserna)
            event->FlyttaMig(event->Xpos - 5000, event->Ypos + 777, true);
    }
    referenceMargins(expected);
    AnpassaPositionSetYtterstaPunkten(actual);
    QCOMPARE(geometry(actual), geometry(expected));
}

QTEST_MAIN(TestLayoutExact)
#include "tst_layoutexact.moc"
