/*
 * Tests the text measuring and drawing helpers against Qt's own layout. They cover the rounding
 * helpers, pixel-sized document fonts with their fallback size, line heights and wrapping, and
 * whether long texts broken a stretch at a time give exactly the lines QTextLayout gives each
 * whole paragraph. Drawing is checked by painting into white RGB32 images and scanning for dark
 * pixels. Ink must stay inside the measured box, the last ink must fall in the last measured line,
 * and leaving out lines that are off the image or clipped must not change any pixel that shows.
 * Further tests check that kept results follow their text, font and width, and that a
 * million-character run fills every line.
 */
#include "core/Rounding.h"
#include "core/TextMetrics.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextLayout>

using namespace orlev;

namespace {

// Qt's own line breaking of each paragraph as a whole: what the lines must
// be, however they are computed.
QStringList referenceLines(const QString& text, const QFont& font, double wrapWidth)
{
    QStringList lines;
    QString paragraphs = text;
    // CR LF is replaced first so that it counts as one break rather than two; a lone CR then
    // breaks as well, so "a\r\nb\rc" gives three paragraphs.
    paragraphs.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
    for (const QString& paragraph : paragraphs.split('\n')) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        // This mode breaks at spaces where it can and inside a word only when the word alone is
        // wider than the line, which is how runs without spaces wrap.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        // Every line gets the full width; createLine returns an invalid line once the paragraph's
        // text is used up.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(wrapWidth);
        layout.endLayout();
        // If the layout made no line, an empty string stands for the paragraph, so an empty
        // paragraph still counts as one line.
        if (layout.lineCount() == 0)
            lines << QString();
        for (int i = 0; i < layout.lineCount(); ++i)
            lines << paragraph.mid(layout.lineAt(i).textStart(), layout.lineAt(i).textLength());
    }
    return lines;
}

QString unbrokenRun(int length)
{
    QString run;
    for (int i = 0; i < length; ++i)
        run += QChar(u'a' + i * 7 % 26);
    return run;
}

QString wordsOf(int length)
{
    // The phrase is 38 characters long including its trailing space, so length / 38 + 1 copies
    // always cover the length. For example, 100 gives 3 copies of 114 characters, which left()
    // cuts to 100.
    return QStringLiteral("the pump stopped when the valve stuck ").repeated(length / 38 + 1).left(length);
}

QImage drawn(const QString& text, const QFont& font, double wrap, double scale, QSize size,
             QPointF topLeft, const QRect& clip = QRect())
{
    // A white RGB32 image, so any pixel darker than mid-grey afterwards was drawn by drawText.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    // A null rectangle means no clip; a given clip is set on the painter before drawText runs.
    if (!clip.isNull())
        painter.setClipRect(clip);
    // topLeft is in image pixels. The tests below take the drawn width as wrap * scale and the
    // drawn height as textHeight * scale.
    TextMetrics::drawText(painter, text, font, topLeft.x(), topLeft.y(), wrap, scale);
    return image;
}

} // namespace

class TestTextMetrics : public QObject {
    Q_OBJECT
private slots:
    void rounding_data();
    void rounding();
    void sizesAreDocumentUnits();
    void wrappingAddsLines();
    void zeroOrNegativeSizeFallsBack();
    void drawnTextStaysInsideMeasuredBox();
    void longTextsBreakAsQtBreaksThem_data();
    void longTextsBreakAsQtBreaksThem();
    void drawingDrawsTheMeasuredLines_data();
    void drawingDrawsTheMeasuredLines();
    void linesOutsideTheDeviceOrClipAreLeftOut_data();
    void linesOutsideTheDeviceOrClipAreLeftOut();
    void resultsFollowTextFontAndWidth();
    void megabyteRunFillsEachLine();
};

