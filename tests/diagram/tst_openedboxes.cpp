// Boxes follow the text they show when it changes without an edit of their
// own: a document opened from a file whose stored heights are too small for
// the text the boxes show with the document's display flags, and boxes whose
// identifiers change at renumbering. Bars and widths keep their sizes.
#include "ElementTrees.h"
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
        RenumberAndFitHeights(window->document());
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
        RenumberAndFitHeights(window->document());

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
        RenumberAndFitHeights(window->document());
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

    // A whole analysis renumbered after an event goes in first: every
    // identifier moves on by one, and the count of events crosses a digit
    // when it reaches 10 or 100. Afterwards each box that shows its
    // identifier (events with their extra columns, causes at every depth,
    // both deviation boxes, text boxes) has the height a full fitting gives
    // it, every other box keeps its stored height, and every element has the
    // identifier a fresh renumbering gives, each change reported once with
    // the identifier it had.
    void renumberingFitsExactlyTheBoxesThatShowIdentifiers_data()
    {
        QTest::addColumn<int>("events");
        QTest::addColumn<QString>("shown"); // kinds showing their identifier: E, C, D, T
        QTest::newRow("9 become 10, all shown") << 9 << "ECDT";
        QTest::newRow("99 become 100, all shown") << 99 << "ECDT";
        QTest::newRow("99 become 100, none shown") << 99 << "";
        QTest::newRow("events only") << 12 << "E";
        QTest::newRow("causes only") << 12 << "C";
        QTest::newRow("deviations only") << 12 << "D";
        QTest::newRow("text boxes only") << 12 << "T";
        QTest::newRow("3 become 4, all shown") << 3 << "ECDT";
    }

    void renumberingFitsExactlyTheBoxesThatShowIdentifiers()
    {
        QFETCH(int, events);
        QFETCH(QString, shown);
        constexpr int kUnfitted = 333;
        AnalysisDocument doc;
        const auto makeEvent = [&doc](int n) {
            auto event = std::make_unique<Handelse>(QStringLiteral("Pump %1 tripped").arg(n));
            event->beskrivning = QStringLiteral("Seen by the night shift on round %1.").arg(n);
            event->DefineKolumner(doc.HKolumnNamn);
            for (int c = 3; c < doc.HKolumnNamn.size(); ++c)
                event->Kolumner.setValue(doc.HKolumnNamn.at(c), QStringLiteral("Value %1.%2").arg(n).arg(c));
            auto cause = std::make_unique<Orsak>(QStringLiteral("Seal worn"), event.get());
            auto sub = std::make_unique<Orsak>(QStringLiteral("Wrong grade of seal fitted"), cause.get());
            sub->AddOrsak(std::make_unique<Orsak>(QStringLiteral("Stores mixed up two part numbers"), sub.get()));
            cause->AddOrsak(std::move(sub));
            event->AddOrsak(std::move(cause));
            event->AddOrsak(std::make_unique<Orsak>(QStringLiteral("No vibration alarm"), event.get()));
            auto deviation = std::make_unique<Avvikelse>(QString(), event.get());
            deviation->verkligtUtfall = QStringLiteral("Flow stopped");
            deviation->forvantatUtfall = QStringLiteral("Standby pump starts");
            event->SetAvvikelse(std::move(deviation));
            event->SetBarriar(std::make_unique<Barriar>(QStringLiteral("Alarm"), event.get()));
            event->AddFritext(std::make_unique<Fritext>(QStringLiteral("Log %1").arg(n), event.get()));
            return event;
        };
        for (int i = 0; i < events; ++i)
            doc.AddHandelse(makeEvent(i), -1);
        for (int c = 0; c < doc.HKolumnRitas.size(); ++c)
            doc.HKolumnRitas[c] = c != 0 || shown.contains(QLatin1Char('E'));
        doc.OKolumnRitas[0] = shown.contains(QLatin1Char('C'));
        doc.AKolumnRitas[0] = shown.contains(QLatin1Char('D'));
        doc.TKolumnRitas[0] = shown.contains(QLatin1Char('T'));
        doc.RenumberAll();
        doc.AddHandelse(makeEvent(events), 0);
        SetAllRitaPara(doc);
        FitHeightsToText(doc);

        // Stored heights no measuring gives, and the identifiers as they were.
        QHash<QUORObjekt*, QString> before;
        const auto visit = [&doc](const std::function<void(QUORObjekt&)>& each) {
            test::forEachElement(doc, each);
        };
        visit([&](QUORObjekt& e) {
            before.insert(&e, e.IDNRStr);
            if (e.kind() == ElementKind::Barrier)
                return;
            e.h = kUnfitted;
            if (e.kind() == ElementKind::Deviation)
                static_cast<Avvikelse&>(e).h2 = kUnfitted;
        });

        RenumberAndFitHeights(doc);

        QHash<QUORObjekt*, QPair<int, int>> renumbered;
        visit([&](QUORObjekt& e) {
            const auto* deviation = e.kind() == ElementKind::Deviation ? static_cast<Avvikelse*>(&e) : nullptr;
            renumbered.insert(&e, {e.h, deviation ? deviation->h2 : 0});
        });
        QHash<QUORObjekt*, QString> reported;
        doc.RenumberAll([&](QUORObjekt& e, const QString& old) { reported.insert(&e, old); });
        QVERIFY2(reported.isEmpty(), "a second renumbering changes nothing");
        QCOMPARE(doc.Handelserna.back()->IDNRStr, QStringLiteral("H%1").arg(events + 1));
        QCOMPARE(doc.Handelserna.back()->Orsaker.front()->Orsaker.front()->Orsaker.front()->IDNRStr,
                 QStringLiteral("H%1-O1.1.1").arg(events + 1));

        FitHeightsToText(doc); // every box measured with its width held
        int fitted = 0;
        visit([&](QUORObjekt& e) {
            const QString id = e.IDNRStr;
            QVERIFY2(id != before.value(&e), qPrintable(id)); // every identifier moved on
            if (e.kind() == ElementKind::Barrier)
                return;
            const auto* deviation = e.kind() == ElementKind::Deviation ? static_cast<Avvikelse*>(&e) : nullptr;
            const QPair<int, int> size = renumbered.value(&e);
            if (!e.GetRitas(0)) {
                QVERIFY2(size.first == kUnfitted && (!deviation || size.second == kUnfitted), qPrintable(id));
                return;
            }
            ++fitted;
            QVERIFY2(size.first == e.h,
                     qPrintable(QStringLiteral("%1: %2, fully fitted %3").arg(id).arg(size.first).arg(e.h)));
            if (deviation)
                QCOMPARE(size.second, deviation->h2);
        });
        QCOMPARE(fitted > 0, !shown.isEmpty());
    }

    // Renumbering reports exactly the elements whose identifier changed,
    // each once with the identifier it had.
    void renumberingReportsChangedIdentifiers_data()
    {
        QTest::addColumn<int>("insertAt"); // -1: no insert
        QTest::addColumn<int>("changedEvents");
        QTest::newRow("nothing changed") << -1 << 0;
        QTest::newRow("new first event") << 0 << 4;
        QTest::newRow("new event in the middle") << 2 << 2;
        QTest::newRow("new last event") << 3 << 1;
    }

    void renumberingReportsChangedIdentifiers()
    {
        QFETCH(int, insertAt);
        QFETCH(int, changedEvents);
        AnalysisDocument doc;
        const auto makeEvent = [] {
            auto event = std::make_unique<Handelse>(QStringLiteral("Step"));
            auto cause = std::make_unique<Orsak>(QStringLiteral("Cause"), event.get());
            cause->AddOrsak(std::make_unique<Orsak>(QStringLiteral("Sub-cause"), cause.get()));
            event->AddOrsak(std::move(cause));
            event->SetAvvikelse(std::make_unique<Avvikelse>(QString(), event.get()));
            event->SetBarriar(std::make_unique<Barriar>(QStringLiteral("Bar"), event.get()));
            event->AddFritext(std::make_unique<Fritext>(QStringLiteral("Note"), event.get()));
            return event;
        };
        for (int i = 0; i < 3; ++i)
            doc.AddHandelse(makeEvent(), -1);
        doc.RenumberAll();
        if (insertAt >= 0)
            doc.AddHandelse(makeEvent(), insertAt);
        QStringList reports;
        doc.RenumberAll([&](QUORObjekt& e, const QString& old) { reports << old + QStringLiteral(" > ") + e.IDNRStr; });
        // Six elements an event; the new one had no identifiers at all.
        QCOMPARE(reports.size(), changedEvents * 6);
        QStringList expected;
        for (int n = 3; n > 3 - changedEvents + (insertAt >= 0 ? 1 : 0); --n) {
            const QString from = QStringLiteral("H%1").arg(n);
            const QString to = QStringLiteral("H%1").arg(n + 1);
            for (const char* tail : {"", "-A", "-B", "-O1", "-O1.1", "-T1"})
                expected << from + QLatin1String(tail) + QStringLiteral(" > ") + to + QLatin1String(tail);
        }
        for (const QString& line : expected)
            QVERIFY2(reports.contains(line), qPrintable(line));
        QCOMPARE(reports.filter(QStringLiteral(" > H%1").arg(insertAt + 1)).size(), insertAt >= 0 ? 6 : 0);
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
