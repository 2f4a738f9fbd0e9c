// Automatic layout, margins and extent, cause levels, display flags pushed
// into the elements, sizing and the spacing commands.
#include "ModelBuilders.h"
#include "diagram/DisplaySettings.h"
#include "diagram/Layout.h"
#include "core/ValueRanges.h"
#include "diagram/Sizing.h"
#include "document/AnalysisDocument.h"
#include "ScriptedPlatform.h"

#include <QTest>

using namespace orlev;
using namespace orlev::test;

namespace {

// An event of w x h appended to the document (not yet placed).
Handelse& addEvent(AnalysisDocument& doc, int w = 120, int h = 30)
{
    auto event = std::make_unique<Handelse>(QStringLiteral("Event"));
    event->w = w;
    event->h = h;
    Handelse& raw = *event;
    doc.AddHandelse(std::move(event), -1);
    doc.RenumberAll();
    return raw;
}

void setSpacing(AnalysisDocument& doc, int distans, int grid)
{
    doc.DokumentParametrar.setInteger(SettingKey::Distans, distans);
    doc.DokumentParametrar.setInteger(SettingKey::gridSize, grid);
}

} // namespace

class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void workedExample();
    void emptyDocument();
    void oneEventGoesToMargins();
    void twoEventsInARow();
    void causeRows_data();
    void causeRows();
    void oddSubtreeSlotTruncates();
    void push_data();
    void push();
    void textBoxCountsForMarginNotForPush();
    void newRowSettlesInOneLayout();
    void diagramInsideMarginsStays_data();
    void diagramInsideMarginsStays();
    void causeLevels();

    void displayFlagsPushed();
    void missingColumnsAdded();
    void boxTextFindsValuesByColumnName();
    void sizingVisitsEveryElement();

    void spacing_data();
    void spacing();
    void spacingHugeValuesDoNotOverflow();
};

// Two events, the first with a cause, a deviation and a barrier, laid out
// with a new document's spacing and then brought to the margins.
void TestLayout::workedExample()
{
    AnalysisDocument doc;
    Handelse& first = addEvent(doc);
    Orsak& cause = addCause(first, QStringLiteral("Cause"));
    Avvikelse& deviation = addDeviation(first);
    deviation.w = deviation.w2 = 80;
    deviation.h = deviation.h2 = 30;
    deviation.SetRitas(4, true); // both titles shown: both boxes drawn
    deviation.SetRitas(1, true);
    Barriar& barrier = addBarrier(first);
    Handelse& second = addEvent(doc);
    doc.RenumberAll();

    JusteraAllasPositioner(doc);
    QCOMPARE(QPoint(first.Xpos, first.Ypos), QPoint(0, 0));
    QCOMPARE(QPoint(cause.Xpos, cause.Ypos), QPoint(10, -50));   // centred, 20 above
    QCOMPARE(QPoint(deviation.Xpos, deviation.Ypos), QPoint(66, 50));
    QCOMPARE(QPoint(deviation.Xpos2, deviation.Ypos2), QPoint(-26, 50));
    QCOMPARE(QPoint(barrier.Xpos, barrier.Ypos), QPoint(54, 100)); // 20 below the deviation
    QCOMPARE(QPoint(second.Xpos, second.Ypos), QPoint(180, 0));

    AnpassaPositionSetYtterstaPunkten(doc);
    // Left-most (box 2 at -26) to x 60, top-most (the cause at -50) to y 20.
    QCOMPARE(QPoint(first.Xpos, first.Ypos), QPoint(86, 70));
    QCOMPARE(QPoint(cause.Xpos, cause.Ypos), QPoint(96, 20));
    QCOMPARE(QPoint(deviation.Xpos, deviation.Ypos), QPoint(152, 120));
    QCOMPARE(QPoint(deviation.Xpos2, deviation.Ypos2), QPoint(60, 120));
    QCOMPARE(QPoint(barrier.Xpos, barrier.Ypos), QPoint(140, 170));
    QCOMPARE(QPoint(second.Xpos, second.Ypos), QPoint(266, 70));
    QCOMPARE(doc.ytterstaPunkten[0], 386);
    QCOMPARE(doc.ytterstaPunkten[1], barrier.GetMaxPoint().y());
    QVERIFY(doc.ytterstaPunkten[1] > 210);

    // Laying out again is stable once the margins are applied.
    JusteraAllasPositioner(doc);
    AnpassaPositionSetYtterstaPunkten(doc);
    QCOMPARE(QPoint(second.Xpos, second.Ypos), QPoint(266, 70));
}

