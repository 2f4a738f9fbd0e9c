// The deviation, the barrier and the text box: placement relative to the
// event, hit and grip tests, bounds and sizing.
#include "ModelBuilders.h"
#include "core/TextMetrics.h"
#include "model/BoxText.h"

#include <QTest>

#include <cmath>

using namespace orlev;
using namespace orlev::test;

namespace {

// Height as a box measures it: a final line end closes the last line.
int height(QString text, const QString& family, int size, bool bold, int wrap)
{
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return static_cast<int>(std::ceil(
        TextMetrics::textHeight(text, TextMetrics::documentFont(family, size, bold), wrap)));
}

double width(const QString& text, const QString& family, int size, bool bold)
{
    return TextMetrics::textWidth(text, TextMetrics::documentFont(family, size, bold));
}

// Event at (100, 50), 120 x 30, as in the placement examples.
std::unique_ptr<Handelse> exampleEvent()
{
    auto e = std::make_unique<Handelse>(QStringLiteral("e"));
    setBox(*e, 100, 50, 120, 30);
    return e;
}

} // namespace

class TestAttachments : public QObject {
    Q_OBJECT
private slots:
    void deviationBoxesShown();
    void deviationPlacement_data();
    void deviationPlacement();
    void deviationHitMarksBox_data();
    void deviationHitMarksBox();
    void deviationGrips();
    void deviationMovesMarkedBox();
    void deviationBounds();
    void deviationSizing();

    void barrierPlacement();
    void barrierLabelRectWithoutDrawing();
    void barrierLabelWidthLimits();
    void barrierHitGripAndBounds();
    void barrierKeepsItsSize();

    void textBoxPlacementAndMove();
    void textBoxHitAndGrips();
    void textBoxSizing();
};

void TestAttachments::deviationBoxesShown()
{
    Avvikelse a(QString(), nullptr);
    QVERIFY(a.RitaForstaRutan());
    QVERIFY(!a.RitaAndraRutan());
    a.forvantatUtfall = QStringLiteral("x");
    QVERIFY(a.RitaAndraRutan());
    a.forvantatUtfall.clear();
    a.dennaKolumnRitas = {false, false, true, false, false, false, true};
    QVERIFY(a.RitaAndraRutan()); // description flag, even with an empty description
    QVERIFY(!a.RitaForstaRutan()); // outcome flag alone needs an outcome
    a.verkligtUtfall = QStringLiteral("y");
    QVERIFY(a.RitaForstaRutan());
}

void TestAttachments::deviationPlacement_data()
{
    QTest::addColumn<int>("w2");
    QTest::addColumn<int>("eventW");
    QTest::addColumn<QPoint>("box1");
    QTest::addColumn<QPoint>("box2");
    QTest::newRow("80 wide boxes") << 80 << 120 << QPoint(166, 100) << QPoint(74, 100);
    QTest::newRow("box 2 100 wide") << 100 << 120 << QPoint(166, 100) << QPoint(54, 100);
    QTest::newRow("odd event width") << 80 << 121 << QPoint(167, 100) << QPoint(75, 100);
}

void TestAttachments::deviationPlacement()
{
    QFETCH(int, w2);
    QFETCH(int, eventW);
    auto e = exampleEvent();
    e->w = eventW;
    Avvikelse& a = addDeviation(*e);
    a.w = 80;
    a.w2 = w2;
    a.PlaceraMig(20);
    QTEST(QPoint(a.Xpos, a.Ypos), "box1");
    QTEST(QPoint(a.Xpos2, a.Ypos2), "box2");
    if (w2 == 80 && eventW == 120) {
        QCOMPARE(a.GetLinkPunkt(), QPoint(206, 100));
        QCOMPARE(a.GetLinkPunkt2(), QPoint(114, 100));
    }
}

void TestAttachments::deviationHitMarksBox_data()
{
    QTest::addColumn<bool>("secondShown");
    QTest::addColumn<QPoint>("p");
    QTest::addColumn<bool>("hit");
    QTest::addColumn<bool>("second");
    // Box 1 at (166, 100) 80 x 30, box 2 at (74, 100) 80 x 30.
    QTest::newRow("box 1 right edge") << true << QPoint(246, 130) << true << false;
    QTest::newRow("box 2") << true << QPoint(80, 110) << true << true;
    QTest::newRow("box 2 hidden") << false << QPoint(80, 110) << false << false;
    QTest::newRow("between boxes") << true << QPoint(160, 110) << false << false;
}

