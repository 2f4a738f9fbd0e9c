// Boxes follow the text they show when it changes without an edit of their
// own: a document opened from a file whose stored heights are too small for
// the text the boxes show with the document's display flags, and boxes whose
// identifiers change at renumbering. Bars and widths keep their sizes.
#include "ModelBuilders.h"
#include "TestSupport.h"
#include "TextInk.h"

#include "diagram/DisplaySettings.h"
#include "diagram/Sizing.h"
#include "document/AnalysisDocument.h"
#include "model/Avvikelse.h"
#include "model/BoxText.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "ScriptedPlatform.h"
#include "storage/DocumentFiles.h"
#include "window/HandelseFonster.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>

using namespace orlev;

namespace {

constexpr quint32 kRed = 0x00FF0000;

void paintForInk(quint32& back, quint32& frame, quint32& text)
{
    back = 0x00FFFFFF;
    frame = kRed;
    text = 0x01000000;
}

// A box to check: its document rectangle and how to draw its element alone.
struct Box {
    QString name;
    QRect rect;
    std::function<void(QPainter&, double)> draw;
};

QList<Box> textBoxesOf(AnalysisDocument& doc)
{
    QList<Box> boxes;
    const DrawOptions nothingAttached{false, false, false, false};
    std::function<void(Orsak&)> addCause = [&](Orsak& cause) {
        paintForInk(cause.backColor, cause.frameColor, cause.textColor);
        boxes.append({cause.IDNRStr, QRect(cause.Xpos, cause.Ypos, cause.w, cause.h),
                      [&cause](QPainter& g, double s) { cause.RitaMig(g, 0, 0, s, DrawOptions{}); }});
        for (const auto& sub : cause.Orsaker)
            addCause(*sub);
    };
    for (const auto& owned : doc.Handelserna) {
        Handelse& event = *owned;
        paintForInk(event.backColor, event.frameColor, event.textColor);
        boxes.append({event.IDNRStr, QRect(event.Xpos, event.Ypos, event.w, event.h),
                      [&event, nothingAttached](QPainter& g, double s) {
                          event.RitaMig(g, 0, 0, s, nothingAttached);
                      }});
        for (const auto& cause : event.Orsaker)
            addCause(*cause);
        if (Avvikelse* deviation = event.Avvikelsen.get()) {
            paintForInk(deviation->backColor, deviation->frameColor, deviation->textColor);
            paintForInk(deviation->boxAppearance(2).backColor, deviation->boxAppearance(2).frameColor, deviation->boxAppearance(2).textColor);
            auto draw = [deviation](QPainter& g, double s) { deviation->RitaMig(g, 0, 0, s, DrawOptions{}); };
            if (deviation->RitaForstaRutan())
                boxes.append({deviation->IDNRStr + " box 1",
                              QRect(deviation->Xpos, deviation->Ypos, deviation->w, deviation->h), draw});
            if (deviation->RitaAndraRutan())
                boxes.append({deviation->IDNRStr + " box 2",
                              QRect(deviation->Xpos2, deviation->Ypos2, deviation->w2, deviation->h2),
                              draw});
        }
        for (const auto& text : event.Fritexter) {
            Fritext* note = text.get();
            note->textColor = 0x01000000;
            boxes.append({note->IDNRStr,
                          QRect(note->GetDocumentX(), note->GetDocumentY(), note->w, note->h),
                          [note](QPainter& g, double s) { note->RitaMig(g, 0, 0, s, DrawOptions{}); }});
        }
    }
    return boxes;
}

// Every box's identifier and size (a deviation's second box too), in
// document order.
QStringList boxSizesOf(const AnalysisDocument& doc)
{
    QStringList sizes;
    const auto add = [&sizes](const QUORObjekt& e) {
        sizes << QStringLiteral("%1 %2x%3").arg(e.IDNRStr).arg(e.w).arg(e.h);
    };
    std::function<void(const Orsak&)> addCause = [&](const Orsak& cause) {
        add(cause);
        for (const auto& sub : cause.Orsaker)
            addCause(*sub);
    };
    for (const auto& event : doc.Handelserna) {
        add(*event);
        for (const auto& cause : event->Orsaker)
            addCause(*cause);
        if (const Barriar* barrier = event->Barriaren.get())
            add(*barrier);
        if (const Avvikelse* deviation = event->Avvikelsen.get()) {
            add(*deviation);
            sizes << QStringLiteral("second box %1x%2").arg(deviation->w2).arg(deviation->h2);
        }
        for (const auto& text : event->Fritexter)
            add(*text);
    }
    return sizes;
}

} // namespace

class OpenedBoxesTest : public QObject {
    Q_OBJECT

    ScriptedPlatform* platform = nullptr;
    HandelseFonster* window = nullptr;

private slots:
    void init()
    {
        platform = new ScriptedPlatform;
        platform->installAsCurrent();
        window = new HandelseFonster;
    }

    void cleanup()
    {
        delete window;
        delete platform;
    }

