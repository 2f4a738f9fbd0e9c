// A box sized to its text by the model holds the text the drawing puts in
// it: every kind, separators and empty lines included, at several zooms.
// The drawn text is found by its pixels; frames are drawn in another colour.
#include "ModelBuilders.h"
#include "TestSupport.h"
#include "TextInk.h"
#include "diagram/DisplaySettings.h"
#include "document/AnalysisDocument.h"
#include "model/BoxText.h"
#include "ScriptedPlatform.h"
#include "storage/DocumentXml.h"

#include <QDir>

#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>

using namespace orlev;
using namespace orlev::test;

namespace {

constexpr quint32 kFrame = 0x00FF0000; // red: not mistaken for text
constexpr int kCanvas = 700;

// The text keeps at least this far (document units) from a box's bottom
// edge: half the margin sizing leaves under the last line.
constexpr double kClearance = 3;

void colourBox(QUORObjekt& e)
{
    e.frameColor = kFrame;
    e.backColor = 0x00FFFFFF;
    e.textColor = 0x01000000;
}

// A box whose text is checked: its document rectangle and box text.
struct Checked {
    QRect documentBox;
    QString what;
};

// One case: builds an event (numbered H1) with what it shows, sizes the
// elements, places them far apart and tells which boxes to check.
using Build = std::function<QList<Checked>(Handelse&)>;

QList<Checked> causeWithIdentifierAndFactor(Handelse& event)
{
    // The identifier line with an empty title, then the factor line.
    Orsak& cause = addCause(event, QString());
    Orsak& sub = addCause(cause, QString());
    event.SetIDNR(1);
    for (int i = 0; i < 5; ++i)
        sub.SetRitas(i, i == 0 || i == 2 || i == 3);
    sub.faktor = QStringLiteral("Organisation");
    colourBox(sub);
    sub.JusteraMinStorlek();
    sub.FlyttaMig(300, 300, false);
    return {{QRect(sub.Xpos, sub.Ypos, sub.w, sub.h), sub.GetRutText()}};
}

QList<Checked> causeWithSeparatorInTitleAndWrappedDescription(Handelse& event)
{
    Orsak& cause = addCause(event, QStringLiteral("Seal Chr(29)worn"));
    event.SetIDNR(1);
    for (int i = 0; i < 5; ++i)
        cause.SetRitas(i, true);
    cause.beskrivning = QStringLiteral("An old part that nobody replaced during the last service");
    cause.faktor = QStringLiteral("Equipment");
    colourBox(cause);
    cause.JusteraMinStorlek();
    cause.FlyttaMig(300, 300, false);
    return {{QRect(cause.Xpos, cause.Ypos, cause.w, cause.h), cause.GetRutText()}};
}

QList<Checked> eventWithColumnsAndEmptyLines(Handelse& event)
{
    event.namn = QStringLiteral("Pump stopped at night");
    event.beskrivning = QStringLiteral("The pump and the valve stopped");
    event.Kolumner.setValue(QStringLiteral("What"), QStringLiteral("Valve closed"));
    event.Kolumner.setValue(QStringLiteral("Who"), QString());
    event.Kolumner.setValue(QStringLiteral("When"), QStringLiteral("02:10"));
    event.Kolumner.setValue(QStringLiteral("Where"), QStringLiteral("Hall B"));
    event.Kolumner.setValue(QStringLiteral("Ref"), QStringLiteral("R-1"));
    event.Kolumner.setValue(QStringLiteral("Extra"), QStringLiteral("last column"));
    event.SetIDNR(1);
    for (int i = 0; i < 9; ++i)
        event.SetRitas(i, true);
    colourBox(event);
    event.JusteraMinStorlek();
    event.FlyttaMig(40, 40, false);
    return {{QRect(event.Xpos, event.Ypos, event.w, event.h), event.GetRutText()}};
}

QList<Checked> deviationWithEmptyOutcomeLines(Handelse& event)
{
    Avvikelse& deviation = addDeviation(event);
    event.SetIDNR(1);
    for (int i = 0; i < 7; ++i)
        deviation.SetRitas(i, true);
    deviation.beskrivning = QStringLiteral("What really happened");
    deviation.beskrivning2 = QStringLiteral("What the procedure says");
    colourBox(deviation);
    deviation.boxAppearance(2).frameColor = kFrame;
    deviation.JusteraMinStorlek();
    deviation.FlyttaMig(360, 300, false);
    deviation.andraRutanMarkerad = true;
    deviation.FlyttaMig(200, 300, false);
    deviation.andraRutanMarkerad = false;
    return {{QRect(deviation.Xpos, deviation.Ypos, deviation.w, deviation.h), deviation.GetRutText()},
            {QRect(deviation.Xpos2, deviation.Ypos2, deviation.w2, deviation.h2),
             deviation.GetRutText2()}};
}

QList<Checked> textBoxOverTwoLines(Handelse& event)
{
    Fritext& text = addTextBox(event, QStringLiteral("Second note\nwith two lines"));
    event.SetIDNR(1);
    for (int i = 0; i < 5; ++i)
        text.SetRitas(i, i == 2);
    colourBox(text);
    text.JusteraMinStorlek();
    text.FlyttaMig(300, 300, false);
    return {{QRect(text.GetDocumentX(), text.GetDocumentY(), text.w, text.h), text.GetRutText()}};
}

} // namespace