void TestLayout::emptyDocument()
{
    AnalysisDocument doc;
    JusteraAllasPositioner(doc);
    AnpassaPositionSetYtterstaPunkten(doc);
    QCOMPARE(doc.ytterstaPunkten[0], 60);
    QCOMPARE(doc.ytterstaPunkten[1], 20);
    QCOMPARE(CheckOrsaksnivaer(doc), 0);
}

void TestLayout::oneEventGoesToMargins()
{
    AnalysisDocument doc;
    Handelse& event = addEvent(doc);
    JusteraAllasPositioner(doc);
    QCOMPARE(QPoint(event.Xpos, event.Ypos), QPoint(0, 0));
    AnpassaPositionSetYtterstaPunkten(doc);
    QCOMPARE(QPoint(event.Xpos, event.Ypos), QPoint(60, 20));
    QCOMPARE(doc.ytterstaPunkten[0], 180);
    QCOMPARE(doc.ytterstaPunkten[1], 50);
}

void TestLayout::twoEventsInARow()
{
    AnalysisDocument doc;
    Handelse& first = addEvent(doc);
    Handelse& second = addEvent(doc);
    JusteraAllasPositioner(doc);
    QCOMPARE(second.Xpos - (first.Xpos + first.w), 60);
}

// An event at x 0 with causes of the given widths: where the causes stand.
void TestLayout::causeRows_data()
{
    QTest::addColumn<int>("eventWidth");
    QTest::addColumn<QList<int>>("causeWidths");
    QTest::addColumn<QList<int>>("causeXs");
    QTest::newRow("two causes centred") << 120 << QList<int>{100, 100} << QList<int>{-43, 63};
    QTest::newRow("wide event starts the row") << 300 << QList<int>{100, 100} << QList<int>{0, 106};
    QTest::newRow("one narrow cause centred") << 120 << QList<int>{60} << QList<int>{30};
    QTest::newRow("one wide cause centred") << 120 << QList<int>{200} << QList<int>{-40};
    QTest::newRow("three causes") << 120 << QList<int>{50, 50, 50} << QList<int>{-21, 35, 91};
}

void TestLayout::causeRows()
{
    QFETCH(int, eventWidth);
    QFETCH(QList<int>, causeWidths);
    QFETCH(QList<int>, causeXs);
    AnalysisDocument doc;
    Handelse& event = addEvent(doc, eventWidth);
    for (int w : causeWidths)
        addCause(event, QStringLiteral("C"), w, 30);
    JusteraAllasPositioner(doc);
    QCOMPARE(event.Xpos, 0);
    for (int i = 0; i < causeXs.size(); ++i) {
        const Orsak& cause = *event.Orsaker.at(static_cast<std::size_t>(i));
        QCOMPARE(cause.Xpos, causeXs.at(i));
        QCOMPARE(cause.Ypos + cause.h, event.Ypos - 20); // bottom edge 20 above the event
    }
}

// A cause 100 wide whose two sub-causes make its subtree 111 wide, first in
// a row starting at -43 (with a second cause of width 89): x is the integer
// part of -43 + 5.5.
void TestLayout::oddSubtreeSlotTruncates()
{
    AnalysisDocument doc;
    Handelse& event = addEvent(doc, 120);
    Orsak& first = addCause(event, QStringLiteral("C1"), 100, 30);
    addCause(first, QStringLiteral("S1"), 50, 30);
    addCause(first, QStringLiteral("S2"), 55, 30);
    addCause(event, QStringLiteral("C2"), 89, 30);
    QCOMPARE(first.GetBredasteVidd(), 111);
    QCOMPARE(event.GetBredasteVidd(), 206);
    JusteraAllasPositioner(doc);
    QCOMPARE(first.Xpos, -37);
    // The sub-causes stand one level up, 20 above their cause.
    QCOMPARE(first.Orsaker.front()->Ypos + first.Orsaker.front()->h, first.Ypos - 20);
    QCOMPARE(CheckOrsaksnivaer(doc), 1);
}

// The second event carries two causes of width 100, so its group reaches 43
// left of its box; "Distans" chooses how close that comes to the first event.
void TestLayout::push_data()
{
    QTest::addColumn<int>("distans");
    QTest::addColumn<int>("rad");
    QTest::addColumn<int>("gap"); // between the first event's right edge and the group's left
    QTest::newRow("touching is pushed to 6") << 43 << 0 << 6;
    QTest::newRow("overlap is pushed to 6") << 10 << 0 << 6;
    QTest::newRow("gap of 3 stays") << 46 << 0 << 3;
    QTest::newRow("gap of 1 stays") << 44 << 0 << 1;
}