void TestTextMetrics::rounding_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");
    QTest::addColumn<int>("truncated");
    // roundHalfAway sends a half away from zero, while truncateTowardZero drops the fraction: -2.5
    // gives -3 and -2, and -0.4 gives 0 for both.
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
    // The test only asks that bold be no narrower than the plain font.
    QVERIFY(TextMetrics::textWidth(QStringLiteral("Wide text"), bold)
            >= TextMetrics::textWidth(QStringLiteral("Wide text"), font));
}

void TestTextMetrics::wrappingAddsLines()
{
    const QFont font = TextMetrics::documentFont(QStringLiteral("Calibri"), 12);
    const QString text = QStringLiteral("one two three four five six seven eight");
    // A wrap width of 0 means no wrapping, so this text is exactly one line high.
    const double oneLine = TextMetrics::textHeight(text, font, 0);
    QCOMPARE(oneLine, TextMetrics::lineHeight(font));
    const double wrapped = TextMetrics::textHeight(text, font, 40);
    // At 40 units the eight words need at least three lines; the exact count depends on the font
    // found.
    QVERIFY(wrapped >= 3 * oneLine);
    QCOMPARE(TextMetrics::textHeight(QStringLiteral("a\nb"), font, 0), 2 * oneLine);
    // Even an empty text measures one line high.
    QCOMPARE(TextMetrics::textHeight(QString(), font, 100), oneLine);
    // textWidth is the width of the widest line, so "ab\na" measures the same as "ab".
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
    // The measured box starts at 10,10 and is wrap * scale wide and textHeight * scale high; the
    // pixel check allows 2 pixels around it.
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
            // Pixels lighter than mid-grey are background.
            if (qGray(image.pixel(x, y)) > 128)
                continue;
            const bool inside = x >= 8 && x <= 10 + width + 2 && y >= 8 && y <= 10 + height + 2;
            QVERIFY2(inside, qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
            inkInside = true;
        }
    QVERIFY(inkInside);
}

// Long texts are broken a stretch at a time; the lines are still the ones Qt
// gives the whole paragraph, each within the width.
void TestTextMetrics::longTextsBreakAsQtBreaksThem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("wrap");
    QTest::addColumn<bool>("bold");
    QTest::newRow("run without spaces") << unbrokenRun(3000) << 110.0 << false;
    QTest::newRow("run without spaces, bold") << unbrokenRun(3000) << 110.0 << true;
    QTest::newRow("words") << wordsOf(4000) << 110.0 << true;
    QTest::newRow("words around a run")
        << wordsOf(300) + unbrokenRun(2500) + QLatin1Char(' ') + wordsOf(300) << 150.0 << false;
    QTest::newRow("paragraphs and CR LF")
        << unbrokenRun(900) + "\r\n\r\n" + wordsOf(900) + '\r' + unbrokenRun(40) << 90.0 << false;
    // A width of 2 is narrower than a letter, so lines can hold a single letter wider than the
    // width; the width check skips such short lines.
    QTest::newRow("narrower than a letter") << unbrokenRun(600) << 2.0 << false;
    QTest::newRow("wide lines") << unbrokenRun(3000) + wordsOf(6000) << 2500.0 << false;
    // Each letter is a surrogate pair in UTF-16, so breaking must never split a pair across two
    // lines.
    QTest::newRow("letters outside the basic plane")
        << QString::fromUtf8("\xF0\x9D\x90\x80\xF0\x9D\x90\x81").repeated(700) << 80.0 << false;
}

void TestTextMetrics::longTextsBreakAsQtBreaksThem()
{
    QFETCH(QString, text);
    QFETCH(double, wrap);
    QFETCH(bool, bold);
    const QFont font = TextMetrics::documentFont(QStringLiteral("Calibri"), 12, bold);
    const QStringList lines = TextMetrics::wrappedLines(text, font, wrap);
    // The lines must equal Qt's layout of each whole paragraph, not merely match it in number.
    QCOMPARE(lines, referenceLines(text, font, wrap));
    QVERIFY(lines.size() > 1);
    const QFontMetricsF metrics(font);
    for (const QString& line : lines) {
        // trimmed() drops the trailing space a line may keep, since it does not count toward the
        // width; 0.01 absorbs floating-point error.
        if (line.size() > 2) // a letter wider than the width stands alone
            QVERIFY2(metrics.horizontalAdvance(line.trimmed()) <= wrap + 0.01, qPrintable(line));
    }
    QCOMPARE(TextMetrics::textHeight(text, font, wrap), lines.size() * TextMetrics::lineHeight(font));
}

