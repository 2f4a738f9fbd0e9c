// Base geometry: hit and grip tests, corners, overlap, sizing to the text,
// pen and text size for drawing.
#include "ModelBuilders.h"
#include "core/TextMetrics.h"
#include "model/BoxText.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

using namespace orlev;
using namespace orlev::test;

namespace {

// Height of `text` in the element's bold box font at `wrap`, as drawn.
// A final line end closes the last line and adds none.
int boldHeight(const QUORObjekt& e, QString text, int wrap)
{
    // Only one final line end is dropped, so the helper matches how drawn box text is measured.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // The height is rounded up to a whole unit, so it compares exactly with the integer heights
    // the element stores.
    return static_cast<int>(std::ceil(
        TextMetrics::textHeight(text, TextMetrics::documentFont(e.rutFont, e.fontSize, true), wrap)));
}

// Long enough to wrap into several lines at every box width these tests use, from 60 to 200.
const QString kLongTitle = QStringLiteral(
    "A fairly long title that certainly needs several lines in a box of this width");

} // namespace

// Each _data slot feeds the slot of the same name. The rows are read with QFETCH or compared
// directly with QTEST.
class TestGeometry : public QObject {
    Q_OBJECT
private slots:
    void hitAndGrips_data();
    void hitAndGrips();
    void narrowBoxWidthGrip();
    void corners();
    void overlap_data();
    void overlap();

    void sizingFollowsSwitches();
    void sizingMeasuresBoldAtWidthLessMargin();
    void separatorInTitleBreaksLine();
    void finalSeparatorAddsNoLine();
    void boxHeightUsesWidthAsWrap();
    void setDefaultAndReset();

    void penAndTextSize_data();
    void penAndTextSize();
    void initGraphicsSetsPenAndFont();
};

void TestGeometry::hitAndGrips_data()
{
    QTest::addColumn<QPoint>("p");
    QTest::addColumn<bool>("hit");
    QTest::addColumn<bool>("widthGrip");
    QTest::addColumn<bool>("heightGrip");
    QTest::addColumn<bool>("cornerGrip");
    // Box at (100, 50), 120 x 40.
    QTest::newRow("top-left corner") << QPoint(100, 50) << true << false << false << false;
    QTest::newRow("bottom-right corner") << QPoint(220, 90) << true << true << true << true;
    QTest::newRow("right of box") << QPoint(221, 90) << false << false << false << false;
    QTest::newRow("below box") << QPoint(220, 91) << false << false << false << false;
    // The width grip starts 8 units in from the right edge: 220 − 8 = 212. The grip band spans 212
    // to 220 inclusive.
    QTest::newRow("width band start") << QPoint(212, 50) << true << true << false << false;
    QTest::newRow("left of width band") << QPoint(211, 60) << true << false << false << false;
    // The height grip likewise starts at 90 − 8 = 82.
    QTest::newRow("height band start") << QPoint(100, 82) << true << false << true << false;
    QTest::newRow("above height band") << QPoint(150, 81) << true << false << false << false;
    // The corner grip holds only where both bands meet, and that point also counts for the width
    // and height grips.
    QTest::newRow("corner band start") << QPoint(212, 82) << true << true << true << true;
    QTest::newRow("left of box") << QPoint(99, 60) << false << false << false << false;
}

void TestGeometry::hitAndGrips()
{
    QFETCH(QPoint, p);
    Handelse e(QStringLiteral("e"));
    setBox(e, 100, 50, 120, 40);
    QTEST(e.PointInsideMe(p.x(), p.y()) == &e, "hit");
    QTEST(e.PointInsideChangeWidth(p.x(), p.y()), "widthGrip");
    QTEST(e.PointInsideChangeHeight(p.x(), p.y()), "heightGrip");
    QTEST(e.PointInsideChangeSize(p.x(), p.y()), "cornerGrip");
    // A cause is run through the same rows to check that it shares the hit and width-grip rules.
    Orsak c(QStringLiteral("c"), nullptr);
    setBox(c, 100, 50, 120, 40);
    QTEST(c.PointInsideMe(p.x(), p.y()) == &c, "hit");
    QTEST(c.PointInsideChangeWidth(p.x(), p.y()), "widthGrip");
}

void TestGeometry::narrowBoxWidthGrip()
{
    Handelse e(QStringLiteral("e"));
    setBox(e, 100, 0, 8, 30);
    // In an 8-wide box, the grip starts at 108 − 8 = 100, which is the box's left edge.
    QVERIFY(e.PointInsideChangeWidth(100, 10));
    setBox(e, 100, 0, 5, 30);
    // In a 5-wide box, the grip starts at 105 − 8 = 97. It reaches past the left edge, where the
    // box itself is not hit.
    QVERIFY(e.PointInsideChangeWidth(97, 10)); // outside the box itself
    QVERIFY(!e.PointInsideMe(97, 10));
}