void TestLayout::push()
{
    QFETCH(int, distans);
    QFETCH(int, rad);
    QFETCH(int, gap);
    AnalysisDocument doc;
    setSpacing(doc, distans, 20);
    Handelse& first = addEvent(doc);
    Handelse& second = addEvent(doc);
    second.rad = rad;
    addCause(second, QStringLiteral("C1"));
    addCause(second, QStringLiteral("C2"));
    JusteraAllasPositioner(doc);
    QCOMPARE(second.GetMinPointNoText().x() - (first.Xpos + first.w), gap);
}

void TestLayout::textBoxCountsForMarginNotForPush()
{
    AnalysisDocument doc;
    Handelse& first = addEvent(doc);
    Handelse& second = addEvent(doc);
    Fritext& text = addTextBox(second, QStringLiteral("far left"));
    text.Xpos = -400; // relative to its event
    text.Ypos = 0;
    text.w = 100;
    JusteraAllasPositioner(doc);
    QCOMPARE(second.Xpos, 180); // no push
    AnpassaPositionSetYtterstaPunkten(doc);
    // The text box at 180 - 400 = -220 is the left-most point: shifted to 60.
    QCOMPARE(first.Xpos, 280);
    QCOMPARE(text.GetDocumentX(), 60);

    // A new row is never pushed, even when its group overlaps the previous row.
    AnalysisDocument rows;
    addEvent(rows);
    Handelse& next = addEvent(rows);
    next.rad = 1;
    addCause(next, QStringLiteral("C1"));
    addCause(next, QStringLiteral("C2"));
    JusteraAllasPositioner(rows);
    QCOMPARE(next.Xpos, 0);
    QVERIFY(next.Ypos > 0);
}

// A three-deep cause tree added to the second event of the second row: the
// row's top must move down at once. One layout leaves every element where a
// further layout would, so the picture does not jump at the next change.
void TestLayout::newRowSettlesInOneLayout()
{
    AnalysisDocument doc;
    Handelse& first = addEvent(doc);
    addBarrier(first);
    Handelse& rowStart = addEvent(doc);
    rowStart.rad = 1;
    Handelse& last = addEvent(doc);
    JusteraAllasPositioner(doc);
    AnpassaPositionSetYtterstaPunkten(doc);

    Orsak& cause = addCause(last, QStringLiteral("C"));
    Orsak& deeper = addCause(cause, QStringLiteral("CC"));
    Orsak& deepest = addCause(deeper, QStringLiteral("CCC"));
    JusteraAllasPositioner(doc);
    AnpassaPositionSetYtterstaPunkten(doc);
    const QList<int> once{rowStart.Ypos, last.Ypos, cause.Ypos, deepest.Ypos, doc.ytterstaPunkten[1]};
    // The row's highest point stands "Distans" below the first row's lowest.
    QCOMPARE(deepest.Ypos, first.GetMaxPoint().y() + doc.DokumentParametrar.distans());

    JusteraAllasPositioner(doc);
    AnpassaPositionSetYtterstaPunkten(doc);
    QCOMPARE((QList<int>{rowStart.Ypos, last.Ypos, cause.Ypos, deepest.Ypos, doc.ytterstaPunkten[1]}), once);
}

void TestLayout::diagramInsideMarginsStays_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QPoint>("after");
    QTest::newRow("inside both margins") << QPoint(100, 50) << QPoint(100, 50);
    QTest::newRow("10 left of the margin") << QPoint(50, 50) << QPoint(60, 50);
    QTest::newRow("above the margin") << QPoint(100, -5) << QPoint(100, 20);
}

void TestLayout::diagramInsideMarginsStays()
{
    QFETCH(QPoint, at);
    QFETCH(QPoint, after);
    AnalysisDocument doc;
    Handelse& event = addEvent(doc);
    event.Xpos = at.x();
    event.Ypos = at.y();
    AnpassaPositionSetYtterstaPunkten(doc);
    QCOMPARE(QPoint(event.Xpos, event.Ypos), after);
    QCOMPARE(doc.ytterstaPunkten[0], after.x() + 120);
}