Q_DECLARE_METATYPE(Build)

class TestBoxTextFit : public QObject {
    Q_OBJECT
private slots:
    void sizedBoxHoldsDrawnText_data();
    void sizedBoxHoldsDrawnText();
    void sampleDocumentsStoreHeightsThatHoldTheirTexts();
    void sizingAgainFollowsWhatChanged_data();
    void sizingAgainFollowsWhatChanged();
};

void TestBoxTextFit::sizedBoxHoldsDrawnText_data()
{
    QTest::addColumn<Build>("build");
    QTest::addColumn<double>("scale");
    const QList<QPair<const char*, Build>> cases = {
        {"cause: identifier, empty title, factor", causeWithIdentifierAndFactor},
        {"cause: separator in title, wrapped description",
         causeWithSeparatorInTitleAndWrappedDescription},
        {"event: columns with empty lines", eventWithColumnsAndEmptyLines},
        {"deviation: both boxes, empty outcomes", deviationWithEmptyOutcomeLines},
        {"text box: two lines", textBoxOverTwoLines},
    };
    for (const auto& c : cases) {
        for (double scale : {1.0, 0.5, 0.75, 1.5}) {
            QTest::addRow("%s at %g", c.first, scale) << c.second << scale;
        }
    }
}

void TestBoxTextFit::sizedBoxHoldsDrawnText()
{
    QFETCH(Build, build);
    QFETCH(double, scale);
    Handelse event(QStringLiteral("E"), nullptr);
    event.Xpos = 40;
    event.Ypos = 40;
    const QList<Checked> boxes = build(event);

    QImage image(kCanvas, kCanvas, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(QPen(QColor(kFrame), 1));
        event.RitaMig(painter, 0, 0, scale, DrawOptions{});
    }
    for (const Checked& box : boxes) {
        const QRect device(qRound(box.documentBox.x() * scale), qRound(box.documentBox.y() * scale),
                           qRound(box.documentBox.width() * scale),
                           qRound(box.documentBox.height() * scale));
        // Look for the box's ink in and well below the box, so text drawn past
        // its bottom edge is found too.
        const QRect search(device.x() - 2, device.y(), device.width() + 4,
                           device.height() + qRound(60 * scale));
        const Ink ink = inkIn(image, search);
        QVERIFY2(ink.any(), qPrintable(box.what));
        const int lowestAllowed = device.y() + device.height() - qRound(kClearance * scale);
        QVERIFY2(ink.bottom < lowestAllowed,
                 qPrintable(QStringLiteral("text [%1] ends at %2, lowest allowed %3")
                                .arg(box.what)
                                .arg(ink.bottom)
                                .arg(lowestAllowed)));
        QVERIFY2(ink.right < device.x() + device.width(), qPrintable(box.what));
        QVERIFY2(ink.left >= device.x(), qPrintable(box.what));
    }
}

namespace {

// The height a box of width `width` needs for `boxText` in its bold box font.
int neededHeight(const QString& boxText, const QString& font, int size, int width)
{
    return measureTextHeight(boxTextToLines(boxText), font, size, true,
                             width - QUORObjekt::kTextMargin)
        + QUORObjekt::kTextMargin;
}

void collectShortBoxes(const Orsak& cause, QStringList& shortBoxes)
{
    if (cause.h < neededHeight(cause.GetRutText(), cause.rutFont, cause.fontSize, cause.w))
        shortBoxes.append(cause.IDNRStr);
    for (const auto& sub : cause.Orsaker)
        collectShortBoxes(*sub, shortBoxes);
}

} // namespace