    // The file stores heights of 30 for causes that show two lines with the
    // document's flags (identifier line, then the factor), an event height
    // too small for its columns and text-box heights from other fonts.
    void openedBoxesHoldTheirText_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("zoom 0.8") << 0.8;
        QTest::newRow("zoom 1.25") << 1.25;
        QTest::newRow("zoom 2.5") << 2.5;
    }

    void openedBoxesHoldTheirText()
    {
        QFETCH(double, scale);
        window->ReadFile(test::dataPath("documents/complete.quoh"));
        AnalysisDocument& doc = window->document();
        const QList<Box> boxes = textBoxesOf(doc);
        QVERIFY(boxes.size() >= 12);
        for (const Box& box : boxes) {
            const QRect device(20, 20, qRound(box.rect.width() * scale),
                               qRound(box.rect.height() * scale));
            QImage image(device.width() + 40, device.height() + qRound(120 * scale), QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                painter.setPen(QPen(QColor(QRgb(kRed)), 1));
                // The box's own corner lands at (20, 20).
                painter.translate(20 - qRound(box.rect.x() * scale), 20 - qRound(box.rect.y() * scale));
                box.draw(painter, scale);
            }
            const int bottom = test::inkIn(image, QRect(device.x() + 1, device.y(), device.width() - 2,
                                                        image.height() - device.y()))
                                   .bottom;
            if (bottom < 0)
                continue; // an empty box text
            QVERIFY2(bottom < device.y() + device.height(),
                     qPrintable(QStringLiteral("%1: text ends at row %2, box bottom %3")
                                    .arg(box.name)
                                    .arg(bottom)
                                    .arg(device.y() + device.height())));
        }
    }

    // A cause sized before it had a number (as a new element is) and an
    // event, both of whose numbers grow a digit: renumbering fits both to the lines
    // they now show. A box whose identifier stays keeps its height.
    void renumberedBoxesFollowTheirText()
    {
        AnalysisDocument& doc = window->document();
        Handelse* tenth = nullptr;
        for (int i = 0; i < 10; ++i) {
            auto event = std::make_unique<Handelse>(QStringLiteral("Valve closed"));
            // "E1: Valve closed" just fits one line; "E10: Valve closed" does not.
            event->w = 1 + QUORObjekt::kTextMargin
                       + static_cast<int>(measureTextWidth(QStringLiteral("E1: Valve closed"), event->rutFont,
                                                           event->fontSize, true));
            tenth = event.get();
            doc.AddHandelse(std::move(event), i == 9 ? 0 : -1); // the last one comes first
        }
        window->RenumberAll();
        Handelse& first = *doc.Handelserna[0];
        Handelse& second = *doc.Handelserna[1];
        QCOMPARE(&first, tenth);
        second.h = 99; // its number changes below
        const int oneLine = tenth->h;

        // ": Seal worn out" fits the cause's 88; "E10-C1: Seal worn out" wraps.
        auto cause = std::make_unique<Orsak>(QStringLiteral("Seal worn out"), &first);
        Orsak& c = *cause;
        for (int i = 0; i < 5; ++i)
            c.SetRitas(i, i == 0 || i == 1);
        first.AddOrsak(std::move(cause));
        c.JusteraMinStorlek(); // before it has its number
        const int unnumbered = c.h;

        // The first event moves to the end: the others' numbers all change.
        doc.Handelserna.push_back(std::move(doc.Handelserna.front()));
        doc.Handelserna.erase(doc.Handelserna.begin());
        window->RenumberAll();

        QCOMPARE(c.IDNRStr, QStringLiteral("H10-O1"));
        QVERIFY(c.h > unnumbered);
        const int fitted = c.h;
        c.JusteraMinStorlek();
        QCOMPARE(fitted, c.h);
        QCOMPARE(tenth->IDNRStr, QStringLiteral("H10"));
        QVERIFY(tenth->h > oneLine);
        QCOMPARE(second.IDNRStr, QStringLiteral("H1")); // changed: fitted again
        QVERIFY(second.h < 99);
        doc.Handelserna[1]->h = 77; // H2 keeps H2 at the next renumbering
        window->RenumberAll();
        QCOMPARE(doc.Handelserna[1]->h, 77);
    }

    // Renumbering measures a box again only when the text it shows changed:
    // a box that shows its identifier follows it, one that hides it keeps
    // the size it has (here a height no measuring gives), whatever its kind.
    void renumberingMeasuresOnlyChangedText_data()
    {
        QTest::addColumn<ElementKind>("kind");
        QTest::addColumn<bool>("identifierShown");
        const std::pair<const char*, ElementKind> kinds[] = {
            {"event", ElementKind::Event}, {"cause", ElementKind::Cause},
            {"deviation", ElementKind::Deviation}, {"text box", ElementKind::TextBox}};
        for (const auto& [name, kind] : kinds) {
            QTest::addRow("%s, identifier shown", name) << kind << true;
            QTest::addRow("%s, identifier hidden", name) << kind << false;
        }
    }

    void renumberingMeasuresOnlyChangedText()
    {
        QFETCH(ElementKind, kind);
        QFETCH(bool, identifierShown);
        AnalysisDocument doc;
        for (int i = 0; i < 2; ++i) {
            auto event = std::make_unique<Handelse>(QStringLiteral("Pump tripped"));
            auto cause = std::make_unique<Orsak>(QStringLiteral("Seal worn"), event.get());
            event->AddOrsak(std::move(cause));
            event->SetAvvikelse(std::make_unique<Avvikelse>(QString(), event.get()));
            event->AddFritext(std::make_unique<Fritext>(QStringLiteral("Seen by the night shift"), event.get()));
            doc.AddHandelse(std::move(event), -1);
        }
        doc.RenumberAll();
        Handelse& moved = *doc.Handelserna.front();
        QUORObjekt* box = &moved;
        if (kind == ElementKind::Cause)
            box = moved.Orsaker.front().get();
        else if (kind == ElementKind::Deviation)
            box = moved.Avvikelsen.get();
        else if (kind == ElementKind::TextBox)
            box = moved.Fritexter.front().get();
        box->SetRitas(0, identifierShown);
        box->h = 333;
        auto* deviation = kind == ElementKind::Deviation ? static_cast<Avvikelse*>(box) : nullptr;
        if (deviation)
            deviation->h2 = 333;
        const QString identifier = box->IDNRStr;

        // H1 becomes H2: every identifier of its boxes changes.
        std::swap(doc.Handelserna[0], doc.Handelserna[1]);
        RenumberAndFitHeights(doc);

        QVERIFY(box->IDNRStr != identifier);
        if (!identifierShown) {
            QCOMPARE(box->h, 333);
            if (deviation)
                QCOMPARE(deviation->h2, 333);
            return;
        }
        QVERIFY(box->h != 333);
        if (deviation)
            QVERIFY(deviation->h2 != 333);
        const int fitted = box->h;
        FitHeightsToText(doc); // measured as a full fitting measures
        QCOMPARE(box->h, fitted);
    }

    // Opening in a window gives every box the size a full fitting gives the
    // document read alone: the display flags, then every box's height fitted
    // to its text after renumbering. Widths and bars keep what was stored.
    void openedSizesEqualAFullFitting_data()
    {
        QTest::addColumn<QString>("file");
        for (const char* file : {"documents/complete.quoh", "documents/no-events.quoh",
                                 "tolerated/columns.quoh", "tolerated/extreme-values.quoh",
                                 "tolerated/flags-beyond-names.quoh", "tolerated/orphan-cause.quoh",
                                 "tolerated/second-barrier.quoh", "tolerated/statiskstorlek.quoh",
                                 "damaged/cut-in-cause.quoh", "damaged/several-faults.quoh"})
            QTest::newRow(file) << QString::fromLatin1(file);
    }

    void openedSizesEqualAFullFitting()
    {
        QFETCH(QString, file);
        const QString path = test::dataPath(file);
        window->ReadFile(path);
        AnalysisDocument expected;
        ReadFile(expected, path);
        SetAllRitaPara(expected);
        FitHeightsToText(expected);
        QCOMPARE(boxSizesOf(window->document()), boxSizesOf(expected));
    }

    // Only heights follow the text; widths, fixed-width flags and bars keep
    // what was stored.
    void fittingKeepsWidthsAndBars()
    {
        AnalysisDocument doc;
        auto event = std::make_unique<Handelse>(QStringLiteral("A title long enough to wrap twice or more"));
        Handelse& e = *event;
        doc.AddHandelse(std::move(event), -1);
        doc.RenumberAll();
        e.w = 200; // wider than its fixed width
        e.h = 10;
        auto cause = std::make_unique<Orsak>(QStringLiteral("Cause"), &e);
        cause->w = 170;
        cause->h = 5;
        Orsak& c = *cause;
        e.AddOrsak(std::move(cause));
        auto sub = std::make_unique<Orsak>(QStringLiteral("Sub-cause"), &c);
        sub->w = 90;
        sub->h = 5;
        Orsak& s = *sub;
        c.AddOrsak(std::move(sub));
        e.SetBarriar(std::make_unique<Barriar>(QStringLiteral("Bar"), &e));
        e.Barriaren->w = 20;
        e.Barriaren->h = 70;
        auto manual = std::make_unique<Orsak>(QStringLiteral("Manual"), &e);
        manual->autoHojd = false;
        manual->h = 90;
        Orsak& m = *manual;
        e.AddOrsak(std::move(manual));

        FitHeightsToText(doc);

        QCOMPARE(e.w, 200);
        QVERIFY(e.fastVidd);
        QCOMPARE(c.w, 170);
        QCOMPARE(s.w, 90);
        QVERIFY(e.h > 10 && c.h > 5 && s.h > 5);
        QCOMPARE(e.Barriaren->w, 20);
        QCOMPARE(e.Barriaren->h, 70);
        QCOMPARE(m.h, 90);
    }
};

QTEST_MAIN(OpenedBoxesTest)
#include "tst_openedboxes.moc"