void TestAttachments::deviationHitMarksBox()
{
    QFETCH(bool, secondShown);
    QFETCH(QPoint, p);
    auto e = exampleEvent();
    Avvikelse& a = addDeviation(*e);
    a.w = a.w2 = 80;
    a.PlaceraMig(20);
    if (secondShown)
        a.forvantatUtfall = QStringLiteral("expected");
    // The hit test changes nothing, however often it runs (hovering).
    for (const bool marked : {true, false}) {
        a.andraRutanMarkerad = marked;
        QTEST(a.PointInsideMe(p.x(), p.y()) == &a, "hit");
        QCOMPARE(a.andraRutanMarkerad, marked);
    }
    // The press marks the box under it.
    a.andraRutanMarkerad = true; // left over from an earlier press
    a.MarkBoxAt(p.x(), p.y());
    QTEST(a.andraRutanMarkerad, "second");
    QTEST(a.PointInsideSecondBox(p.x(), p.y()), "second");
}

void TestAttachments::deviationGrips()
{
    auto e = exampleEvent();
    Avvikelse& a = addDeviation(*e);
    a.w = a.w2 = 80;
    a.PlaceraMig(20);
    QVERIFY(a.PointInsideChangeWidth(246, 110));
    QVERIFY(a.PointInsideMe(237, 110));
    QVERIFY(!a.PointInsideChangeWidth(237, 110));
    QVERIFY(a.PointInsideChangeHeight(200, 122));
    QVERIFY(a.PointInsideChangeSize(246, 130));
    // Box 2's grips answer only while it is drawn.
    QVERIFY(!a.PointInsideChangeWidth(154, 110));
    a.forvantatUtfall = QStringLiteral("expected");
    QVERIFY(a.PointInsideChangeWidth(154, 110));
    QVERIFY(a.PointInsideChangeHeight(80, 130));
    QVERIFY(a.PointInsideChangeSize(150, 125));
    // Overlapping boxes: box 2, drawn over box 1, is found, and a grip of
    // box 1 under it is covered.
    a.Xpos2 = a.Xpos + 40;
    QVERIFY(a.PointInsideMe(210, 110));
    a.MarkBoxAt(210, 110);
    QVERIFY(a.andraRutanMarkerad);
    QVERIFY(!a.PointInsideChangeWidth(240, 110));
    QVERIFY(a.PointInsideChangeWidth(280, 110));
    QVERIFY(a.PointInsideChangeHeight(240, 125));
    QVERIFY(a.PointInsideChangeHeight(200, 125)); // box 1's own, uncovered
    // Grip tests leave the mark alone.
    a.andraRutanMarkerad = false;
    a.PointInsideChangeWidth(280, 110);
    QVERIFY(!a.andraRutanMarkerad);
}

void TestAttachments::deviationMovesMarkedBox()
{
    auto e = exampleEvent();
    Avvikelse& a = addDeviation(*e);
    a.forvantatUtfall = QStringLiteral("expected");
    a.w = a.w2 = 80;
    a.PlaceraMig(20);
    QVERIFY(a.PointInsideMe(80, 110));
    a.MarkBoxAt(80, 110);
    a.FlyttaMig(10, 300, true);
    QCOMPARE(QPoint(a.Xpos2, a.Ypos2), QPoint(10, 300));
    QCOMPARE(QPoint(a.Xpos, a.Ypos), QPoint(166, 100));
    QVERIFY(!a.PointInsideMe(-500, -500));
    QVERIFY(a.andraRutanMarkerad); // a miss marks nothing
    a.MarkBoxAt(a.Xpos + 1, a.Ypos + 1);
    a.FlyttaMig(200, 200, false);
    QCOMPARE(QPoint(a.Xpos, a.Ypos), QPoint(200, 200));
    QCOMPARE(QPoint(a.Xpos2, a.Ypos2), QPoint(10, 300));
}