// What is drawn is the lines measured: the last ink lies in the last
// measured line, and none beyond the width.
void TestTextMetrics::drawingDrawsTheMeasuredLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("wrap");
    QTest::addColumn<double>("scale");
    QTest::newRow("run without spaces") << unbrokenRun(1500) << 80.0 << 1.0;
    QTest::newRow("run without spaces, zoomed") << unbrokenRun(1500) << 80.0 << 1.5;
    QTest::newRow("words and a run") << wordsOf(500) + unbrokenRun(700) << 120.0 << 0.75;
}

void TestTextMetrics::drawingDrawsTheMeasuredLines()
{
    QFETCH(QString, text);
    QFETCH(double, wrap);
    QFETCH(double, scale);
    const QFont font = TextMetrics::documentFont(QStringLiteral("Calibri"), 12);
    const double line = TextMetrics::lineHeight(font) * scale;
    const double height = TextMetrics::textHeight(text, font, wrap) * scale;
    // The image is 40 pixels larger than the scaled box in each direction, so ink drawn beyond the
    // box would still land on it and be caught.
    const QImage image = drawn(text, font, wrap, scale, QSize(int(wrap * scale) + 40, int(height) + 40),
                               QPointF(10, 10));
    int lastInk = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                lastInk = y;
                QVERIFY2(x <= 10 + wrap * scale + 1, qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
            }
    // The last ink row must lie inside the last measured line: below its top at 10 + height - line
    // and at most one pixel past its bottom.
    QVERIFY2(lastInk > 10 + height - line && lastInk <= 10 + height + 1,
             qPrintable(QStringLiteral("last ink %1, measured %2").arg(lastInk).arg(10 + height)));
}

// Drawing leaves out lines that cannot show; what shows is the same as when
// every line is drawn.
void TestTextMetrics::linesOutsideTheDeviceOrClipAreLeftOut_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("top");  // where the text starts on the small image
    QTest::addColumn<QRect>("clip");
    QTest::newRow("scrolled into the middle") << 1.0 << -1200.0 << QRect();
    QTest::newRow("zoomed") << 1.75 << -2500.0 << QRect();
    QTest::newRow("zoomed out, starting below the top") << 0.5 << 30.0 << QRect();
    QTest::newRow("clipped") << 1.0 << -600.0 << QRect(0, 40, 200, 50);
}

