// A document whose positions, sizes, spacings and line widths sit at the
// integer limits opens, lays out, draws and writes without any arithmetic
// leaving the integer range (run under the undefined-behaviour sanitizer,
// any overflow stops the test), and its values are kept within their ranges.
#include "TableSamples.h"
#include "diagram/DiagramRenderer.h"
#include "document/AnalysisDocument.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "ScriptedPlatform.h"
#include "storage/DocumentXml.h"
#include "core/ValueRanges.h"
#include "window/HandelseFonster.h"
#include "TestSupport.h"

#include <QImage>

#include <cmath>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using namespace orlev;

class ExtremeValuesTest : public test::WindowTestCase {
    Q_OBJECT

    // The fixture as a file of the running version.
    QString fixturePath()
    {
        const QString path = folder_.filePath(QStringLiteral("extreme.quoh"));
        test::writeFileBytes(
            path, test::dataAsCurrentVersion(QStringLiteral("tolerated/extreme-values.quoh")));
        return path;
    }

    void openFixture()
    {
        window->show();
        window->ReadFile(fixturePath());
        QVERIFY(platform->messages.isEmpty());
        QCOMPARE(doc().Handelserna.size(), size_t(3));
    }

private slots:
    void init() { startWindow(); }
    void cleanup() { stopWindow(); }

    void clampHelper_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("inside") << -12.5 << -12.5;
        QTest::newRow("above") << 1e300 << 1000.0;
        QTest::newRow("below") << -1e300 << -1000.0;
        QTest::newRow("not a number") << std::nan("") << 7.0;
    }

    // The one helper every entry point uses, for whole and real numbers.
    void clampHelper()
    {
        QFETCH(double, value);
        QFETCH(double, expected);
        QCOMPARE(ValueRanges::clamp(value, ValueRanges::kLineWidth, 7.0), expected);
        if (!std::isnan(value)) {
            const auto whole = static_cast<long long>(std::clamp(value, -9e18, 9e18));
            QCOMPARE(ValueRanges::clamp(whole, ValueRanges::kLineWidth), int(expected));
        }
    }

    void valuesAreKeptWithinTheirRanges_data()
    {
        QTest::addColumn<int>("event");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("font");
        QTest::addColumn<int>("line");
        QTest::newRow("largest") << 0 << 10000000 << 100000 << 1000 << 1000;
        QTest::newRow("smallest") << 1 << -10000000 << -100000 << -1000 << -1000;
    }

    void valuesAreKeptWithinTheirRanges()
    {
        QFETCH(int, event);
        QFETCH(int, position);
        QFETCH(int, size);
        QFETCH(int, font);
        QFETCH(int, line);
        AnalysisDocument read;
        QCOMPARE(DokFromXML(read, QString::fromUtf8(test::fileBytes(fixturePath()))),
                 ReadOutcome::Read);
        const Handelse& e = *read.Handelserna.at(event);
        QCOMPARE(e.Xpos, position);
        QCOMPARE(e.minMaxVidd, size);
        QCOMPARE(e.w, size);
        QCOMPARE(e.fontSize, font);
        QCOMPARE(e.lineSize, line);
        QCOMPARE(e.Orsaker.at(0)->hornRundning, size); // a corner is no larger than a box
        const Barriar& b = *e.Barriaren;
        QCOMPARE(b.textensYtaX, position);
        QCOMPARE(b.textensYtaW, size);
        const Avvikelse& a = *e.Avvikelsen;
        QCOMPARE(a.Ypos2, position);
        QCOMPARE(a.h2, size);
        QCOMPARE(a.boxAppearance(2).fontSize, font);
        QCOMPARE(a.boxAppearance(2).lineSize, line);
        const DocumentSettings& s = read.DokumentParametrar;
        QCOMPARE(s.gridSize(), ValueRanges::kSpacing.high);
        QCOMPARE(s.distans(), ValueRanges::kSpacing.high);
        QCOMPARE(s.huvudLinjeStorlek(), double(ValueRanges::kLineWidth.high)); // from 1e300
        QCOMPARE(s.annanLinjeStorlek(), double(ValueRanges::kLineWidth.low));
    }

    // Opened in a window: table, sizing, layout and scroll bars; then drawn
    // at the smallest and the largest zoom, and written and read back.
    void opensDrawsAndWritesBack()
    {
        openFixture();
        QVERIFY(!window->grab().isNull());
        for (double zoom : {DocumentSettings::kMinZoom, 1.0, DocumentSettings::kMaxZoom}) {
            QImage image(400, 300, QImage::Format_ARGB32);
            QPainter painter(&image);
            for (const auto& event : doc().Handelserna)
                RitaDennaYta(painter, doc(), event->Xpos, event->Ypos, zoom);
            RitaDennaYta(painter, doc(), 0, 0, zoom);
        }
        // Laid out at the edge, a box may lie beyond the range; read back it
        // is moved into it once, and from then on the text stays the same.
        AnalysisDocument again;
        QCOMPARE(DokFromXML(again, QString::fromUtf8(documentXmlText(doc()))), ReadOutcome::Read);
        again.RenumberAll();
        const QByteArray written = documentXmlText(again);
        AnalysisDocument third;
        QCOMPARE(DokFromXML(third, QString::fromUtf8(written)), ReadOutcome::Read);
        third.RenumberAll();
        QCOMPARE(documentXmlText(third), written);
    }

private:
    QTemporaryDir folder_;
};

QTEST_MAIN(ExtremeValuesTest)
#include "tst_extremevalues.moc"