void TestLayout::causeLevels()
{
    AnalysisDocument doc;
    Handelse& event = addEvent(doc);
    Orsak& top = addCause(event, QStringLiteral("C"));
    QCOMPARE(CheckOrsaksnivaer(doc), 0);
    Orsak& sub = addCause(top, QStringLiteral("S"));
    addCause(sub, QStringLiteral("SS"));
    QCOMPARE(CheckOrsaksnivaer(doc), 2);
}

void TestLayout::displayFlagsPushed()
{
    AnalysisDocument doc;
    Handelse& event = addEvent(doc);
    Orsak& top = addCause(event, QStringLiteral("C"));
    Orsak& sub = addCause(top, QStringLiteral("S"));
    Orsak& deeper = addCause(sub, QStringLiteral("SS"));
    addBarrier(event);
    addDeviation(event);
    addTextBox(event, QStringLiteral("note"));
    event.toppjustering = true;
    doc.DokumentParametrar.setBool(SettingKey::toppJusteradeH, false);
    doc.OKolumnRitas = {true, false, true, false, true};
    doc.BKolumnRitas = {false, false, false, true, true};
    doc.TKolumnRitas = {true, true, true, true, true};
    doc.AKolumnRitas = {true, false, false, false, false, false, true};
    doc.HKolumnRitas[1] = false;

    SetAllRitaPara(doc);
    QCOMPARE(event.dennaKolumnRitas, doc.HKolumnRitas);
    QCOMPARE(deeper.dennaKolumnRitas.mid(0, 5), doc.OKolumnRitas);
    QCOMPARE(top.dennaKolumnRitas.mid(0, 5), doc.OKolumnRitas);
    QCOMPARE(event.Barriaren->dennaKolumnRitas.mid(0, 5), doc.BKolumnRitas);
    QCOMPARE(event.Fritexter.front()->dennaKolumnRitas.mid(0, 5), doc.TKolumnRitas);
    QCOMPARE(event.Avvikelsen->dennaKolumnRitas.mid(0, 7), doc.AKolumnRitas);
    QCOMPARE(event.toppjustering, false);

    // Short lists are copied as far as they go.
    doc.OKolumnRitas = {false};
    SetAllRitaPara(doc);
    QCOMPARE(top.GetRitas(0), false);
    QCOMPARE(top.GetRitas(2), true);
}

void TestLayout::missingColumnsAdded()
{
    AnalysisDocument doc;
    Handelse& event = addEvent(doc);
    doc.HKolumnNamn << QStringLiteral("Extra 1") << QStringLiteral("Extra 2");
    doc.HKolumnAktiv << true << true;
    doc.HKolumnRitas << true << false;
    event.Kolumner.setValue(QStringLiteral("Extra 1"), QStringLiteral("kept"));
    event.Kolumner.setValue(QStringLiteral("Extra 2"), QStringLiteral("kolumn saknas"));
    QCOMPARE(event.dennaKolumnRitas.size(), 8);

    SetAllRitaPara(doc);
    QCOMPARE(event.dennaKolumnRitas, doc.HKolumnRitas);
    QCOMPARE(event.kolumnNamn, doc.HKolumnNamn);
    // Values the event holds stay as they are, whatever their text.
    QCOMPARE(event.Kolumner.value(QStringLiteral("Extra 1")), QStringLiteral("kept"));
    QCOMPARE(event.Kolumner.value(QStringLiteral("Extra 2")), QStringLiteral("kolumn saknas"));

    // A column the event holds no value for gets none: it reads as empty.
    event.Kolumner.clear();
    event.dennaKolumnRitas.resize(8);
    SetAllRitaPara(doc);
    QCOMPARE(event.dennaKolumnRitas.size(), 10);
    QVERIFY(event.Kolumner.isEmpty());
}

// The box text shows each drawn column's value under the column's name, so
// an event holding only some values, in any order, shows each in its place.
void TestLayout::boxTextFindsValuesByColumnName()
{
    AnalysisDocument doc;
    Handelse& event = addEvent(doc);
    event.namn = QStringLiteral("T");
    event.Kolumner.setValue(doc.HKolumnNamn.at(5), QStringLiteral("five"));
    event.Kolumner.setValue(doc.HKolumnNamn.at(3), QStringLiteral("three"));
    doc.HKolumnRitas = QList<bool>(doc.HKolumnNamn.size(), false);
    doc.HKolumnRitas[5] = true;
    SetAllRitaPara(doc);
    QVERIFY(event.GetRutText().contains(QStringLiteral("five")));
    QVERIFY(!event.GetRutText().contains(QStringLiteral("three")));
    doc.HKolumnRitas[5] = false;
    doc.HKolumnRitas[4] = true;
    SetAllRitaPara(doc);
    QVERIFY(!event.GetRutText().contains(QStringLiteral("five")));
    QVERIFY(!event.GetRutText().contains(QStringLiteral("three")));
}