void TestTextMetrics::linesOutsideTheDeviceOrClipAreLeftOut()
{
    QFETCH(double, scale);
    QFETCH(double, top);
    QFETCH(QRect, clip);
    const QFont font = TextMetrics::documentFont(QStringLiteral("Calibri"), 12);
    const QString text = unbrokenRun(4000);
    const double height = TextMetrics::textHeight(text, font, 100) * scale;
    // The reference is the whole text drawn on an image 20 pixels taller than the scaled measured
    // height.
    const QImage whole = drawn(text, font, 100, scale, QSize(200, int(height) + 20), QPointF(5, 0));
    const QImage part = drawn(text, font, 100, scale, QSize(200, 150), QPointF(5, top), clip);
    for (int y = 0; y < part.height(); ++y) {
        for (int x = 0; x < part.width(); ++x) {
            // Row y of the small image shows row y - top of the whole one, so with top -1200 row 0
            // maps to row 1200. Outside the clip or the whole image, white is expected.
            const int wholeY = y - int(top);
            QRgb expected = qRgb(255, 255, 255);
            if ((clip.isNull() || clip.contains(x, y)) && wholeY >= 0 && wholeY < whole.height())
                expected = whole.pixel(x, wholeY);
            QVERIFY2(part.pixel(x, y) == expected, qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }
}

// Kept results never outlive their text, font or width.
void TestTextMetrics::resultsFollowTextFontAndWidth()
{
    const QFont plain = TextMetrics::documentFont(QStringLiteral("Calibri"), 12);
    const QFont bold = TextMetrics::documentFont(QStringLiteral("Calibri"), 12, true);
    const QFont large = TextMetrics::documentFont(QStringLiteral("Calibri"), 20);
    const QString narrow = QString(600, QLatin1Char('i'));
    const QString wide = QString(600, QLatin1Char('W'));
    struct Ask {
        const QString* text;
        const QFont* font;
        double wrap;
    };
    // Combinations return after others have been asked, and the list runs twice, so a kept result
    // reused for the wrong text, font or width would show up.
    const Ask asks[] = {{&narrow, &plain, 100}, {&wide, &plain, 100}, {&narrow, &plain, 50},
                        {&narrow, &bold, 100},  {&narrow, &large, 100}, {&wide, &plain, 100},
                        {&narrow, &plain, 100}, {&wide, &large, 0}};
    for (int round = 0; round < 2; ++round) {
        for (const Ask& ask : asks) {
            // A wrap of 0 is compared with an effectively unlimited width of 1e9, so the reference
            // gives one line per paragraph.
            const QStringList expected = referenceLines(*ask.text, *ask.font, ask.wrap > 0 ? ask.wrap : 1e9);
            QCOMPARE(TextMetrics::wrappedLines(*ask.text, *ask.font, ask.wrap), expected);
            QCOMPARE(TextMetrics::textWidth(*ask.text, *ask.font),
                     QFontMetricsF(*ask.font).horizontalAdvance(*ask.text));
        }
    }
    // The same length and font, another text.
    QString changed = narrow;
    // Same length and font, but a space in the middle, so a result kept for the unbroken text
    // would give the wrong lines.
    changed[300] = QLatin1Char(' ');
    QCOMPARE(TextMetrics::wrappedLines(changed, plain, 100), referenceLines(changed, plain, 100));
}

// A run of a million characters without a break opportunity, as a pasted
// blob gives: every line holds as many characters as the width takes, and
// measuring and drawing agree on it.
void TestTextMetrics::megabyteRunFillsEachLine()
{
    const QFont font = TextMetrics::documentFont(QStringLiteral("Calibri"), 12, true);
    const QString text = unbrokenRun(1000000);
    const double wrap = 150;
    const QStringList lines = TextMetrics::wrappedLines(text, font, wrap);
    // Joining the lines gives back the text, so no character is dropped, repeated or added at a
    // break.
    QCOMPARE(lines.join(QString()), text);
    const QFontMetricsF metrics(font);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        QVERIFY2(metrics.horizontalAdvance(line) <= wrap, qPrintable(QString::number(i)));
        // Adding the next line's first character would overflow the width, so every line is as
        // full as the width allows.
        if (i + 1 < lines.size())
            QVERIFY2(metrics.horizontalAdvance(line + lines.at(i + 1).at(0)) > wrap,
                     qPrintable(QString::number(i)));
    }
    const double height = TextMetrics::textHeight(text, font, wrap);
    QCOMPARE(height, lines.size() * TextMetrics::lineHeight(font));
    // The end of the text, drawn where it was measured.
    const QImage image = drawn(text, font, wrap, 1.0, QSize(200, 100), QPointF(0, 80 - height));
    int lastInk = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                lastInk = y;
    // The last ink must lie within the last line, between 80 - lineHeight and one row past 80.
    QVERIFY2(lastInk > 80 - TextMetrics::lineHeight(font) && lastInk <= 81, qPrintable(QString::number(lastInk)));
}

QTEST_MAIN(TestTextMetrics)
#include "tst_textmetrics.moc"