void TestAttachments::deviationBounds()
{
    Avvikelse a(QString(), nullptr);
    a.dennaKolumnRitas = {false, false, false, false, false, false, false}; // box 1 not drawn
    setBox(a, 166, 100, 80, 30);
    a.Xpos2 = 74;
    a.Ypos2 = 100;
    a.w2 = 80;
    a.h2 = 45;
    QVERIFY(!a.RitaForstaRutan());
    QCOMPARE(a.GetMinPoint(), QPoint(166, 100)); // box 1 counts, box 2 hidden
    QCOMPARE(a.GetMaxPoint(), QPoint(246, 130));
    QVERIFY(a.PointInsideMe(170, 110));
    a.SetRitas(1, true);
    QCOMPARE(a.GetMinPoint(), QPoint(74, 100));
    QCOMPARE(a.GetMaxPoint(), QPoint(246, 145));
}

void TestAttachments::deviationSizing()
{
    Avvikelse a(QString(), nullptr);
    a.forvantatUtfall = QStringLiteral("The valve should have closed within two seconds");
    a.boxAppearance(2).fontSize = 14;
    a.JusteraMinStorlek();
    QCOMPARE(a.w, 80);
    QCOMPARE(a.w2, 80);
    QCOMPARE(a.h, height(boxTextToLines(a.GetRutText()), a.rutFont, 10, true, 68) + 12);
    QCOMPARE(a.h2, height(boxTextToLines(a.GetRutText2()), a.boxAppearance(2).rutFont, 14, true, 68) + 12);
    // Box height at a width measures box 1 whichever box is marked.
    const int box1 = a.GetBoxHeight(68);
    a.andraRutanMarkerad = true;
    QCOMPARE(a.GetBoxHeight(68), box1);
    QCOMPARE(box1, a.h);

    a.fastVidd = false;
    a.autoHojd = false;
    a.w = a.h = a.w2 = a.h2 = 33;
    a.JusteraMinStorlek();
    QCOMPARE(QList<int>({a.w, a.h, a.w2, a.h2}), QList<int>({33, 33, 33, 33}));

    a.autoHojd = false;
    a.lineSize = a.boxAppearance(2).lineSize = 4;
    a.SetDefault();
    QCOMPARE(a.w, 80);
    QCOMPARE(a.w2, 80);
    QCOMPARE(a.h, 30); // automatic height off: the default height stays
    QCOMPARE(a.lineSize, 1);
    QCOMPARE(a.boxAppearance(2).lineSize, 1);
    QCOMPARE(a.boxAppearance(2).fontSize, 10);
}

void TestAttachments::barrierPlacement()
{
    auto e = exampleEvent();
    Barriar& b = addBarrier(*e);
    b.PlaceraMig(20);
    QCOMPARE(QPoint(b.Xpos, b.Ypos), QPoint(154, 100));
    Avvikelse& a = addDeviation(*e);
    a.Ypos = 100;
    a.h = 30;
    a.Ypos2 = 100;
    a.h2 = 45; // box 2 not drawn, still counts
    QVERIFY(!a.RitaAndraRutan());
    b.PlaceraMig(20);
    QCOMPARE(b.Ypos, 165);
    e->w = 121; // odd width: the centre lies on a half
    b.PlaceraMig(20);
    QCOMPARE(b.Xpos, 155);
}