void TestLayout::sizingVisitsEveryElement()
{
    AnalysisDocument doc;
    JusteraAllasStorlek(doc); // an empty document: nothing to do

    Handelse& event = addEvent(doc, 50, 5);
    Orsak& top = addCause(event, QStringLiteral("C"), 10, 5);
    Orsak& sub = addCause(top, QStringLiteral("S"), 10, 5);
    Barriar& barrier = addBarrier(event);
    barrier.w = 1;
    barrier.h = 1;
    Fritext& text = addTextBox(event, QStringLiteral("Some text"));
    text.autoHojd = false;
    text.h = 1;
    JusteraAllasStorlek(doc);
    QCOMPARE(event.w, 120);
    QVERIFY(event.h > 12);
    QCOMPARE(top.w, 100);
    QCOMPARE(sub.w, 100);
    QVERIFY(sub.h > 12);
    QCOMPARE(QSize(barrier.w, barrier.h), QSize(12, 40));
    QVERIFY(text.h > 12); // text boxes take their height from the text regardless
}

// Sequences of More ("+") and Less ("-") from given settings.
void TestLayout::spacing_data()
{
    QTest::addColumn<int>("distans");
    QTest::addColumn<int>("grid");
    QTest::addColumn<QString>("commands");
    QTest::addColumn<QList<int>>("distances");
    QTest::addColumn<QList<int>>("grids");
    QTest::addColumn<QList<int>>("beeps"); // cumulative
    QTest::newRow("more twice") << 60 << 20 << "++" << QList<int>{80, 106} << QList<int>{26, 32}
                                << QList<int>{0, 0};
    QTest::newRow("less to its beep")
        << 60 << 20 << "----" << QList<int>{40, 26, 18, 16} << QList<int>{14, 8, 2, 6}
        << QList<int>{0, 0, 0, 1};
    QTest::newRow("small difference accepted") << 10 << 6 << "-" << QList<int>{4} << QList<int>{6}
                                               << QList<int>{1};
    QTest::newRow("both at the limit beep twice") << 6 << 6 << "-" << QList<int>{6} << QList<int>{6}
                                                  << QList<int>{2};
    QTest::newRow("more then less") << 60 << 20 << "+-" << QList<int>{80, 54} << QList<int>{26, 20}
                                    << QList<int>{0, 0};
}

void TestLayout::spacing()
{
    QFETCH(int, distans);
    QFETCH(int, grid);
    QFETCH(QString, commands);
    QFETCH(QList<int>, distances);
    QFETCH(QList<int>, grids);
    QFETCH(QList<int>, beeps);
    ScriptedPlatform platform;
    platform.installAsCurrent();
    AnalysisDocument doc;
    Handelse& first = addEvent(doc);
    Handelse& second = addEvent(doc);
    setSpacing(doc, distans, grid);
    for (int i = 0; i < commands.size(); ++i) {
        if (commands.at(i) == QLatin1Char('+'))
            moreSpaceBetweenEvents(doc);
        else
            lessSpaceBetweenEvents(doc);
        QCOMPARE(doc.DokumentParametrar.distans(), distances.at(i));
        QCOMPARE(doc.DokumentParametrar.gridSize(), grids.at(i));
        QCOMPARE(platform.beeps, beeps.at(i));
        // The diagram is laid out with the new spacing every time.
        QCOMPARE(second.Xpos - (first.Xpos + first.w), distances.at(i));
    }
}

void TestLayout::spacingHugeValuesDoNotOverflow()
{
    ScriptedPlatform platform;
    platform.installAsCurrent();
    AnalysisDocument doc;
    setSpacing(doc, 2147483000, 2147483000);
    moreSpaceBetweenEvents(doc);
    // Spacings stay within their range, the stored text too.
    QCOMPARE(doc.DokumentParametrar.distans(), ValueRanges::kSpacing.high);
    QCOMPARE(doc.DokumentParametrar.text(SettingKey::Distans), QStringLiteral("10000"));
    setSpacing(doc, -2147483000, 20);
    lessSpaceBetweenEvents(doc);
    QCOMPARE(doc.DokumentParametrar.distans(), 6);
    QCOMPARE(platform.beeps, 1);
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
