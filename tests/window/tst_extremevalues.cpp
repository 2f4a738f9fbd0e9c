// A document whose positions, sizes, spacings and line widths sit at the
// integer limits opens, lays out, draws and writes without any arithmetic
// leaving the integer range (run under the undefined-behaviour sanitizer,
// any overflow stops the test), and its values are kept within their ranges.
// A small document that declares thousands of event columns shows its table
// at the cost of what is on screen.
#include "AddressSpaceLimit.h"
#include "CommandWindow.h"
#include "TableSamples.h"
#include "WideDocument.h"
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
#include "window/chpListbox.h"
#include "TestSupport.h"
#include "ModelBuilders.h"

#include <QImage>

#include <cmath>
#include <QPainter>
#include <QScrollBar>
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

    void measuredSizesStayInRange_data()
    {
        QTest::addColumn<ElementKind>("kind");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("characters"); // on each line
        // At the largest font a line is over a thousand units high and,
        // for a text box sized to its text, a character over 500 wide.
        QTest::newRow("cause whose title wraps to many lines") << ElementKind::Cause << 1'800'000 << 1;
        QTest::newRow("text box of many lines") << ElementKind::TextBox << 1'800'000 << 1;
        QTest::newRow("text box of one long line") << ElementKind::TextBox << 1 << 4'500'000;
    }

    // A box's text measured at the largest font would be far beyond the
    // integer range: its measured size stays within the range of sizes, and
    // the document saved with Save As reads back without a message.
    void measuredSizesStayInRange()
    {
        QFETCH(ElementKind, kind);
        QFETCH(int, lines);
        QFETCH(int, characters);
        QString text;
        text.reserve(lines * (characters + 1));
        for (int i = 0; i < lines; ++i) {
            if (i > 0)
                text += QLatin1Char('\n');
            text += QString(characters, QLatin1Char('W'));
        }
        AnalysisDocument original;
        auto event = std::make_unique<Handelse>(QStringLiteral("Event"));
        QUORObjekt* element = nullptr;
        if (kind == ElementKind::Cause) {
            element = &test::addCause(*event, text);
        } else {
            element = &test::addTextBox(*event, text);
            static_cast<Fritext*>(element)->fastVidd = true;
        }
        element->fontSize = ValueRanges::kFontSize.high;
        original.AddHandelse(std::move(event), -1);
        original.RenumberAll();
        const QString path = folder_.filePath(QStringLiteral("tall.quoh"));
        QVERIFY(test::writeFileBytes(path, documentXmlText(original)));
        const qsizetype textSize = element->namn.size() + element->beskrivning.size();
        text.clear();

        window->show();
        window->ReadFile(path);
        QVERIFY(platform->messages.isEmpty());
        const auto inRange = [](const QUORObjekt& box) {
            return box.w >= 0 && box.w <= ValueRanges::kSize.high && box.h > 0
                && box.h <= ValueRanges::kSize.high;
        };
        const Handelse& shown = *doc().Handelserna.at(0);
        const QUORObjekt& box = kind == ElementKind::Cause
                                    ? static_cast<const QUORObjekt&>(*shown.Orsaker.at(0))
                                    : *shown.Fritexter.at(0);
        QVERIFY(inRange(box));
        QVERIFY(!window->grab().isNull());

        const QString saved = folder_.filePath(QStringLiteral("tall-saved.quoh"));
        platform->queueSaveFile(saved);
        QVERIFY(test::triggerCommand(*window, "FileSaveAs"));
        QVERIFY(platform->messages.isEmpty());
        AnalysisDocument again;
        QCOMPARE(DokFromXML(again, QString::fromUtf8(test::fileBytes(saved))), ReadOutcome::Read);
        const Handelse& read = *again.Handelserna.at(0);
        const QUORObjekt& readBox = kind == ElementKind::Cause
                                        ? static_cast<const QUORObjekt&>(*read.Orsaker.at(0))
                                        : *read.Fritexter.at(0);
        QCOMPARE(readBox.h, box.h);
        QCOMPARE(readBox.w, box.w);
        QCOMPARE(readBox.namn.size(), box.namn.size());
        QCOMPARE(readBox.beskrivning.size(), box.beskrivning.size());
        QCOMPARE(readBox.namn.size() + readBox.beskrivning.size(), textSize);
    }

    void wideTableCostsWhatIsShown_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("events");
        QTest::newRow("8,000 columns, 1,000 events") << 8000 << 1000;
        QTest::newRow("8,000 columns, 2,000 events") << 8000 << 2000;
        QTest::newRow("8,000 columns, 3 events and empty row places") << 8000 << 3;
    }

    // A file of a megabyte or two whose table has millions of cells, written
    // here: opened in a window, its table is shown (View > Show Table),
    // scrolled to the last column, given a selected row and exported, all
    // within an address space that a table holding its cells would exceed
    // many times over (some 200 bytes a cell).
    void wideTableCostsWhatIsShown()
    {
        QFETCH(int, columns);
        QFETCH(int, events);
        const QString path = folder_.filePath(QStringLiteral("wide.quoh"));
        QVERIFY(test::writeFileBytes(path, test::wideDocumentBytes(columns, events)));
        const QString exported = folder_.filePath(QStringLiteral("wide.csv"));
        window->show();
        window->ReadFile(path);
        QVERIFY(platform->messages.isEmpty());
        QCOMPARE(int(doc().Handelserna.size()), events);
        // The window was drawn before the table is asked for: painting starts
        // its helper threads then, not within the limit.
        QVERIFY(!window->grab().isNull());
        {
            test::AddressSpaceLimit limit(256 * 1024 * 1024);
            if (!limit.active())
                QSKIP("the address space cannot be limited here");
            QVERIFY(test::triggerCommand(*window, "ViewHelSkarm"));
            QVERIFY(!window->grab().isNull());
            QScrollBar* across = table().horizontalScrollBar();
            across->setValue(across->maximum());
            table().setSelectedRow(events - 1);
            QVERIFY(!window->grab().isNull());
            QVERIFY(window->ExporteraTabell(exported));
        }
        QVERIFY(platform->messages.isEmpty());
        QCOMPARE(table().rowCount(), events);
        QCOMPARE(table().columnCount(), columns);
        QCOMPARE(doc().valtElement(), doc().Handelserna.back().get());
        // The first event's one value stands in its column, in the table and
        // in the exported line.
        const int valueColumn = test::tableHeadings(table()).indexOf(QStringLiteral("column 8"));
        QVERIFY(valueColumn > 0);
        QCOMPARE(table().cellText(0, valueColumn), QStringLiteral("value 1"));
        const QList<QByteArray> lines = test::fileBytes(exported).split('\n');
        QCOMPARE(lines.size(), 1 + events + 1); // the last line ends the file
        QCOMPARE(lines.at(1).split(';').size(), columns);
        QCOMPARE(lines.at(1).split(';').at(valueColumn), QByteArray("value 1"));
    }

private:
    QTemporaryDir folder_;
};

QTEST_MAIN(ExtremeValuesTest)
#include "tst_extremevalues.moc"
