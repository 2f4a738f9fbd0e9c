/*
 * Table-driven tests cover four helpers. The first computes the two arrow-head points for a shaft.
 * The second draws a shaft and its head with the painter's pen. The third converts barrier types
 * between text and the codes 0 to 2. The fourth strips control characters and unpaired or
 * non-character code units from text. Each _data method supplies rows, and its partner compares
 * the helper's result with the expected column.
 */
#include "diagram/ArrowLine.h"
#include "core/BarrierTypes.h"
#include "core/ControlCharacters.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace orlev;

class TestUtilities : public QObject {
    Q_OBJECT
private slots:
    void arrowHead_data();
    void arrowHead();
    void arrowIsDrawnWithThePaintersPen();
    void zeroLengthArrowDrawsOnlyThePoint();
    void barrierTypeFromText_data();
    void barrierTypeFromText();
    void barrierTypeToText_data();
    void barrierTypeToText();
    void stripControlCharacters_data();
    void stripControlCharacters();
};

void TestUtilities::arrowHead_data()
{
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPoint>("tip");
    QTest::addColumn<int>("length");
    QTest::addColumn<QPoint>("first");
    QTest::addColumn<QPoint>("second");
    // The head arms sit 45 degrees off the shaft and are length 10 long. For the rightward shaft,
    // 10·cos45 ≈ 7.07 rounds to 7, giving (100−7, 0∓7) = (93,−7) and (93,7).
    QTest::newRow("right") << QPoint(0, 0) << QPoint(100, 0) << 10 << QPoint(93, -7) << QPoint(93, 7);
    QTest::newRow("left") << QPoint(100, 0) << QPoint(0, 0) << 10 << QPoint(7, 7) << QPoint(7, -7);
    QTest::newRow("down") << QPoint(50, 0) << QPoint(50, 100) << 10 << QPoint(57, 93) << QPoint(43, 93);
    QTest::newRow("up") << QPoint(50, 100) << QPoint(50, 0) << 10 << QPoint(43, 7) << QPoint(57, 7);
    // A 45-degree shaft turns the arms onto the axes, so each lies exactly 10 from the tip
    // (10,10): (10,0) straight up and (0,10) straight left.
    QTest::newRow("diagonal") << QPoint(0, 0) << QPoint(10, 10) << 10 << QPoint(10, 0) << QPoint(0, 10);
    // A head length of zero still counts as valid, and both ends collapse onto the tip.
    QTest::newRow("zero head") << QPoint(0, 0) << QPoint(30, 40) << 0 << QPoint(30, 40) << QPoint(30, 40);
}

void TestUtilities::arrowHead()
{
    QFETCH(QPoint, start);
    QFETCH(QPoint, tip);
    QFETCH(int, length);
    QFETCH(QPoint, first);
    QFETCH(QPoint, second);
    const ArrowHead head = arrowHeadPoints(start.x(), start.y(), tip.x(), tip.y(), length);
    QVERIFY(head.valid);
    QCOMPARE(head.ends[0], first);
    QCOMPARE(head.ends[1], second);
}

void TestUtilities::arrowIsDrawnWithThePaintersPen()
{
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QPen pen(QColor(Qt::red), 1);
    painter.setPen(pen);
    // The shaft runs from x=10 to x=110 at y=20, with a head length of 10. The arm ends are
    // expected near (110−7, 20∓7), which is (103,13) and (103,27).
    DrawArrowLine(painter, 10, 20, 110, 20, 10);
    // The painter's pen must be unchanged after drawing.
    QCOMPARE(painter.pen(), pen);
    painter.end();

    const QRgb red = qRgb(255, 0, 0);
    QCOMPARE(image.pixel(10, 20), red);           // start of the shaft
    QCOMPARE(image.pixel(60, 20), red);           // middle of the shaft
    QCOMPARE(image.pixel(103, 13), red);          // end of the upper stroke
    QCOMPARE(image.pixel(103, 27), red);          // end of the lower stroke
    // Pixel x=111 lies one past the tip, so it must stay white.
    QCOMPARE(image.pixel(111, 20), qRgb(255, 255, 255)); // nothing beyond the tip
}

void TestUtilities::zeroLengthArrowDrawsOnlyThePoint()
{
    // When the start equals the tip there is no direction, so no head points are valid.
    QVERIFY(!arrowHeadPoints(5, 5, 5, 5, 10).valid);
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 1));
    DrawArrowLine(painter, 10, 10, 10, 10, 8);
    painter.end();
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += image.pixel(x, y) != qRgb(255, 255, 255);
    // At most one inked pixel is allowed, which is the point itself.
    QVERIFY(inked <= 1);
}