void TestGeometry::corners()
{
    Handelse e(QStringLiteral("e"));
    setBox(e, 100, 50, 120, 40);
    QCOMPARE(e.GetMinPoint(), QPoint(100, 50));
    QCOMPARE(e.GetMaxPoint(), QPoint(220, 90));
}

void TestGeometry::overlap_data()
{
    QTest::addColumn<QRect>("other");
    QTest::addColumn<bool>("overlaps");
    // Boxes that only share the edge x = 100 do not overlap, so the test uses strict inequalities.
    QTest::newRow("touching edge") << QRect(100, 0, 100, 30) << false;
    // Moving one unit left makes the shared strip 1 wide, which counts as overlap.
    QTest::newRow("one unit in") << QRect(99, 0, 100, 30) << true;
    QTest::newRow("touching corner") << QRect(100, 30, 10, 10) << false;
    QTest::newRow("below") << QRect(0, 30, 100, 30) << false;
    // A box wholly inside the other overlaps. Both directions are checked, so the test must be
    // symmetric.
    QTest::newRow("inside") << QRect(10, 10, 5, 5) << true;
}

void TestGeometry::overlap()
{
    QFETCH(QRect, other);
    Orsak a(QStringLiteral("a"), nullptr);
    setBox(a, 0, 0, 100, 30);
    Orsak b(QStringLiteral("b"), nullptr);
    setBox(b, other.x(), other.y(), other.width(), other.height());
    QTEST(a.OverlappingMe(b), "overlaps");
    QTEST(b.OverlappingMe(a), "overlaps");
}

void TestGeometry::sizingFollowsSwitches()
{
    Handelse e(QStringLiteral("Pump stopped"));
    e.w = 333;
    e.h = 7;
    // With the fixed-width switch on, the given 333 is replaced by the event's 120. The height is
    // recomputed from the box text, ignoring the given 7.
    e.JusteraMinStorlek();
    QCOMPARE(e.w, 120);
    // The text is wrapped at 120 − 12 = 108, measured bold, and 12 is added back.
    QCOMPARE(e.h, boldHeight(e, boxTextToLines(e.GetRutText()), 108) + 12);

    e.fastVidd = false;
    e.w = 200;
    e.namn = kLongTitle;
    e.JusteraMinStorlek();
    // With fixed width off, the width is kept, and the wrap is 200 − 12 = 188.
    QCOMPARE(e.w, 200);
    QCOMPARE(e.h, boldHeight(e, boxTextToLines(e.GetRutText()), 188) + 12);

    e.autoHojd = false;
    e.h = 5;
    e.w = 50;
    e.JusteraMinStorlek();
    // With both switches off, nothing is resized, even a box far too small for its text.
    QCOMPARE(QSize(e.w, e.h), QSize(50, 5));
}

void TestGeometry::sizingMeasuresBoldAtWidthLessMargin()
{
    Handelse e(kLongTitle);
    e.JusteraMinStorlek();
    const QString text = boxTextToLines(e.GetRutText());
    const QFont plain = TextMetrics::documentFont(e.rutFont, e.fontSize, false);
    const double oneLine = TextMetrics::lineHeight(plain);
    // Three plain lines is a lower bound that shows the title really wrapped, not just fitted on
    // one line.
    QVERIFY2(e.h - 12 >= 3 * oneLine, "a long title wraps at 108 units");
    // Measured bold, wrapped at w - 12 (not at w).
    QCOMPARE(e.h - 12, boldHeight(e, text, 108));
}

void TestGeometry::separatorInTitleBreaksLine()
{
    Orsak c(QStringLiteral("a") + BoxTextSeparator + QStringLiteral("b"), nullptr);
    Orsak single(QStringLiteral("ab"), nullptr);
    c.JusteraMinStorlek();
    single.JusteraMinStorlek();
    // The separator forces a line break. "a", separator, "b" takes more height than "ab" on one
    // line.
    QVERIFY(c.h > single.h);
}

void TestGeometry::finalSeparatorAddsNoLine()
{
    const QString S = BoxTextSeparator;
    const auto lines = [](const QString& boxText) {
        return measureTextHeight(boxTextToLines(boxText), QStringLiteral("Calibri"), 10, true, 0);
    };
    const int one = lines(QStringLiteral("a") + S);
    // A trailing separator ends the last line and adds no height.
    QCOMPARE(lines(QStringLiteral("a")), one);
    const int two = lines(QStringLiteral("a") + S + QStringLiteral("b") + S);
    QVERIFY(two > one);
    // Two separators after "a" leave an empty second line, the same height as two filled lines.
    QCOMPARE(lines(QStringLiteral("a") + S + S), two); // one empty line below
}

