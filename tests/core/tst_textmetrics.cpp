#include "core/Rounding.h"
#include "core/TextMetrics.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace orlev;

class TestTextMetrics : public QObject {
    Q_OBJECT
private slots:
    void rounding_data();
    void rounding();
    void sizesAreDocumentUnits();
    void wrappingAddsLines();
    void zeroOrNegativeSizeFallsBack();
    void drawnTextStaysInsideMeasuredBox();
};

void TestTextMetrics::rounding_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");
    QTest::addColumn<int>("truncated");
    QTest::newRow("half up") << 2.5 << 3 << 2;
    QTest::newRow("negative half") << -2.5 << -3 << -2;
    QTest::newRow("below half") << 2.49 << 2 << 2;
    QTest::newRow("odd width centre") << 90.5 << 91 << 90;
    QTest::newRow("negative small") << -0.4 << 0 << 0;
    QTest::newRow("zero") << 0.0 << 0 << 0;
}

void TestTextMetrics::rounding()
{
    QFETCH(double, value);
    QFETCH(int, rounded);
    QFETCH(int, truncated);
    QCOMPARE(roundHalfAway(value), rounded);
    QCOMPARE(truncateTowardZero(value), truncated);
}

void TestTextMetrics::sizesAreDocumentUnits()
{
    const QFont font = TextMetrics::documentFont(QStringLiteral("Calibri"), 20);
    QCOMPARE(font.pixelSize(), 20);
    // A line is roughly the pixel size high, whatever the screen's DPI.
    const double line = TextMetrics::lineHeight(font);
    QVERIFY2(line >= 20 && line <= 30, qPrintable(QString::number(line)));
    const QFont bold = TextMetrics::documentFont(QStringLiteral("Calibri"), 20, true);
    QVERIFY(TextMetrics::textWidth(QStringLiteral("Wide text"), bold)
            >= TextMetrics::textWidth(QStringLiteral("Wide text"), font));
}

void TestTextMetrics::wrappingAddsLines()
{
    const QFont font = TextMetrics::documentFont(QStringLiteral("Calibri"), 12);
    const QString text = QStringLiteral("one two three four five six seven eight");
    const double oneLine = TextMetrics::textHeight(text, font, 0);
    QCOMPARE(oneLine, TextMetrics::lineHeight(font));
    const double wrapped = TextMetrics::textHeight(text, font, 40);
    QVERIFY(wrapped >= 3 * oneLine);
    QCOMPARE(TextMetrics::textHeight(QStringLiteral("a\nb"), font, 0), 2 * oneLine);
    QCOMPARE(TextMetrics::textHeight(QString(), font, 100), oneLine);
    QCOMPARE(TextMetrics::textWidth(QStringLiteral("ab\na"), font),
             TextMetrics::textWidth(QStringLiteral("ab"), font));
}

void TestTextMetrics::zeroOrNegativeSizeFallsBack()
{
    QCOMPARE(TextMetrics::documentFont(QStringLiteral("Calibri"), 0).pixelSize(),
             TextMetrics::kFallbackFontSize);
    QCOMPARE(TextMetrics::documentFont(QStringLiteral("Calibri"), -5).pixelSize(),
             TextMetrics::kFallbackFontSize);
}

void TestTextMetrics::drawnTextStaysInsideMeasuredBox()
{
    const QFont font = TextMetrics::documentFont(QStringLiteral("Calibri"), 12);
    const QString text = QStringLiteral("Pump failed to start after the alarm");
    const double wrap = 60;
    const double scale = 2.0;
    const double width = wrap * scale;
    const double height = TextMetrics::textHeight(text, font, wrap) * scale;
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        TextMetrics::drawText(painter, text, font, 10, 10, wrap, scale);
    }
    bool inkInside = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) > 128)
                continue;
            const bool inside = x >= 8 && x <= 10 + width + 2 && y >= 8 && y <= 10 + height + 2;
            QVERIFY2(inside, qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
            inkInside = true;
        }
    QVERIFY(inkInside);
}

QTEST_MAIN(TestTextMetrics)
#include "tst_textmetrics.moc"