void TestUtilities::barrierTypeFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    // Matching ignores case. The digits "1", "2" and "3" map to codes 0, 1 and 2. Any text that
    // matches nothing, including empty text and "0", falls back to 1.
    QTest::newRow("localised functional") << "Functional" << 0;
    QTest::newRow("swedish functional any case") << "Fungerande" << 0;
    QTest::newRow("digit 1") << "1" << 0;
    QTest::newRow("localised broken") << "Broken" << 1;
    QTest::newRow("swedish broken") << "BRUSTEN" << 1;
    QTest::newRow("digit 2") << "2" << 1;
    QTest::newRow("upper-case lacking") << "LACKING" << 2;
    QTest::newRow("potential") << "potential" << 2;
    QTest::newRow("localised lacking") << "Lacking/Potential" << 2;
    QTest::newRow("swedish possible") << QString::fromUtf8("MÖJLIG") << 2;
    QTest::newRow("swedish lacking pair") << QString::fromUtf8("Saknad/Möjlig") << 2;
    QTest::newRow("digit 3") << "3" << 2;
    QTest::newRow("empty") << "" << 1;
    QTest::newRow("other word") << "whatever" << 1;
    QTest::newRow("digit 0 is not functional") << "0" << 1;
    // Surrounding blanks are not trimmed, so " functional" also falls back to 1.
    QTest::newRow("blank around") << " broken " << 1;
    QTest::newRow("blank around functional") << " functional" << 1;
}

void TestUtilities::barrierTypeFromText()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    QCOMPARE(BarrierTypeFromText(text), type);
}

void TestUtilities::barrierTypeToText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::newRow("functional") << 0 << "Functional";
    QTest::newRow("broken") << 1 << "Broken";
    QTest::newRow("lacking") << 2 << "Lacking/Potential";
    // Codes outside 0 to 2, on either side, give the error text.
    QTest::newRow("three") << 3 << "Error: Barrier Type";
    QTest::newRow("minus one") << -1 << "Error: Barrier Type";
}

void TestUtilities::barrierTypeToText()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QCOMPARE(BarrierTypeToText(type), text);
    // Only in-range codes are round-tripped, because the error text would parse back as 1.
    if (type >= 0 && type <= 2)
        QCOMPARE(BarrierTypeFromText(text), type);
}

void TestUtilities::stripControlCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QString everyControl;
    // The string holds every code from 0 to 31. Only tab, line feed and carriage return survive,
    // in that order.
    for (char16_t c = 0; c < 32; ++c)
        everyControl.append(QChar(c));
    QTest::newRow("keeps tab and line ends") << "a\tb\r\nc" << "a\tb\r\nc";
    QTest::newRow("all codes 0-31") << everyControl << "\t\n\r";
    QTest::newRow("inside text") << QString("x" + QString(QChar(0x01)) + "y" + QChar(0x1f) + "z")
                                 << "xyz";
    QTest::newRow("nul") << QString(QChar(0)) + "abc" << "abc";
    QTest::newRow("vertical tab and form feed") << "a\vb\fc" << "abc";
    // Space, DEL (0x7f), the non-ASCII characters and the literal text Chr(29) are all kept.
    QTest::newRow("space, delete and non-ASCII stay")
        << QString::fromUtf8(" \x7f\xc3\xa5\xe2\x80\xa6 Chr(29)") << QString::fromUtf8(" \x7f\xc3\xa5\xe2\x80\xa6 Chr(29)");
    // The non-characters U+FFFE and U+FFFF are removed.
    QTest::newRow("non-characters") << QString("a" + QString(QChar(0xFFFE)) + "b" + QChar(0xFFFF))
                                    << "ab";
    const QString emoji = QString("a") + QChar(0xD83D) + QChar(0xDE00) + "b";
    QTest::newRow("paired surrogates stay") << emoji << emoji;
    // A high surrogate with no low surrogate after it is dropped, while a paired one, as in the
    // previous row, is kept.
    QTest::newRow("lone surrogate") << QString(QString("a") + QChar(0xD83D) + "b") << "ab";
    QTest::newRow("empty") << "" << "";
}

void TestUtilities::stripControlCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(StripControlCharacters(text), expected);
}

QTEST_MAIN(TestUtilities)
#include "tst_utilities.moc"