void TestGeometry::boxHeightUsesWidthAsWrap()
{
    Orsak c(kLongTitle, nullptr);
    const QString text = boxTextToLines(c.GetRutText());
    // GetBoxHeight wraps at the width it is given, with no margin taken off, and then adds 12.
    QCOMPARE(c.GetBoxHeight(90), boldHeight(c, text, 90) + 12);
    // A narrower wrap needs more lines, so a 60-wide box is taller than a 400-wide one.
    QVERIFY(c.GetBoxHeight(60) > c.GetBoxHeight(400));
}

void TestGeometry::setDefaultAndReset()
{
    Handelse e(QStringLiteral("e"));
    e.fastVidd = false;
    e.backColor = 0x123456;
    e.frameColor = 0x654321;
    e.textColor = 0x00FF0000;
    e.fontSize = 20;
    e.lineSize = 7;
    e.hornRundning = 9;
    e.rutFont = QStringLiteral("Other");
    e.typ = 2;
    e.SetDefault();
    QCOMPARE(e.w, 120); // 100, then sized at the event's fixed width
    QVERIFY(e.fastVidd);
    QCOMPARE(e.backColor, quint32(0x00FFFFFF));
    QCOMPARE(e.frameColor, quint32(0));
    QCOMPARE(e.textColor, quint32(0x01000000));
    QCOMPARE(e.fontSize, 10);
    QCOMPARE(e.lineSize, 2);
    QCOMPARE(e.hornRundning, 0);
    QCOMPARE(e.rutFont, QStringLiteral("Calibri"));
    // SetDefault resets appearance values only. The element's type stays as it was.
    QCOMPARE(e.typ, 2); // not an appearance value

    Orsak c(kLongTitle, nullptr);
    c.fastVidd = false;
    c.autoHojd = false;
    c.w = 40;
    c.h = 10;
    // ResetMinStorlek turns both sizing switches back on and sizes the cause at its own width of
    // 100.
    c.ResetMinStorlek();
    QVERIFY(c.fastVidd && c.autoHojd);
    QCOMPARE(c.w, 100);
    // That width gives a wrap of 100 − 12 = 88.
    QCOMPARE(c.h, boldHeight(c, boxTextToLines(c.GetRutText()), 88) + 12);
}

void TestGeometry::penAndTextSize_data()
{
    QTest::addColumn<int>("lineSize");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("pen");
    // The pen width is lineSize times scale, rounded: 2 × 1.25 = 2.5 gives 3.
    QTest::newRow("2 at 1.25") << 2 << 1.25 << 3;
    // 1 × 0.512 rounds to 1.
    QTest::newRow("1 at 0.512") << 1 << 0.512 << 1;
    // A line size of 0 stays 0 at any scale.
    QTest::newRow("0") << 0 << 1.25 << 0;
    QTest::newRow("2 at 1") << 2 << 1.0 << 2;
}

void TestGeometry::penAndTextSize()
{
    Orsak c(QStringLiteral("c"), nullptr);
    QFETCH(int, lineSize);
    QFETCH(double, scale);
    c.lineSize = lineSize;
    QTEST(c.GetPenWidth(scale), "pen");
    // The text size is the font size 10 times the scale, unrounded: 12.5, independent of the line
    // size.
    QCOMPARE(c.GetTextSize(1.25), 12.5);
}

void TestGeometry::initGraphicsSetsPenAndFont()
{
    // The image only gives the painter a device to draw on.
    QImage image(10, 10, QImage::Format_ARGB32);
    QPainter g(&image);
    Orsak c(QStringLiteral("c"), nullptr);
    c.lineSize = 2;
    c.rutFont = QStringLiteral("Carlito");
    g.setPen(QPen(Qt::red));
    c.InitGraphics(g, 1.25);
    // InitGraphics applies the same pen width as GetPenWidth: 2 at 1.25 gives 3.
    QCOMPARE(g.pen().width(), 3);
    QCOMPARE(g.pen().color(), QColor(Qt::red)); // colour untouched
    QCOMPARE(g.font().pixelSize(), 10);
    c.lineSize = 0;
    c.InitGraphics(g, 1.25);
    // A width of 0 switches the pen off rather than drawing a hairline.
    QCOMPARE(g.pen().style(), Qt::NoPen); // width 0 draws nothing
    c.lineSize = 1;
    c.InitGraphics(g, 1.0);
    // A later call with a non-zero width brings a solid pen back after NoPen.
    QCOMPARE(g.pen().style(), Qt::SolidLine);
}

QTEST_MAIN(TestGeometry)
#include "tst_geometry.moc"