void TestAttachments::barrierLabelRectWithoutDrawing()
{
    auto e = exampleEvent();
    Barriar& b = addBarrier(*e, QStringLiteral("Alarm"));
    b.PlaceraMig(20);
    const double textWidth = width(QStringLiteral("Alarm"), b.rutFont, 10, false);
    const QRect label = b.GetLabelRect();
    QCOMPARE(label.width(), int(textWidth));
    QCOMPARE(label.x(), int(100 + 60 - label.width() / 2.0));
    QCOMPARE(label.y(), 100 + 40 + 5);
    // A label narrower than the event stays on one line.
    QCOMPARE(b.GetLabelWrapWidth(), 0);
    QCOMPARE(label.height(), height(QStringLiteral("Alarm"), b.rutFont, 10, false, 0));
    // Nothing stored yet, and the answers do not depend on it.
    QCOMPARE(b.textensYtaW, 0);
    QCOMPARE(b.PointInsideMe(label.center().x(), label.center().y()), &b);
    b.UpdateLabelRect();
    QCOMPARE(QRect(b.textensYtaX, b.textensYtaY, b.textensYtaW, b.textensYtaH), label);
    QCOMPARE(b.GetLabelRect(), label); // stable once stored

    // Text and font changes show at once (nothing stale is kept).
    b.fontSize = 20;
    QVERIFY(b.GetLabelRect().height() > label.height());
    QVERIFY(b.GetLabelRect().width() > label.width());
    b.fontSize = 10;
    b.namn = QStringLiteral("Alarm and interlock");
    QVERIFY(b.GetLabelRect().width() > label.width());

    // All flags off: an empty label of width 0.
    b.dennaKolumnRitas = {false, false, false, false, false};
    QCOMPARE(b.GetLabelRect().width(), 0);
    QCOMPARE(b.GetLabelRect().height(), 0);
}

void TestAttachments::barrierLabelWidthLimits()
{
    auto e = exampleEvent();
    const QString longTitle = QStringLiteral("A label far wider than the event above it");
    Barriar& b = addBarrier(*e, longTitle);
    b.PlaceraMig(20);
    QCOMPARE(b.GetLabelRect().width(), 120); // limited by the event
    QCOMPARE(b.GetLabelWrapWidth(), 120);
    QCOMPARE(b.GetLabelRect().height(), height(longTitle, b.rutFont, 10, false, 120));
    QVERIFY(b.GetLabelRect().height() > height(longTitle, b.rutFont, 10, false, 0));
    QCOMPARE(b.GetLabelRect().x(), 100);
    // Without fixed width the stored width is the limit, narrowed to the text.
    b.fastVidd = false;
    b.textensYtaW = 200;
    b.namn = QStringLiteral("Short");
    const int textWidth = int(width(QStringLiteral("Short"), b.rutFont, 10, false));
    QCOMPARE(b.GetLabelRect().width(), textWidth);
    b.UpdateLabelRect();
    b.namn = longTitle;
    QCOMPARE(b.GetLabelRect().width(), textWidth); // never widened again
    b.textensYtaW = 300;
    QVERIFY(b.GetLabelRect().width() > 120);
    // Without an event the stored rectangle stands.
    Barriar loose(QStringLiteral("x"), nullptr);
    loose.textensYtaX = 1;
    loose.textensYtaY = 2;
    loose.textensYtaW = 3;
    loose.textensYtaH = 4;
    QCOMPARE(loose.GetLabelRect(), QRect(1, 2, 3, 4));
}

void TestAttachments::barrierHitGripAndBounds()
{
    auto e = exampleEvent();
    Barriar& b = addBarrier(*e, QStringLiteral("A label far wider than the event above it"));
    b.PlaceraMig(20); // bar at (154, 100)
    const QRect label = b.GetLabelRect();
    QCOMPARE(label.x(), 100);
    QCOMPARE(b.GetMinPoint(), QPoint(100, 100));
    QCOMPARE(b.GetMaxPoint().x(), 220);
    QCOMPARE(b.GetMaxPoint().y(), std::max(label.y() + label.height(), b.GetMaxPointNoText().y()));
    const int y = label.y() + 1;
    QVERIFY(b.PointInsideChangeWidth(230, y));
    QVERIFY(!b.PointInsideMe(230, y));
    QVERIFY(b.PointInsideMe(110, y));
    QVERIFY(b.PointInsideChangeWidth(212, y));
    QVERIFY(b.PointInsideChangeWidth(240, y));
    QVERIFY(!b.PointInsideChangeWidth(241, y));
    QVERIFY(!b.PointInsideChangeWidth(211, y));
    QVERIFY(b.PointInsideMe(154, 100));
    QVERIFY(b.PointInsideMe(166, 140));
    QVERIFY(!b.PointInsideMe(167, 120));
    QVERIFY(!b.PointInsideChangeWidth(166, 120)); // the bar has no grip
    for (const QPoint p : {QPoint(160, 140), QPoint(166, 140), QPoint(110, y)}) {
        QVERIFY(!b.PointInsideChangeHeight(p.x(), p.y()));
        QVERIFY(!b.PointInsideChangeSize(p.x(), p.y()));
    }
    // The extent without text: the bar and the label measured at the
    // event's width plus 12, wrapped 6 narrower.
    const QString text = b.GetLabelText();
    QCOMPARE(b.GetMaxPointNoText(),
             QPoint(166, 140 + height(text, b.rutFont, 10, false, 120 + 12 - 6)));
}