// A document opens with the sizes it stores (opening sizes nothing), so a
// sample document whose stored heights are short of its texts under its own
// display flags shows text hanging out of its boxes.
void TestBoxTextFit::sampleDocumentsStoreHeightsThatHoldTheirTexts()
{
    ScriptedPlatform platform;
    platform.installAsCurrent();
    const QDir folder(test::dataPath(QStringLiteral("documents")));
    const QStringList files = folder.entryList({QStringLiteral("*.quoh")}, QDir::Files);
    QVERIFY(!files.isEmpty());
    for (const QString& file : files) {
        AnalysisDocument doc;
        DokFromXML(doc, QString::fromUtf8(test::fileBytes(folder.filePath(file))));
        doc.RenumberAll();
        SetAllRitaPara(doc);
        QStringList shortBoxes;
        for (const auto& event : doc.Handelserna) {
            if (event->h < neededHeight(event->GetRutText(), event->rutFont, event->fontSize, event->w))
                shortBoxes.append(event->IDNRStr);
            for (const auto& cause : event->Orsaker)
                collectShortBoxes(*cause, shortBoxes);
            if (const Avvikelse* a = event->Avvikelsen.get()) {
                if (a->h < neededHeight(a->GetRutText(), a->rutFont, a->fontSize, a->w))
                    shortBoxes.append(a->IDNRStr + QStringLiteral(" box 1"));
                if (a->RitaAndraRutan()
                    && a->h2 < neededHeight(a->GetRutText2(), a->boxAppearance(2).rutFont, a->boxAppearance(2).fontSize, a->w2))
                    shortBoxes.append(a->IDNRStr + QStringLiteral(" box 2"));
            }
        }
        QVERIFY2(shortBoxes.isEmpty(),
                 qPrintable(file + QStringLiteral(": ") + shortBoxes.join(QStringLiteral(", "))));
    }
}

namespace {

// An event with a cause (showing identifier, title, description and
// factor), a deviation and a text box.
struct Boxes {
    Handelse event{QStringLiteral("Event"), nullptr};
    Orsak& cause = addCause(event, QStringLiteral("Valve"));
    Avvikelse& deviation = addDeviation(event);
    Fritext& text = addTextBox(event, QStringLiteral("A note"));

    Boxes()
    {
        event.SetIDNR(1);
        for (int i = 0; i < 4; ++i)
            cause.SetRitas(i, true);
        text.SetRitas(2, true);
        cause.beskrivning = QStringLiteral("Left open after the test run");
        cause.faktor = QStringLiteral("Human");
        deviation.forvantatUtfall = QStringLiteral("Closed");
        deviation.verkligtUtfall = QStringLiteral("Open");
    }
    std::vector<QUORObjekt*> all() { return {&cause, &deviation, &text}; }
    void size()
    {
        for (QUORObjekt* box : all())
            box->JusteraMinStorlek();
    }
    // Every width and height, the second box's too.
    QList<int> sizes()
    {
        QList<int> sizes{deviation.w2, deviation.h2};
        for (const QUORObjekt* box : all())
            sizes << box->w << box->h;
        return sizes;
    }
};

using Change = std::function<void(Boxes&)>;

const QString kLong = QStringLiteral("a much longer text that wraps over several lines of the box");

} // namespace

Q_DECLARE_METATYPE(Change)

// A box keeps what it measured, so a pass that sizes every box measures
// only what changed: after any change that moves a height, sizing the box
// again gives what the same box sized only after the change gets.
void TestBoxTextFit::sizingAgainFollowsWhatChanged_data()
{
    QTest::addColumn<Change>("change");
    QTest::addRow("cause title") << Change([](Boxes& b) { b.cause.namn = kLong; });
    QTest::addRow("cause narrower")
        << Change([](Boxes& b) { b.cause.minMaxVidd = 40; });
    QTest::addRow("cause font size") << Change([](Boxes& b) { b.cause.fontSize = 24; });
    QTest::addRow("cause font family")
        << Change([](Boxes& b) { b.cause.rutFont = QStringLiteral("DejaVu Serif"); });
    QTest::addRow("cause description hidden")
        << Change([](Boxes& b) { b.cause.SetRitas(2, false); });
    QTest::addRow("cause identifier renumbered")
        << Change([](Boxes& b) { b.event.SetIDNR(123456789); });
    QTest::addRow("deviation expected outcome")
        << Change([](Boxes& b) { b.deviation.forvantatUtfall = kLong; });
    QTest::addRow("deviation second box font size") << Change([](Boxes& b) {
        b.deviation.boxAppearance(Avvikelse::kExpectedOutcomeBox).fontSize = 24;
    });
    QTest::addRow("deviation second box narrower")
        << Change([](Boxes& b) { b.deviation.minMaxVidd = 40; });
    QTest::addRow("text box text") << Change([](Boxes& b) { b.text.beskrivning = kLong; });
    QTest::addRow("text box narrower at a held width") << Change([](Boxes& b) {
        b.text.fastVidd = false;
        b.text.w = 40;
    });
}

void TestBoxTextFit::sizingAgainFollowsWhatChanged()
{
    QFETCH(Change, change);
    Boxes sized;
    sized.size();
    const QList<int> before = sized.sizes();
    change(sized);
    sized.size();
    Boxes fresh;
    change(fresh);
    fresh.size();
    QCOMPARE(sized.sizes(), fresh.sizes());
    QVERIFY2(sized.sizes() != before, "the change moves no size: the row shows nothing");
}

QTEST_MAIN(TestBoxTextFit)
#include "tst_boxtextfit.moc"
