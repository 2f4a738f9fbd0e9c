// A text's height is counted paragraph by paragraph, each paragraph's count
// kept on its own, so a box whose identifier changed shapes only the
// paragraph that shows it. The height must be exactly what laying out the
// whole text gives: checked on every box of the documents under tests/data
// at its own width and at other widths, and on generated texts.
#include "ScriptedPlatform.h"
#include "TestSupport.h"

#include "core/TextMetrics.h"
#include "document/AnalysisDocument.h"
#include "model/Avvikelse.h"
#include "model/BoxText.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "storage/DocumentFiles.h"

#include <QDir>
#include <QTest>

#include <functional>

using namespace orlev;

namespace {

// The height laying out the whole text at once gives.
double wholeTextHeight(const QString& text, const QFont& font, double wrapWidth)
{
    return TextMetrics::wrappedLines(text, font, wrapWidth).size() * TextMetrics::lineHeight(font);
}

struct Measured {
    QString text;
    QFont font;
};

// What every text box of `doc` shows, in the font it is measured in.
QList<Measured> boxTextsOf(const AnalysisDocument& doc)
{
    QList<Measured> texts;
    const auto add = [&](const QUORObjekt& element, const QString& boxText) {
        QString lines = boxTextToLines(boxText);
        if (lines.endsWith(QLatin1Char('\n')))
            lines.chop(1);
        texts.append({lines, element.GetBoxFont(true)});
    };
    std::function<void(const Orsak&)> addCause = [&](const Orsak& cause) {
        add(cause, cause.GetRutText());
        for (const auto& sub : cause.Orsaker)
            addCause(*sub);
    };
    for (const auto& event : doc.Handelserna) {
        add(*event, event->GetRutText());
        for (const auto& cause : event->Orsaker)
            addCause(*cause);
        if (event->HarAvvikelse()) {
            add(*event->Avvikelsen, event->Avvikelsen->GetRutText());
            add(*event->Avvikelsen, event->Avvikelsen->GetRutText2());
        }
        for (const auto& text : event->Fritexter)
            add(*text, text->GetRutText());
    }
    return texts;
}

QString sentence(int n)
{
    static const QStringList words = {QStringLiteral("the"), QStringLiteral("pump"),
                                      QStringLiteral("stopped"), QStringLiteral("when"),
                                      QStringLiteral("valve"), QStringLiteral("V-12"),
                                      QStringLiteral("stuck,"), QStringLiteral("and"),
                                      QStringLiteral("nobody"), QStringLiteral("noticed."),
                                      QStringLiteral("Tryckfallet"), QStringLiteral("överskred")};
    QStringList picked;
    for (int i = 0; i < n; ++i)
        picked << words.at((i * 7 + n) % words.size());
    return picked.join(QLatin1Char(' '));
}

} // namespace

class TestParagraphMeasuring : public QObject {
    Q_OBJECT

private slots:
    void boxesOfTheFixturesMeasureAsTheirWholeText()
    {
        const QStringList areas = {QStringLiteral("documents"), QStringLiteral("tolerated"),
                                   QStringLiteral("damaged"), QStringLiteral("rewritten")};
        ScriptedPlatform platform; // damaged files raise messages
        platform.installAsCurrent();
        int checked = 0;
        for (const QString& area : areas) {
            const QDir dir(test::dataPath(area));
            for (const QString& file : dir.entryList({QStringLiteral("*.quoh")}, QDir::Files)) {
                AnalysisDocument doc;
                ReadFile(doc, dir.filePath(file));
                doc.RenumberAll();
                for (const Measured& box : boxTextsOf(doc)) {
                    for (double width : {40.0, 88.0, 138.0, 300.0, 0.0}) {
                        const double measured = TextMetrics::textHeight(box.text, box.font, width);
                        QCOMPARE(measured, wholeTextHeight(box.text, box.font, width));
                        ++checked;
                    }
                }
            }
        }
        QVERIFY(checked > 100);
    }

    void generatedTextsMeasureAsTheirWholeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("long wrapping title") << QStringLiteral("H12: ") + sentence(40);
        QTest::newRow("title and paragraphs")
            << QStringLiteral("H3: ") + sentence(9) + '\n' + sentence(25) + '\n' + sentence(3);
        QTest::newRow("empty lines") << QStringLiteral("\n\nH1: a\n\n\n") + sentence(14) + '\n';
        QTest::newRow("only line ends") << QStringLiteral("\n\n\n");
        QTest::newRow("carriage returns")
            << QStringLiteral("H7: ") + sentence(12) + "\r\n" + sentence(30) + '\r' + sentence(5);
        QTest::newRow("unbroken run") << QStringLiteral("H9: x\n") + QString(700, QLatin1Char('w'))
                                             + '\n' + sentence(6);
        QTest::newRow("right to left")
            << QStringLiteral("H2: ") + sentence(4) + '\n'
                   + QString::fromUtf8("\u05D4\u05DE\u05E9\u05D0\u05D1\u05D4 \u05E0\u05E2\u05E6\u05E8\u05D4 ").repeated(8);
        QString many;
        for (int i = 1; i <= 60; ++i)
            many += sentence(i % 17 + 1) + (i % 5 ? QStringLiteral("\n") : QStringLiteral("\n\n"));
        QTest::newRow("many paragraphs") << many;
        QTest::newRow("longer than laid out in parts") << many.repeated(6);
    }

    void generatedTextsMeasureAsTheirWholeText()
    {
        QFETCH(QString, text);
        for (const bool bold : {true, false}) {
            for (const int size : {9, 12, 17}) {
                const QFont font = TextMetrics::documentFont(QStringLiteral("Sans"), size, bold);
                for (double width : {1.0, 37.5, 88.0, 150.0, 420.0}) {
                    const double measured = TextMetrics::textHeight(text, font, width);
                    QCOMPARE(measured, wholeTextHeight(text, font, width));
                }
            }
        }
    }

    // A paragraph already measured inside one text gives the same count
    // inside another, and a changed first line changes only its own count.
    void changedIdentifierChangesOnlyItsParagraph()
    {
        const QFont font = TextMetrics::documentFont(QStringLiteral("Sans"), 12, true);
        const QString rest = QLatin1Char('\n') + sentence(30) + '\n' + sentence(11);
        for (int n = 8; n <= 12; ++n) {
            const QString text = QStringLiteral("H%1: ").arg(n) + sentence(6) + rest;
            QCOMPARE(TextMetrics::textHeight(text, font, 120), wholeTextHeight(text, font, 120));
        }
    }

    // Counts kept for a text's lines after its first are shared with texts
    // that are exactly those lines, or that hold them after another first
    // line, measured in any order.
    void sharedLinesMeasureAlikeInAnyOrder_data()
    {
        QTest::addColumn<QStringList>("texts"); // measured in this order
        const QString tail = sentence(20) + '\n' + '\n' + sentence(5);
        const QString first = QStringLiteral("H9: ") + sentence(7);
        QTest::newRow("whole text, then its tail") << QStringList{first + '\n' + tail, tail};
        QTest::newRow("tail, then a text ending in it") << QStringList{tail, first + '\n' + tail};
        QTest::newRow("digit count grows")
            << QStringList{QStringLiteral("H9: ") + tail, QStringLiteral("H10: ") + tail,
                           QStringLiteral("H99: ") + tail, QStringLiteral("H100: ") + tail};
        QTest::newRow("empty first line, then the same tail")
            << QStringList{QStringLiteral("\n") + tail, first + '\n' + tail, QStringLiteral("\n\n") + tail};
        QTest::newRow("tail of one empty line") << QStringList{first + '\n', first + QStringLiteral("\n\n"), first};
    }

    void sharedLinesMeasureAlikeInAnyOrder()
    {
        QFETCH(QStringList, texts);
        const QFont font = TextMetrics::documentFont(QStringLiteral("Sans"), 11, true);
        for (double width : {30.0, 95.0, 240.0}) {
            for (const QString& text : texts)
                QCOMPARE(TextMetrics::textHeight(text, font, width), wholeTextHeight(text, font, width));
        }
    }
};

QTEST_MAIN(TestParagraphMeasuring)
#include "tst_paragraphmeasuring.moc"