void TestAttachments::barrierKeepsItsSize()
{
    auto e = exampleEvent();
    Barriar& b = addBarrier(*e);
    b.w = 300;
    b.h = 2;
    b.JusteraMinStorlek();
    QCOMPARE(QSize(b.w, b.h), QSize(12, 40));
    b.w = 300;
    b.SetDefault();
    QCOMPARE(QSize(b.w, b.h), QSize(12, 40));
    b.fastVidd = false;
    b.ResetMinStorlek();
    QVERIFY(b.fastVidd);
    QCOMPARE(b.GetBoxHeight(5), 40);
    QCOMPARE(b.GetBoxHeight(500), 40);
}

void TestAttachments::textBoxPlacementAndMove()
{
    Handelse e(QStringLiteral("e"));
    setBox(e, 200, 100, 120, 30);
    Fritext& t = addTextBox(e, QStringLiteral("note"));
    t.w = 150;
    t.h = 40;
    t.PlaceraMig(10);
    QCOMPARE(QPoint(t.Xpos, t.Ypos), QPoint(-1, -1)); // any value but -1: unchanged
    t.PlaceraMig(-1);
    QCOMPARE(QPoint(t.Xpos, t.Ypos), QPoint(0, -40));
    QCOMPARE(t.GetMinPoint(), QPoint(200, 60));
    QCOMPARE(t.GetMaxPoint(), QPoint(350, 100));

    t.FlyttaMig(250, 80, true);
    QCOMPARE(QPoint(t.Xpos, t.Ypos), QPoint(50, -20));
    e.Xpos = 300;
    QCOMPARE(t.GetMinPoint(), QPoint(350, 80));
    QCOMPARE(QPoint(t.Xpos, t.Ypos), QPoint(50, -20));
}

void TestAttachments::textBoxHitAndGrips()
{
    Handelse e(QStringLiteral("e"));
    setBox(e, 200, 100, 120, 30);
    Fritext& t = addTextBox(e, QStringLiteral("note"));
    t.w = 150;
    t.h = 40;
    t.PlaceraMig(-1);
    QCOMPARE(t.PointInsideMe(200, 100), &t);
    QCOMPARE(t.PointInsideMe(200, 101), nullptr);
    QVERIFY(t.PointInsideChangeWidth(342, 80));
    QVERIFY(t.PointInsideChangeWidth(350, 60));
    QVERIFY(!t.PointInsideChangeWidth(341, 80));
    // The height follows the text, so there is no height grip.
    QVERIFY(!t.PointInsideChangeHeight(250, 100));
    QVERIFY(!t.PointInsideChangeSize(350, 100));
}

void TestAttachments::textBoxSizing()
{
    Handelse e(QStringLiteral("e"));
    Fritext& t = addTextBox(e, QStringLiteral("Pump room door was open"));
    // Straight from the constructor only the (empty) title shows.
    QVERIFY(t.GetRutText().isEmpty());
    t.dennaKolumnRitas = {false, false, true, false, false};
    t.JusteraMinStorlek();
    const QString text = boxTextToLines(t.GetRutText());
    QCOMPARE(t.w, int(width(text, t.rutFont, 10, true)));
    QCOMPARE(t.h, height(text, t.rutFont, 10, true, t.w - 12) + 12);
    // Fixed width off: width stays, height still follows the text even
    // with automatic height off.
    t.fastVidd = false;
    t.autoHojd = false;
    t.w = 60;
    t.h = 3;
    t.JusteraMinStorlek();
    QCOMPARE(t.w, 60);
    QCOMPARE(t.h, height(text, t.rutFont, 10, true, 48) + 12);
}

QTEST_MAIN(TestAttachments)
#include "tst_attachments.moc"
