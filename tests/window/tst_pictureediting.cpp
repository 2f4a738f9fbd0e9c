// Editing on the picture, driven by real mouse, key and wheel events on the
// document window's picture.
#include "TableSamples.h"
#include "storage/UndoHistory.h"
#include "CommandWindow.h"
#include "ElementTrees.h"
#include "editing/ElementClipboard.h"
#include "commands/CommandActions.h"
#include "diagram/PictureView.h"
#include "editing/PictureHost.h"
#include "strings/DynStrings.h"
#include "window/EventTable.h"
#include "editing/PictureGestures.h"
#include "document/AnalysisDocument.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"

#include <QScrollBar>
#include <QWheelEvent>
#include <QtMath>
#include <QtTest>

using namespace orlev;

namespace {

// A rectangle in document units, given as its top-left corner (x, y), width w and height h; the
// tests pass it by value to place, addEvent and addTextBox.
struct Box {
    int x, y, w, h;
};

} // namespace

// Drives the document window's picture with synthetic mouse, key and wheel events. Each slot
// builds its elements, calls show to fix zoom, scroll origin and undo baseline, then checks the
// selection, the geometry fields, the undo state count and the calls the window made on the test
// platform.
class PictureEditingTest : public test::WindowTestCase {
    Q_OBJECT

    DocumentSettings& settings() { return doc().DokumentParametrar; }
    // Every mouse, key and wheel event in these tests is sent to this widget, and its grab is what
    // the pixel checks read.
    QWidget* picture() { return window->huvudbilden(); }

    // Adds a new event titled `title` to the document, passing -1 as its index, and gives it the
    // geometry `box`. The tests read Handelserna in the order their events were added, as
    // eventTitles and reorder show.
    Handelse& addEvent(const QString& title, Box box)
    {
        auto event = std::make_unique<Handelse>(title);
        // The raw pointer is taken before the unique_ptr is moved into the document, so the event
        // can still be placed and returned once the document owns it.
        Handelse* raw = event.get();
        doc().AddHandelse(std::move(event), -1);
        // Placed only after AddHandelse, on the object the document now holds.
        place(*raw, box);
        return *raw;
    }

    // Writes `box` into the element's Xpos, Ypos, w and h, sets fastVidd and clears autoHojd.
    // Every element these tests place by hand goes through this, except the barriers, whose fields
    // are set directly.
    static void place(QUORObjekt& element, Box box)
    {
        // A single statement built with the comma operator; each assignment copies one field of
        // `box`.
        element.Xpos = box.x, element.Ypos = box.y, element.w = box.w, element.h = box.h;
        element.fastVidd = true;
        element.autoHojd = false;
    }

    // Adds a text box to `event` and gives it the geometry `own`, which is measured from the
    // event's corner. The reference stays valid only while Fritexter keeps that entry.
    Fritext& addTextBox(Handelse& event, const QString& title, Box own)
    {
        // AddFritext returns the index where the box was stored, and the box is read back from
        // Fritexter at that index.
        const int index = event.AddFritext(std::make_unique<Fritext>(title, &event));
        Fritext& box = *event.Fritexter.at(index);
        place(box, own);
        // namn is set to the title so that selectedTitle and selectedRowTitle can name the box the
        // same way they name the other elements.
        box.namn = title;
        return box;
    }

    // Shows the document as it stands: numbers, table, barrier labels, first
    // undo state, zoom and scroll origin; the picture is left as the
    // geometry says.
    void show(double zoom = 1.25, QPoint origin = {0, 0})
    {
        // The zoom is stored in the settings; pixelOf reads it back from there, so both sides use
        // the same value.
        settings().setReal(SettingKey::bildSkala, zoom);
        doc().RenumberAll();
        window->FyllTabellen();
        // The horizontal range starts below zero so that negative origins can be shown. hitOrder
        // uses {-200, 0}, which brings the text box's own place at x -150 onto the screen, and
        // topmostIsHit uses {-20, 0}.
        window->hScroll()->setRange(-1000, 5000);
        window->vScroll()->setRange(0, 5000);
        window->hScroll()->setValue(origin.x());
        window->vScroll()->setValue(origin.y());
        // The labels where the layout records them for the drawing.
        for (const auto& event : doc().Handelserna) {
            // Only events that carry a barrier have a label rect to update.
            if (event->HarBarriar())
                event->Barriaren->UpdateLabelRect();
        }
        window->repaintPicture();
        // The history is restarted and a single state is saved. Every test therefore starts at
        // undoStateCount() == 1, and one undoable edit brings it to 2.
        doc().history.restart();
        UndoSaveState(window->document());
        // Cleared so that isChanged() afterwards reflects only what the gesture under test did,
        // not the elements built before show.
        doc().setChanged(false);
    }

    // The picture pixel whose document point is (x, y) at the zoom and
    // scroll origin the window shows.
    QPoint pixelOf(int x, int y)
    {
        // The zoom is narrowed to float and the result is rounded up with qCeil. Example: the
        // document point (250, 110) at origin (-200, 0) and zoom 1.25 gives (450 * 1.25, 110 *
        // 1.25) = (562.5, 137.5), which becomes the pixel (563, 138).
        const double zoom = static_cast<float>(settings().bildSkala());
        return {qCeil((x - window->hScroll()->value()) * zoom),
                qCeil((y - window->vScroll()->value()) * zoom)};
    }

    // Presses at `from`, moves by `by` pixels and releases there. `keys` goes with the press and
    // the release only, because QTest::mouseMove takes no modifiers.
    void dragBy(QPoint from, QPoint by, Qt::KeyboardModifiers keys = {})
    {
        QTest::mousePress(picture(), Qt::LeftButton, keys, from);
        QTest::mouseMove(picture(), from + by);
        QTest::mouseRelease(picture(), Qt::LeftButton, keys, from + by);
    }

    // Returns the empty string when nothing is selected, which is what the data rows with "" as
    // the selection expect.
    QString selectedTitle() { return doc().valtElement() ? doc().valtElement()->namn : QString(); }
    // The title of the element in the table's selected row, or the empty string when no row is
    // selected (selectedRow() < 0). The tests compare it with selectedTitle to check that the
    // table follows the picture.
    QString selectedRowTitle()
    {
        const int row = table().selectedRow();
        return row < 0 ? QString() : window->eventTable().GetDetta(row)->namn;
    }

    // The event titles in document order. reorder and dragOnOverlapTakesTheTopElement compare this
    // list.
    QStringList eventTitles()
    {
        QStringList titles;
        for (const auto& event : doc().Handelserna)
            titles << event->namn;
        return titles;
    }

    // One event of each reach: E1 with a cause whose lower part lies under
    // E2's box (E2 is drawn after E1 and all it carries); E2 with a
    // deviation whose second box is drawn, a barrier and a text box.
    void buildCrafted()
    {
        Handelse& e1 = addEvent(QStringLiteral("E1"), {0, 0, 100, 40});
        // C1 spans y 85 to 115 and E2 spans y 100 to 140, so C1's lower 15 units lie under E2. In
        // hitOrder, (250, 110) therefore selects E2 while (250, 90) selects C1.
        place(*test::addTableCause(e1, QStringLiteral("C1")), {200, 85, 100, 30});
        Handelse& e2 = addEvent(QStringLiteral("E2"), {200, 100, 100, 40});
        // The deviation is created with an empty title and named "D" afterwards. "D" is the title
        // the hit rows expect.
        e2.SetAvvikelse(std::make_unique<Avvikelse>(QString(), &e2));
        Avvikelse& deviation = *e2.Avvikelsen;
        deviation.namn = QStringLiteral("D");
        deviation.SetRitas(0, true);
        place(deviation, {400, 0, 100, 30});
        // Box 2 lies below box 1 in the same column, at y 50 to 80 against box 1's y 0 to 30. The
        // rows at (450, 60) and (450, 10) tell the two boxes apart.
        deviation.Xpos2 = 400, deviation.Ypos2 = 50, deviation.w2 = 100, deviation.h2 = 30;
        e2.SetBarriar(std::make_unique<Barriar>(QStringLiteral("B"), &e2));
        Barriar& barrier = *e2.Barriaren;
        // The bar is set field by field rather than through place, so fastVidd and autoHojd keep
        // their defaults. Its 12 by 40 bar at x 600 is what the (605, 20) rows click.
        barrier.Xpos = 600, barrier.Ypos = 0, barrier.w = 12, barrier.h = 40;
        // The box's own place (-150, 100) is measured from E2's corner (200, 100), so it is drawn
        // at (50, 200) to (150, 230). This is why (60, 210) selects "T" and (-140, 110) selects
        // nothing.
        addTextBox(e2, QStringLiteral("T"), {-150, 100, 100, 30});
    }

    // Every element's place seen from the first event's corner (a text
    // box's from its own event's): the
    // margins may move the whole diagram, a layout moves elements apart.
    QList<QPoint> placesFromTheFirstEvent()
    {
        // The first event's corner, which every element except a text box is measured from.
        const QPoint corner(doc().Handelserna.at(0)->Xpos, doc().Handelserna.at(0)->Ypos);
        QList<QPoint> places;
        // The places are collected in forEachElement's order, so two lists taken from the same
        // document compare entry by entry.
        test::forEachElement(doc(), [&](QUORObjekt& e) {
            // A text box's place is already measured from its event.
            const bool relative = e.kind() == ElementKind::TextBox;
            places << QPoint(e.Xpos, e.Ypos) - (relative ? QPoint() : corner);
        });
        return places;
    }

    // E2's barrier: buildCrafted gives only the second event a barrier.
    Barriar& crafedBarrier() { return *doc().Handelserna.at(1)->Barriaren; }

    // Elements drawn over one another, placed by hand; each box has its own
    // fill and shows no text. E1 carries, as it is drawn: the cause C1 over
    // its sub-cause C1s, and the cause C2 over both; the deviation D1, box 2
    // over box 1, and E1's box over box 1; the barrier B1 over box 2; the
    // text box T1 where a new text box goes, above the event over C1's lower
    // edge (its height grip), and T2 over B1 and D1. E2, drawn after all of
    // E1, covers C2 with its box, and E1's box, T2 and B1 with its cause C3.
    void buildStack()
    {
        // Gives an element its fill and turns off every column it would draw, so no text covers
        // the fill. A grabbed pixel then shows exactly the colour listed in kStackFills.
        const auto filled = [](QUORObjekt& element, quint32 fill) {
            element.backColor = fill;
            for (int i = 0; i < element.dennaKolumnRitas.size(); ++i)
                element.dennaKolumnRitas[i] = false;
        };
        Handelse& e1 = addEvent(QStringLiteral("E1"), {0, 100, 100, 40});
        filled(e1, kStackFills.value("E1"));
        // Adds a cause under `owner`, which may be an event or another cause, then places it and
        // fills it with the colour keyed by its title.
        const auto cause = [&](QUORObjekt& owner, const char* title, Box box) {
            Orsak& added = *test::addTableCause(owner, QString::fromLatin1(title));
            place(added, box);
            filled(added, kStackFills.value(title));
            return &added;
        };
        // C1 spans y 50 to 80 and its sub-cause C1s spans y 30 to 60. Where they overlap, at y 50
        // to 60, C1 is on top, so (30, 55) selects C1.
        Orsak* c1 = cause(e1, "C1", {0, 50, 100, 30});
        cause(*c1, "C1s", {0, 30, 100, 30});
        // C2 spans x 80 to 180 and y 40 to 70, so it covers the right ends of both C1 and C1s. The
        // rows (90, 60) and (90, 45) both select C2.
        cause(e1, "C2", {80, 40, 100, 30});
        e1.SetAvvikelse(std::make_unique<Avvikelse>(QString(), &e1));
        Avvikelse& deviation = *e1.Avvikelsen;
        deviation.namn = QStringLiteral("D1");
        // Box 1 spans y 130 to 160 and E1 spans y 100 to 140, so E1 covers box 1's top 10 units:
        // (40, 135) selects E1. Box 2 spans (60, 150) to (140, 180) and covers box 1's lower right
        // corner.
        place(deviation, {0, 130, 80, 30});
        deviation.Xpos2 = 60, deviation.Ypos2 = 150, deviation.w2 = 80, deviation.h2 = 30;
        filled(deviation, kStackFills.value("D1"));
        // Box 2 has its own fill, keyed "D1 box 2". topmostIsHit looks up that key when a row
        // marks box 2.
        deviation.boxAppearance(Avvikelse::kExpectedOutcomeBox).backColor = kStackFills.value("D1 box 2");
        // Both boxes drawn, with empty descriptions as their only lines.
        deviation.SetRitas(5, true);
        deviation.SetRitas(2, true);
        e1.SetBarriar(std::make_unique<Barriar>(QStringLiteral("B1"), &e1));
        Barriar& barrier = *e1.Barriaren;
        // The bar spans (110, 145) to (122, 185), over box 2, so (115, 178) selects B1.
        barrier.Xpos = 110, barrier.Ypos = 145, barrier.w = 12, barrier.h = 40;
        barrier.typ = 0; // a filled bar
        filled(barrier, kStackFills.value("B1"));
        // T1's place (0, -30) from E1's corner (0, 100) puts it at y 70 to 100. That range covers
        // C1's bottom edge at y 80, where C1's height grip lies.
        addTextBox(e1, QStringLiteral("T1"), {0, -30, 100, 30}).beskrivning = QStringLiteral("Note one");
        // Drawn at (100, 140) to (160, 170), over both B1 and box 2, so (116, 160) selects T2.
        addTextBox(e1, QStringLiteral("T2"), {100, 40, 60, 30}).beskrivning = QStringLiteral("Note two");
        // E2 is added after all of E1's elements. Its box, at (140, 60) to (240, 100), covers C2's
        // right part: (160, 65) selects E2.
        Handelse& e2 = addEvent(QStringLiteral("E2"), {140, 60, 100, 40});
        filled(e2, kStackFills.value("E2"));
        // C3, at (90, 120) to (150, 150), lies over E1's box, over T2's left edge and over B1's
        // top. The rows (95, 130) and (116, 147) select it.
        cause(e2, "C3", {90, 120, 60, 30});
    }

    // The fills of buildStack's boxes.
    inline static const QHash<QString, quint32> kStackFills{
        {"E1", 0xFFFF00}, {"C1", 0xFF8000}, {"C1s", 0x808000}, {"C2", 0x00FFFF},
        {"D1", 0xFF00FF}, {"D1 box 2", 0x8000FF}, {"B1", 0x00C000}, {"E2", 0x4040C0},
        {"C3", 0xC00000}};

private slots:
    // The window is shown and the test waits for it to be exposed, so that grab() returns real
    // pixels and mouse events reach a mapped widget.
    void init()
    {
        startWindow();
        window->resize(800, 600);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    void cleanup() { stopWindow(); }

    // ---- Selection -------------------------------------------------------------

    void pixelToDocument_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QPoint>("point");
        // Traced: 100 / 1.25 + 10 = 90 and 50 / 1.25 + 10 = 50.
        QTest::newRow("zoom 1.25, scrolled") << 1.25 << QPoint(10, 10) << QPoint(100, 50) << QPoint(90, 50);
        // The zoom is single precision and the fraction is dropped.
        QTest::newRow("zoom 0.8") << 0.8 << QPoint(0, 0) << QPoint(100, 40) << QPoint(124, 49);
    }

    // Checks PictureGestures::documentPoint against the expected point, then checks through a real
    // click that the same point is where hitting ends. The event "corner" ends exactly on the
    // point and is selected.
    void pixelToDocument()
    {
        QFETCH(double, zoom);
        QFETCH(QPoint, origin);
        QFETCH(QPoint, pixel);
        QFETCH(QPoint, point);
        QCOMPARE(PictureGestures::documentPoint(pixel, zoom, origin), point);
        // An event whose bottom-right corner is the point is hit; one a unit
        // further right and down is not.
        addEvent(QStringLiteral("corner"), {point.x() - 60, point.y() - 20, 60, 20});
        // "beyond" starts one unit right of and below the point, so a click there must not reach
        // it.
        addEvent(QStringLiteral("beyond"), {point.x() + 1, point.y() + 1, 60, 20});
        // show runs after the events are added, so the zoom and origin of the row apply to them.
        show(zoom, origin);
        QTest::mouseClick(picture(), Qt::LeftButton, {}, pixel);
        QCOMPARE(selectedTitle(), QStringLiteral("corner"));
    }

    void hitOrder_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("deviationsShown");
        QTest::newRow("later box over an earlier event's cause") << QPoint(250, 110) << "E2" << true;
        QTest::newRow("earlier event's cause outside the later box") << QPoint(250, 90) << "C1" << true;
        QTest::newRow("later box outside the cause") << QPoint(250, 135) << "E2" << true;
        QTest::newRow("top-left corner") << QPoint(0, 0) << "E1" << true;
        // The bottom-right corner (100, 40) is inside E1: the box's edge counts as part of it.
        QTest::newRow("bottom-right corner") << QPoint(100, 40) << "E1" << true;
        // One unit beyond the corner hits nothing, so both the picture's and the table's selection
        // stay empty.
        QTest::newRow("just outside") << QPoint(101, 41) << "" << true;
        QTest::newRow("deviation box 2") << QPoint(450, 60) << "D" << true;
        // With visaAvvikelser false the row still expects a click on box 1 to select "D".
        QTest::newRow("hidden deviation") << QPoint(450, 10) << "D" << false;
        QTest::newRow("barrier bar") << QPoint(605, 20) << "B" << true;
        QTest::newRow("text box at its event's place") << QPoint(60, 210) << "T" << true;
        // A text box is hit only where it is drawn, at its event's corner plus its own place, not
        // at its raw Xpos and Ypos.
        QTest::newRow("text box's own place is empty") << QPoint(-140, 110) << "" << true;
    }

    void hitOrder()
    {
        QFETCH(QPoint, point);
        QFETCH(QString, selected);
        QFETCH(bool, deviationsShown);
        buildCrafted();
        // Set before show, so the picture is drawn with this setting.
        settings().setBool(SettingKey::visaAvvikelser, deviationsShown);
        show(1.25, {-200, 0});
        QTest::mouseClick(picture(), Qt::LeftButton, {}, pixelOf(point.x(), point.y()));
        QCOMPARE(selectedTitle(), selected);
        // A click on the picture selects the same element in the table.
        QCOMPARE(selectedRowTitle(), selected); // the table follows
        // A selected element also carries markeratElement.
        if (doc().valtElement())
            QVERIFY(doc().valtElement()->markeratElement);
    }

    // Where elements overlap, the one drawn on top takes the click: the
    // picture shows its fill there (text boxes have none), the press selects
    // it, and a deviation marks the box on top.
    void topmostIsHit_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QString>("selected");
        // 0 means the row does not concern a deviation; 1 or 2 is the box a press on D1 should
        // mark.
        QTest::addColumn<int>("markedBox"); // of a deviation
        QTest::addColumn<bool>("textBoxesShown");
        QTest::newRow("new text box over its event's cause") << QPoint(50, 75) << "T1" << 0 << true;
        // With text boxes hidden, the press at T1's place reaches C1 underneath.
        QTest::newRow("hidden text box covers nothing") << QPoint(50, 75) << "C1" << 0 << false;
        // Yet at (50, 90), where nothing but T1 lies, the row expects T1 to be selected even
        // though it is hidden.
        QTest::newRow("hidden text box where nothing is shown") << QPoint(50, 90) << "T1" << 0 << false;
        QTest::newRow("cause over its sub-cause") << QPoint(30, 55) << "C1" << 0 << true;
        QTest::newRow("later cause over an earlier cause") << QPoint(90, 60) << "C2" << 0 << true;
        QTest::newRow("later cause over an earlier sub-cause") << QPoint(90, 45) << "C2" << 0 << true;
        QTest::newRow("event box over its deviation") << QPoint(40, 135) << "E1" << 0 << true;
        QTest::newRow("deviation box 2 over box 1") << QPoint(70, 155) << "D1" << 2 << true;
        QTest::newRow("deviation box 1 alone") << QPoint(30, 150) << "D1" << 1 << true;
        QTest::newRow("barrier over the deviation") << QPoint(115, 178) << "B1" << 0 << true;
        QTest::newRow("text box over barrier and deviation") << QPoint(116, 160) << "T2" << 0 << true;
        QTest::newRow("later event's box over an earlier event's cause") << QPoint(160, 65) << "E2" << 0 << true;
        QTest::newRow("later event's cause over an earlier event's box") << QPoint(95, 130) << "C3" << 0 << true;
        QTest::newRow("later event's cause over an earlier text box and barrier")
            << QPoint(116, 147) << "C3" << 0 << true;
    }

    void topmostIsHit()
    {
        QFETCH(QPoint, point);
        QFETCH(QString, selected);
        QFETCH(int, markedBox);
        QFETCH(bool, textBoxesShown);
        buildStack();
        settings().setBool(SettingKey::visaTextrutor, textBoxesShown);
        show(1.25, {-20, 0});
        const QPoint pixel = pixelOf(point.x(), point.y());
        // A press on box 2 is checked against box 2's own fill; every other row is checked against
        // the fill of the element it selects.
        const QString fillName = markedBox == 2 ? QStringLiteral("D1 box 2") : selected;
        // Text boxes have no fill entry, and neither does an empty selection, so those rows skip
        // the pixel check.
        if (kStackFills.contains(fillName)) {
            const QImage shown = picture()->grab().toImage();
            // The grabbed pixel is masked to its 24 colour bits, which drops the alpha byte before
            // the comparison with the fill.
            QCOMPARE(shown.pixel(pixel) & 0xFFFFFF, kStackFills.value(fillName));
        }
        QTest::mouseClick(picture(), Qt::LeftButton, {}, pixel);
        QCOMPARE(selectedTitle(), selected);
        QCOMPARE(selectedRowTitle(), selected);
        // Only a deviation row has a marked box to compare.
        if (markedBox)
            QCOMPARE(doc().Handelserna.at(0)->Avvikelsen->markedBox(), markedBox);
    }

    // A drag that starts where elements overlap works on the element on top:
    // a grip of an element underneath is covered.
    void dragOnOverlapTakesTheTopElement_data()
    {
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("travel"); // pixels at zoom 1.25
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("changed");
        QTest::newRow("text box moves, not the cause grip under it: text box")
            << QPoint(50, 75) << QPoint(0, 20) << "T1.y" << -14 << true;
        QTest::newRow("text box moves, not the cause grip under it: cause")
            << QPoint(50, 75) << QPoint(0, 20) << "C1.h" << 30 << true;
        // (76, 155) lies on box 1's right edge at x 80, but box 2 (x 60 to 140) covers it there.
        // Box 1 keeps w 80 and no undo state is added.
        QTest::newRow("box 1's grip under box 2: box 1") << QPoint(76, 155) << QPoint(40, 0) << "D1.w" << 80 << false;
        QTest::newRow("box 1's grip under box 2: box 2") << QPoint(76, 155) << QPoint(40, 0) << "D1.w2" << 80 << false;
        // C2's right edge at x 180 lies under E2 (x 140 to 180 at y 60 to 100), so the drag grips
        // nothing of C2 and C2's width stays 100.
        QTest::newRow("cause grip under a later event") << QPoint(176, 65) << QPoint(40, 0) << "C2.w" << 100 << false;
    }

    void dragOnOverlapTakesTheTopElement()
    {
        QFETCH(QPoint, start);
        QFETCH(QPoint, travel);
        QFETCH(QString, field);
        QFETCH(int, expected);
        QFETCH(bool, changed);
        buildStack();
        show(1.25, {-20, 0});
        dragBy(pixelOf(start.x(), start.y()), travel);
        Handelse& e1 = *doc().Handelserna.at(0);
        const QHash<QString, int> fields{
            {"T1.y", e1.Fritexter.at(0)->Ypos}, {"C1.h", e1.Orsaker.at(0)->h},
            {"D1.w", e1.Avvikelsen->w},        {"D1.w2", e1.Avvikelsen->w2},
            {"C2.w", e1.Orsaker.at(1)->w}};
        QCOMPARE(fields.value(field), expected);
        // A drag on an element must not be taken as reordering the events.
        QCOMPARE(eventTitles(), (QStringList{"E1", "E2"}));
        // Only a drag that changed something adds its one undo state.
        QCOMPARE(doc().undoStateCount(), changed ? 2 : 1);
    }

    void barrierLabelSelects()
    {
        buildCrafted();
        show();
        const QRect label = crafedBarrier().GetLabelRect();
        // The label's centre in document units is turned into a pixel, so the click lands on the
        // label and not on the bar.
        QTest::mouseClick(picture(), Qt::LeftButton, {}, pixelOf(label.center().x(), label.center().y()));
        QCOMPARE(selectedTitle(), QStringLiteral("B"));
    }

    // Only a press marks which box of a deviation the commands work on:
    // the pointer passing over the other box afterwards (the hover cursor's
    // hit test) changes neither what Copy takes nor which box Paste
    // Appearance restyles.
    void hoverKeepsTheMarkedBox_data()
    {
        // True: Paste Appearance restyles the deviation. False: Copy takes from the deviation.
        QTest::addColumn<bool>("toDeviation"); // paste onto the deviation, or copy from it
        QTest::newRow("copy from the deviation") << false;
        QTest::newRow("paste onto the deviation") << true;
    }

    void hoverKeepsTheMarkedBox()
    {
        QFETCH(bool, toDeviation);
        buildCrafted();
        Handelse& e1 = *doc().Handelserna.at(0);
        Avvikelse& deviation = *doc().Handelserna.at(1)->Avvikelsen;
        deviation.verkligtUtfall = QStringLiteral("Real outcome");
        deviation.forvantatUtfall = QStringLiteral("Expected outcome");
        BoxAppearance look;
        // Four values that differ from the defaults, so each field can be checked after the paste.
        look.backColor = 0x00ABCDEF;
        look.fontSize = 17;
        look.frameColor = 0x00123456;
        look.lineSize = 4;
        // A copy of box 1's appearance, made before anything is styled or pasted.
        const BoxAppearance plain = deviation.boxAppearance(Avvikelse::kRealOutcomeBox);
        // The styled source is E1 when pasting onto the deviation, and box 2 when copying from it.
        if (toDeviation)
            e1.appearance() = look;
        else
            deviation.boxAppearance(Avvikelse::kExpectedOutcomeBox) = look;
        show();
        // Clears whatever was copied before, so the only appearance Paste Appearance can use is
        // the one this test copies.
        releaseCopiedElement();
        // Presses box 2, then moves over box 1 twice. The open-hand cursor proves that the hover
        // hit test landed on box 1, after which the box the press marked must still be the one in
        // use.
        const auto pressBoxTwoThenHoverBoxOne = [&] {
            QTest::mouseClick(picture(), Qt::LeftButton, {}, pixelOf(450, 60));
            QCOMPARE(selectedTitle(), QStringLiteral("D"));
            QTest::mouseMove(picture(), pixelOf(450, 10));
            QTest::mouseMove(picture(), pixelOf(460, 15));
            QCOMPARE(picture()->cursor().shape(), Qt::OpenHandCursor); // the hover hit box 1
        };
        if (toDeviation) {
            // Selects E1 at (50, 10) and copies it, making E1's styling the appearance to paste.
            QTest::mouseClick(picture(), Qt::LeftButton, {}, pixelOf(50, 10));
            QVERIFY(test::triggerCommand(*window, "EditCopy"));
            pressBoxTwoThenHoverBoxOne();
        } else {
            pressBoxTwoThenHoverBoxOne();
            QVERIFY(test::triggerCommand(*window, "EditCopy"));
            // Copy took box 2's text, not box 1's, so box 2 was still the marked box after the
            // hover.
            QVERIFY2(platform->clipboard.contains(QStringLiteral("Expected outcome")),
                     qPrintable(platform->clipboard));
            QVERIFY(!platform->clipboard.contains(QStringLiteral("Real outcome")));
            // E1 becomes the target of the paste.
            QTest::mouseClick(picture(), Qt::LeftButton, {}, pixelOf(50, 10));
        }
        QVERIFY(test::triggerCommand(*window, "EditPasteUtseende"));
        releaseCopiedElement();
        // One state from show, plus one from the paste.
        QCOMPARE(doc().undoStateCount(), 2);
        const BoxAppearance& pasted = toDeviation ? deviation.boxAppearance(Avvikelse::kExpectedOutcomeBox)
                                                  : e1.appearance();
        QCOMPARE(pasted.backColor, look.backColor);
        QCOMPARE(pasted.fontSize, look.fontSize);
        QCOMPARE(pasted.frameColor, look.frameColor);
        QCOMPARE(pasted.lineSize, look.lineSize);
        // Box 1 is as it was.
        QCOMPARE(deviation.boxAppearance(Avvikelse::kRealOutcomeBox).backColor, plain.backColor);
        QCOMPARE(deviation.boxAppearance(Avvikelse::kRealOutcomeBox).fontSize, plain.fontSize);
    }

    void gripsAndCursors_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<bool>("width");
        QTest::addColumn<bool>("height");
        // At E1's bottom-right corner (100, 40), both the right band and the bottom band contain
        // the point; the width grip wins.
        QTest::newRow("corner: width wins") << QPoint(100, 40) << int(Qt::SizeHorCursor) << true << false;
        // 7 units inside the right edge still counts as the right band.
        QTest::newRow("right band") << QPoint(93, 10) << int(Qt::SizeHorCursor) << true << false;
        // 7 units above the bottom edge still counts as the bottom band.
        QTest::newRow("bottom band") << QPoint(50, 33) << int(Qt::SizeVerCursor) << false << true;
        QTest::newRow("inside") << QPoint(50, 10) << int(Qt::OpenHandCursor) << false << false;
        QTest::newRow("empty") << QPoint(150, 300) << int(Qt::ArrowCursor) << false << false;
    }

    void gripsAndCursors()
    {
        QFETCH(QPoint, point);
        QFETCH(int, cursor);
        QFETCH(bool, width);
        QFETCH(bool, height);
        buildCrafted();
        show();
        QTest::mouseMove(picture(), pixelOf(point.x(), point.y()));
        QCOMPARE(int(picture()->cursor().shape()), cursor);
        // The press is what sets dragState, so the grip flags are read between press and release.
        QTest::mousePress(picture(), Qt::LeftButton, {}, pixelOf(point.x(), point.y()));
        QCOMPARE(window->huvudbilden()->dragState().isChangingWidth, width);
        QCOMPARE(window->huvudbilden()->dragState().isChangingHeight, height);
        QTest::mouseRelease(picture(), Qt::LeftButton, {}, pixelOf(point.x(), point.y()));
    }

    void barrierLabelWidthGrip()
    {
        buildCrafted();
        show();
        const QRect label = crafedBarrier().GetLabelRect();
        // Two units inside the label's right edge and one unit above its bottom, inside its width
        // grip.
        const QPoint grip = pixelOf(label.x() + label.width() - 2, label.y() + label.height() - 1);
        QTest::mouseMove(picture(), grip);
        QCOMPARE(picture()->cursor().shape(), Qt::SizeHorCursor);
        QTest::mousePress(picture(), Qt::LeftButton, {}, grip);
        QVERIFY(window->huvudbilden()->dragState().isChangingWidth);
        QTest::mouseRelease(picture(), Qt::LeftButton, {}, grip);
    }

    void contextualPressSelectsAndKeepsPressPoint()
    {
        buildCrafted();
        show();
        // The left press sets the press point that the right click must leave as it is.
        const QPoint first = pixelOf(50, 10);
        QTest::mouseClick(picture(), Qt::LeftButton, {}, first);
        // An empty choice dismisses the menu that the right click opens.
        platform->queuePopupChoice(QString()); // dismissed
        QTest::mouseClick(picture(), Qt::RightButton, {}, pixelOf(250, 135));
        QCOMPARE(selectedTitle(), QStringLiteral("E2"));
        QCOMPARE(selectedRowTitle(), QStringLiteral("E2"));
        // firstX and firstY still hold the left press's pixel, not the right click's, even though
        // the right click changed the selection.
        QCOMPARE(window->huvudbilden()->dragState().firstX, first.x());
        QCOMPARE(window->huvudbilden()->dragState().firstY, first.y());
        QCOMPARE(doc().undoStateCount(), 1);
    }

    void wheelScrolls_data()
    {
        QTest::addColumn<QPoint>("angle");
        QTest::addColumn<QPoint>("pixels");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QPoint>("origin");
        // Every expected origin depends on this system setting: one notch of 120 moves the origin
        // by this many units.
        const int lines = QApplication::wheelScrollLines();
        QTest::newRow("one notch down") << QPoint(0, -120) << QPoint() << false << QPoint(100, 100 + lines);
        QTest::newRow("one notch up") << QPoint(0, 120) << QPoint() << false << QPoint(100, 100 - lines);
        QTest::newRow("shift turns sideways") << QPoint(0, -120) << QPoint() << true << QPoint(100 + lines, 100);
        // A pixel delta is given, and the row expects (7, -5) to move the origin from (100, 100)
        // to (93, 105): each axis moves against the delta's sign, and the angle delta of -24 has
        // no part in the result.
        QTest::newRow("touchpad pixels") << QPoint(0, -24) << QPoint(7, -5) << false << QPoint(93, 105);
    }

    void wheelScrolls()
    {
        QFETCH(QPoint, angle);
        QFETCH(QPoint, pixels);
        QFETCH(bool, shift);
        QFETCH(QPoint, origin);
        buildCrafted();
        show(1.25, {100, 100});
        const QPoint at(20, 20);
        // The wheel is sent at (20, 20) with its global position mapped from there; shift is
        // carried only in the modifiers.
        QWheelEvent wheel(at, picture()->mapToGlobal(at), pixels, angle, Qt::NoButton,
                          shift ? Qt::ShiftModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(picture(), &wheel);
        QCOMPARE(QPoint(window->hScroll()->value(), window->vScroll()->value()), origin);
        // Scrolling adds no undo state.
        QCOMPARE(doc().undoStateCount(), 1);
    }

    // ---- Drop and resize ----------------------------------------------------------

    void resize_data()
    {
        QTest::addColumn<QPoint>("grip");
        QTest::addColumn<QPoint>("travel"); // pixels at zoom 1.25
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("expected");
        // 100 pixels at zoom 1.25 are 80 units, so E1's width goes from 100 to 180.
        QTest::newRow("event wider") << QPoint(98, 10) << QPoint(100, 0) << "E1.w" << 180;
        // -150 pixels are -120 units, which would give -20; the width stops at 30 instead.
        QTest::newRow("event to the minimum") << QPoint(98, 10) << QPoint(-150, 0) << "E1.w" << 30;
        QTest::newRow("event lower to the minimum") << QPoint(50, 38) << QPoint(0, -100) << "E1.h" << 30;
        // 50 pixels are 40 units: the height goes from 40 to 80.
        QTest::newRow("event taller") << QPoint(50, 38) << QPoint(0, 50) << "E1.h" << 80;
        QTest::newRow("cause to the minimum") << QPoint(298, 90) << QPoint(-150, 0) << "C1.w" << 30;
        // (498, 60) is on box 2's right edge, and only w2 changes.
        QTest::newRow("deviation box 2 only") << QPoint(498, 60) << QPoint(100, 0) << "D.w2" << 180;
        QTest::newRow("deviation box 1 untouched") << QPoint(498, 60) << QPoint(100, 0) << "D.w" << 100;
        QTest::newRow("deviation box 2 to the minimum") << QPoint(498, 60) << QPoint(-150, 0) << "D.w2" << 30;
        // T is drawn from x 50 to 150, so (148, 210) is on its right edge; the shrink stops at a
        // width of 30.
        QTest::newRow("text box to the minimum") << QPoint(148, 210) << QPoint(-150, 0) << "T.w" << 30;
    }

    void resize()
    {
        QFETCH(QPoint, grip);
        QFETCH(QPoint, travel);
        QFETCH(QString, field);
        QFETCH(int, expected);
        buildCrafted();
        show();
        // The grip is converted to pixels, but the travel is added in pixels as given.
        dragBy(pixelOf(grip.x(), grip.y()), travel);
        Handelse& e1 = *doc().Handelserna.at(0);
        Handelse& e2 = *doc().Handelserna.at(1);
        const QHash<QString, int> fields{
            {"E1.w", e1.w}, {"E1.h", e1.h}, {"C1.w", e1.Orsaker.at(0)->w},
            {"D.w", e2.Avvikelsen->w}, {"D.w2", e2.Avvikelsen->w2}, {"T.w", e2.Fritexter.at(0)->w}};
        QCOMPARE(fields.value(field), expected);
        // One resize adds exactly one undo state.
        QCOMPARE(doc().undoStateCount(), 2);
        QVERIFY(doc().isChanged());
    }

    void barrierResizesOnlyItsLabel()
    {
        buildCrafted();
        Barriar& barrier = crafedBarrier();
        // Wrapped at its event's width: a wider label shows more of it on a
        // line (a label is never wider than its text).
        barrier.namn = QStringLiteral("A barrier label much longer than its event is wide");
        show();
        const QRect label = barrier.GetLabelRect();
        const int labelWidth = label.width();
        // A drag of 100 pixels is 80 units, added to the label's width.
        dragBy(pixelOf(label.right() - 1, label.y() + 1), QPoint(100, 0));
        QCOMPARE(barrier.textensYtaW, labelWidth + 80);
        // The bar itself keeps its 12 by 40.
        QCOMPARE(barrier.w, 12);
        QCOMPARE(barrier.h, 40);
    }

    void reorder_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QStringList>("order");
        const QStringList unchanged{"E1", "E2", "E3", "E4", "E5"};
        // Events stand at x 0, 150, 300, 450 and 600. E2, dragged onto E4, takes E4's place, and
        // E3 and E4 move up one.
        QTest::newRow("2 onto 4") << QPoint(190, 10) << QPoint(490, 10)
                                  << QStringList{"E1", "E3", "E4", "E2", "E5"};
        // The other way round, E4 takes E2's place, and E2 and E3 move down one.
        QTest::newRow("4 onto 2") << QPoint(490, 10) << QPoint(190, 10)
                                  << QStringList{"E1", "E4", "E2", "E3", "E5"};
        QTest::newRow("onto itself") << QPoint(190, 10) << QPoint(200, 20) << unchanged;
        QTest::newRow("onto empty space") << QPoint(190, 10) << QPoint(190, 300) << unchanged;
        // (490, 110) is on T4, the text box drawn under E4, and a drop there leaves the order as
        // it was.
        QTest::newRow("onto an attachment") << QPoint(190, 10) << QPoint(490, 110) << unchanged;
    }

    void reorder()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QStringList, order);
        for (int i = 0; i < 5; ++i)
            addEvent(QStringLiteral("E%1").arg(i + 1), {150 * i, 0, 100, 40});
        // T4 is drawn at E4's corner plus (0, 100), which is where "onto an attachment" drops.
        addTextBox(*doc().Handelserna.at(3), QStringLiteral("T4"), {0, 100, 100, 30});
        show();
        const QPoint start = pixelOf(from.x(), from.y());
        // The travel is the pixel difference between the two document points, so the release lands
        // exactly on `to`.
        dragBy(start, pixelOf(to.x(), to.y()) - start);
        QCOMPARE(eventTitles(), order);
        const bool moved = order != QStringList{"E1", "E2", "E3", "E4", "E5"};
        QCOMPARE(doc().undoStateCount(), moved ? 2 : 1);
        QCOMPARE(doc().isChanged(), moved);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(doc().Handelserna.at(i)->GetElementIndex(true), i + 1);
        window->SetVy(2); // shown, the table lists the events in their new order
        QStringList tableOrder;
        for (int row = 0; row < table().rowCount(); ++row) {
            // Only event rows are compared; the table also lists other kinds.
            if (window->eventTable().GetDetta(row)->kind() == ElementKind::Event)
                tableOrder << window->eventTable().GetDetta(row)->namn;
        }
        QCOMPARE(tableOrder, order);
    }

    void textBoxMoves_data()
    {
        QTest::addColumn<int>("travel"); // pixels to the right at zoom 1.25
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("drawnX");
        QTest::addColumn<int>("ownX");
        // 50 pixels are 40 units, so the own x goes from -10 to 30, drawn at 40 + 30 = 70.
        QTest::newRow("50 px is 40 units") << 50 << false << 70 << 30;
        // 25 pixels are 20 units, which would draw the box at 60 with its centre at 110. The row
        // expects 50, whose centre 100 lies on the grid of 20.
        QTest::newRow("shift centres on the grid") << 25 << true << 50 << 10;
        // A drag of zero length moves nothing and adds no undo state.
        QTest::newRow("no travel") << 0 << false << 30 << -10;
    }

    void textBoxMoves()
    {
        QFETCH(int, travel);
        QFETCH(bool, shift);
        QFETCH(int, drawnX);
        QFETCH(int, ownX);
        Handelse& event = addEvent(QStringLiteral("E1"), {40, 100, 100, 40});
        // Drawn at (30, 40) to (130, 70), so the press at (80, 55) is inside it.
        Fritext& box = addTextBox(event, QStringLiteral("T"), {-10, -60, 100, 30});
        settings().setInteger(SettingKey::gridSize, 20);
        show();
        dragBy(pixelOf(80, 55), QPoint(travel, 0), shift ? Qt::ShiftModifier : Qt::NoModifier);
        // Measured from where the event stood: the scroll values may move the
        // whole diagram afterwards.
        QCOMPARE(40 + box.Xpos, drawnX);
        QCOMPARE(box.Xpos, ownX);
        // Dropped on empty space, the box keeps its event.
        QCOMPARE(box.parent, &event);
        QCOMPARE(doc().undoStateCount(), travel ? 2 : 1);
    }

    void textBoxOntoItsOwnEventStays()
    {
        Handelse& event = addEvent(QStringLiteral("E1"), {40, 100, 100, 40});
        Fritext& box = addTextBox(event, QStringLiteral("T"), {-10, -60, 100, 30});
        show();
        // Dropped at (80, 120), inside its own event (40 to 140 by 100 to 140): nothing changes
        // and no undo state is added.
        dragBy(pixelOf(80, 55), pixelOf(80, 120) - pixelOf(80, 55));
        QCOMPARE(QPoint(box.Xpos, box.Ypos), QPoint(-10, -60));
        QCOMPARE(doc().undoStateCount(), 1);
        QVERIFY(!doc().isChanged());
    }

    void reattach_data()
    {
        QTest::addColumn<bool>("warnings");
        QTest::newRow("warnings on") << true;
        QTest::newRow("warnings off") << false;
    }

    void reattach()
    {
        QFETCH(bool, warnings);
        Handelse& first = addEvent(QStringLiteral("E1"), {100, 100, 100, 40});
        // T is drawn at (200, 50) to (280, 80); the drag starts at (240, 60), inside it.
        addTextBox(first, QStringLiteral("T"), {100, -50, 80, 30});
        Handelse& second = addEvent(QStringLiteral("E2"), {300, 100, 100, 40});
        settings().setBool(SettingKey::visaVarningar, warnings);
        show();
        const QPoint start = pixelOf(240, 60);
        // The drop at (350, 120) lies inside E2, which spans x 300 to 400 and y 100 to 140.
        dragBy(start, pixelOf(350, 120) - start);
        QVERIFY(first.Fritexter.empty());
        QCOMPARE(second.Fritexter.size(), size_t(1));
        const Fritext& moved = *second.Fritexter.at(0);
        // The box keeps the place it was drawn at before the drag, now measured from E2: (200, 50)
        // - (300, 100) = (-100, -50).
        QCOMPARE(QPoint(moved.Xpos, moved.Ypos), QPoint(-100, -50));
        QCOMPARE(moved.parent, &second);
        // After the reattachment nothing is selected, in the picture or in the table.
        QVERIFY(!doc().valtElement());
        QCOMPARE(table().selectedRow(), -1);
        // The setting and the messages are the same whether warnings are on or off.
        QCOMPARE(settings().visaVarningar(), warnings);
        QVERIFY(platform->messages.isEmpty());
        QCOMPARE(doc().undoStateCount(), 2);
        // One undo puts the box back on E1.
        QVERIFY(test::triggerCommand(*window, "EditUndo"));
        QCOMPARE(doc().Handelserna.at(0)->Fritexter.size(), size_t(1));
        QVERIFY(doc().Handelserna.at(1)->Fritexter.empty());
    }

    void otherKindsKeepTheirPlaces()
    {
        buildCrafted();
        show();
        Orsak& cause = *doc().Handelserna.at(0)->Orsaker.at(0);
        // A cause dragged over the picture stays where it is, and no undo state is added.
        dragBy(pixelOf(250, 90), QPoint(-200, -100));
        QCOMPARE(QPoint(cause.Xpos, cause.Ypos), QPoint(200, 85));
        QCOMPARE(doc().undoStateCount(), 1);
        QVERIFY(!doc().isChanged());
    }

    void doubleClickEditsAndConsumesTheRelease()
    {
        buildCrafted();
        show();
        // The editor that the double click opens is answered with 0.
        platform->queueDialogResult(0);
        QTest::mouseDClick(picture(), Qt::LeftButton, {}, pixelOf(50, 10));
        QCOMPARE(selectedTitle(), QStringLiteral("E1"));
        QCOMPARE(platform->dialogsRun.size(), 1);
        QCOMPARE(platform->beeps, 0);
        // No undo state means the release after the double click did not act as a drag.
        QCOMPARE(doc().undoStateCount(), 1);
        // A double click on empty space opens no dialog and beeps once.
        QTest::mouseDClick(picture(), Qt::LeftButton, {}, pixelOf(150, 300));
        QCOMPARE(platform->dialogsRun.size(), 1);
        QCOMPARE(platform->beeps, 1);
    }

    // ---- Keys -------------------------------------------------------------------

    void nudge_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("topAligned");
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<int>("height");
        QTest::addColumn<QPoint>("end");
        // Grid 20, box width 150: the centre 7 + 75 = 82 moves to the next grid line, 100, so x
        // becomes 25.
        QTest::newRow("shift right centres") << int(Qt::Key_Right) << true << true << QPoint(7, -37) << 30 << QPoint(25, -37);
        // The centre 82 moves to the previous grid line, 60, so x becomes -15.
        QTest::newRow("shift left centres") << int(Qt::Key_Left) << true << true << QPoint(7, -37) << 30 << QPoint(-15, -37);
        QTest::newRow("shift down, top-aligned") << int(Qt::Key_Down) << true << true << QPoint(7, -37) << 30 << QPoint(7, -20);
        // Height 30 with top alignment off: the centre -15 moves to 0, so y becomes -15.
        QTest::newRow("shift down, centred") << int(Qt::Key_Down) << true << false << QPoint(7, -30) << 30 << QPoint(7, -15);
        QTest::newRow("shift up, top-aligned") << int(Qt::Key_Up) << true << true << QPoint(7, -37) << 30 << QPoint(7, -60);
        // Without shift, an arrow moves the box by one unit.
        QTest::newRow("right by one") << int(Qt::Key_Right) << false << true << QPoint(7, -37) << 30 << QPoint(8, -37);
        QTest::newRow("up by one") << int(Qt::Key_Up) << false << true << QPoint(7, -37) << 30 << QPoint(7, -38);
    }

    void nudge()
    {
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(bool, topAligned);
        QFETCH(QPoint, start);
        QFETCH(int, height);
        QFETCH(QPoint, end);
        Handelse& event = addEvent(QStringLiteral("E1"), {200, 200, 100, 40});
        Fritext& box = addTextBox(event, QStringLiteral("T"), {start.x(), start.y(), 150, height});
        settings().setInteger(SettingKey::gridSize, 20);
        settings().setBool(SettingKey::toppJusteradeH, topAligned);
        show();
        // Clicks 20 units right of and 10 units below the box's drawn corner, which is the event
        // at (200, 200) plus `start`.
        QTest::mouseClick(picture(), Qt::LeftButton, {}, pixelOf(200 + start.x() + 20, 200 + start.y() + 10));
        QCOMPARE(doc().valtElement(), &box);
        QTest::keyClick(picture(), Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(QPoint(box.Xpos, box.Ypos), end);
        // Each key press adds one undo state.
        QCOMPARE(doc().undoStateCount(), 2);
    }

    void arrowsLeaveOtherKindsAlone_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::newRow("event") << QPoint(50, 10);
        QTest::newRow("barrier") << QPoint(605, 20);
        QTest::newRow("nothing") << QPoint(150, 300);
    }

    void arrowsLeaveOtherKindsAlone()
    {
        QFETCH(QPoint, point);
        buildCrafted();
        show();
        QTest::mouseClick(picture(), Qt::LeftButton, {}, pixelOf(point.x(), point.y()));
        // The document's text before the keys, which must stay the same when anything but a text
        // box is selected.
        const QString before = test::documentText(*window);
        for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down})
            QTest::keyClick(picture(), key, Qt::ShiftModifier);
        QCOMPARE(test::documentText(*window), before);
        QCOMPARE(doc().undoStateCount(), 1);
        QVERIFY(!doc().isChanged());
    }

    void tabWalksThroughNoSelection()
    {
        // A document with enough rows that the walk can wrap from the first row to the last.
        test::fillSampleAnalysis(doc());
        show();
        const int rows = table().rowCount();
        QCOMPARE(table().selectedRow(), -1);
        // Tab from no selection goes to row 0; Backtab from row 0 goes back to no selection, and a
        // further Backtab goes to the last row.
        QTest::keyClick(picture(), Qt::Key_Tab);
        QCOMPARE(table().selectedRow(), 0);
        QCOMPARE(doc().valtElement(), window->eventTable().GetDetta(0));
        QTest::keyClick(picture(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(table().selectedRow(), -1);
        QVERIFY(!doc().valtElement());
        QTest::keyClick(picture(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(table().selectedRow(), rows - 1);
        QTest::keyClick(picture(), Qt::Key_Tab);
        QCOMPARE(table().selectedRow(), -1);
        // Focus stays on the picture, which is only checked when the window is the active one.
        QVERIFY(picture()->hasFocus() || !window->isActiveWindow());
    }

    void returnEditsTheSelection()
    {
        buildCrafted();
        show();
        // With nothing selected, Return opens nothing and does not beep.
        QTest::keyClick(picture(), Qt::Key_Return);
        QVERIFY(platform->dialogsRun.isEmpty());
        QCOMPARE(platform->beeps, 0);
        QTest::mouseClick(picture(), Qt::LeftButton, {}, pixelOf(50, 10));
        platform->queueDialogResult(0);
        QTest::keyClick(picture(), Qt::Key_Return);
        QCOMPARE(platform->dialogsRun.size(), 1);
    }

    void deleteKeysReachTheDeleteCommand_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("backspace") << int(Qt::Key_Backspace);
        QTest::newRow("delete") << int(Qt::Key_Delete);
    }

    void deleteKeysReachTheDeleteCommand()
    {
        QFETCH(int, key);
        buildCrafted();
        show();
        QTest::keyClick(picture(), Qt::Key(key));
        // With nothing selected the delete command says so itself.
        QCOMPARE(platform->messages, QStringList{DynStrings::strNoDelete()});
    }

    // ---- Context menu ----------------------------------------------------------------

    void contextMenuItems_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("copied");
        QTest::addColumn<QStringList>("items");
        using namespace DynStrings;
        // The popup menus record separators as "-", as the count in
        // contextMenuShowsTheWindowsActions also relies on.
        const QString sep = QStringLiteral("-");
        const QStringList tail{strMenuAnalysdelResetS(), sep, strMenuEditCut(), strMenuEditCopy(), strMenuEditPaste()};
        const QStringList news{strMenuAnalysdelNyH(), strMenuAnalysdelNyA(), strMenuAnalysdelNyB(),
                               strMenuAnalysdelNyO(), strMenuAnalysdelNyT(), sep};
        const QStringList edit{strMenuAnalysdelRedigera(), sep};
        const QStringList clear{sep, strMenuEditClear()};
        const QStringList appearance{strMenuEditPasteAppearance()};
        // The same items whether or not something was copied.
        const QStringList nothing{strMenuAnalysdelNyH(), sep, strMenuEditPaste()};
        QTest::newRow("nothing") << QPoint(150, 300) << false << nothing;
        QTest::newRow("nothing, copied") << QPoint(150, 300) << true << nothing;
        QTest::newRow("event") << QPoint(50, 10) << false << edit + news + tail + clear;
        // Paste Appearance appears only when something is copied and an element is under the
        // click.
        QTest::newRow("event, copied") << QPoint(50, 10) << true << edit + news + tail + appearance + clear;
        const QStringList causeNew{strMenuAnalysdelNyO(), sep};
        // A cause offers only a new cause among the "new" items.
        QTest::newRow("cause") << QPoint(250, 90) << false << edit + causeNew + tail + clear;
        QTest::newRow("cause, copied") << QPoint(250, 90) << true << edit + causeNew + tail + appearance + clear;
        QTest::newRow("deviation") << QPoint(450, 10) << false << edit + tail + clear;
        QTest::newRow("barrier, copied") << QPoint(605, 20) << true << edit + tail + appearance + clear;
        QTest::newRow("text box") << QPoint(60, 210) << false << edit + tail + clear;
    }

    void contextMenuItems()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, copied);
        QFETCH(QStringList, items);
        buildCrafted();
        show();
        releaseCopiedElement();
        // E1 is the copied element for the "copied" rows.
        if (copied)
            setCopiedElement(*doc().Handelserna.at(0));
        const QString before = test::documentText(*window);
        // An empty choice dismisses the menu.
        platform->queuePopupChoice(QString()); // dismissed
        QTest::mouseClick(picture(), Qt::RightButton, {}, pixelOf(point.x(), point.y()));
        // Released right after the menu, before the checks, so that a failed check does not leave
        // it set.
        releaseCopiedElement();
        QCOMPARE(platform->popupMenus.size(), 1);
        QCOMPARE(platform->popupMenus.at(0), items);
        // Opening and dismissing the menu changes nothing and adds no undo state.
        QCOMPARE(test::documentText(*window), before);
        QCOMPARE(doc().undoStateCount(), 1);
    }

    void menuKeyUsesTheSelection()
    {
        buildCrafted();
        show();
        // Selects D through box 1, so the menu key's menu starts with Edit for the deviation.
        QTest::mouseClick(picture(), Qt::LeftButton, {}, pixelOf(450, 10));
        platform->queuePopupChoice(QString());
        QTest::keyClick(picture(), Qt::Key_Menu);
        QCOMPARE(platform->popupMenus.size(), 1);
        QCOMPARE(platform->popupMenus.at(0).first(), DynStrings::strMenuAnalysdelRedigera());
        QCOMPARE(selectedTitle(), QStringLiteral("D"));
    }

    // Each entry is the window's own command: what it runs is what the
    // menu bar's item of that name runs.
    void contextMenuItemRunsTheWindowsCommand_data()
    {
        QTest::addColumn<QPoint>("point");   // the contextual click
        QTest::addColumn<QString>("text");   // the item chosen
        QTest::addColumn<QString>("dialog"); // the dialog it opened (cancelled); empty: none
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QStringList>("gone"); // titles no longer in the document
        using namespace DynStrings;
        // Document points: (50, 10) is on E1, (150, 300) on empty space, (60, 210) on the text box
        // T.
        const QPoint event(50, 10), cause(250, 110), nothing(150, 300), textBox(60, 210);
        QTest::newRow("edit") << event << strMenuAnalysdelRedigera() << "orlev::EditHandelseFonster" << "" << "" << QStringList();
        QTest::newRow("new event") << nothing << strMenuAnalysdelNyH() << "orlev::EditHandelseFonster" << "" << "" << QStringList();
        QTest::newRow("new deviation") << event << strMenuAnalysdelNyA() << "orlev::EditAvvikelseFonster" << "" << "" << QStringList();
        QTest::newRow("new barrier") << event << strMenuAnalysdelNyB() << "orlev::EditBarriarFonster" << "" << "" << QStringList();
        QTest::newRow("new cause of a cause") << cause << strMenuAnalysdelNyO() << "orlev::EditOrsakFonster" << "" << "" << QStringList();
        QTest::newRow("new text box") << event << strMenuAnalysdelNyT() << "orlev::EditTextFonster" << "" << "" << QStringList();
        // Clear asks first; the question dialog is answered with the 0 queued by the test.
        QTest::newRow("clear asks first") << textBox << strMenuEditClear() << "orlev::dialogFonster" << "" << "" << QStringList();
        QTest::newRow("paste with nothing copied") << nothing << strMenuEditPaste() << "" << strMessageNoPaste() << "" << QStringList();
        // Copy puts the title followed by a newline on the platform's clipboard.
        QTest::newRow("copy") << textBox << strMenuEditCopy() << "" << "" << "T\n" << QStringList();
        // Cut does the same and also removes T from the document.
        QTest::newRow("cut") << textBox << strMenuEditCut() << "" << "" << "T\n" << QStringList{"T"};
    }

    void contextMenuItemRunsTheWindowsCommand()
    {
        QFETCH(QPoint, point);
        QFETCH(QString, text);
        QFETCH(QString, dialog);
        QFETCH(QString, message);
        QFETCH(QString, clipboard);
        QFETCH(QStringList, gone);
        buildCrafted();
        show();
        releaseCopiedElement();
        // The item to choose is queued before the right click, which then runs it.
        platform->queuePopupChoice(text);
        // Whatever dialog the item opens is answered with 0.
        platform->queueDialogResult(0);
        QTest::mouseClick(picture(), Qt::RightButton, {}, pixelOf(point.x(), point.y()));
        QCOMPARE(platform->popupMenus.size(), 1);
        // Exactly the one expected dialog was run, or none when the row names none.
        QCOMPARE(platform->dialogsRun, dialog.isEmpty() ? QStringList() : QStringList{dialog});
        QCOMPARE(platform->messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(platform->clipboard, clipboard);
        for (const QString& title : gone)
            QVERIFY2(test::elementsTitled(doc(), title).isEmpty(), qPrintable(title));
        releaseCopiedElement();
    }

    // The picture's entries are the window's actions: the same enabled
    // state and the same command as the menu bar's.
    void contextMenuShowsTheWindowsActions()
    {
        buildCrafted();
        show();
        platform->queuePopupChoice(QString());
        QTest::mouseClick(picture(), Qt::RightButton, {}, pixelOf(50, 10));
        QCOMPARE(platform->popupMenuActions.size(), 1);
        int shown = 0;
        for (QAction* entry : platform->popupMenuActions.at(0)) {
            // Separators and null entries are skipped; everything else must be one of the window's
            // actions.
            if (!entry || entry->isSeparator())
                continue;
            ++shown;
            // The very same QAction object, found by its objectName.
            QCOMPARE(window->commands().action(entry->objectName()), entry);
        }
        // Every non-separator item of the recorded menu was checked.
        QCOMPARE(shown, platform->popupMenus.at(0).count() - platform->popupMenus.at(0).count("-"));
    }

    // Paste Appearance from the picture's menu is the Edit menu's: the
    // selection is restyled and refitted where it stands; nothing else moves.
    void pasteAppearanceFromThePictureMenuLaysNothingOut_data()
    {
        QTest::addColumn<bool>("fromPictureMenu");
        QTest::newRow("picture's menu") << true;
        QTest::newRow("Edit menu") << false;
    }

    void pasteAppearanceFromThePictureMenuLaysNothingOut()
    {
        QFETCH(bool, fromPictureMenu);
        buildCrafted();
        show();
        // The source element is not in the document; only its font size of 24 differs from a plain
        // event.
        auto styled = std::make_unique<Handelse>(QStringLiteral("Styled"));
        styled->fontSize = 24;
        setCopiedElement(*styled);
        QTest::mouseClick(picture(), Qt::LeftButton, {}, pixelOf(50, 10));
        QCOMPARE(selectedTitle(), QStringLiteral("E1"));
        // The places before the paste. Measured from the first event, they ignore a shift of the
        // whole diagram.
        const QList<QPoint> places = placesFromTheFirstEvent();
        // The count before the paste, so the check below does not depend on the baseline.
        const int states = doc().undoStateCount();
        if (fromPictureMenu) {
            platform->queuePopupChoice(DynStrings::strMenuEditPasteAppearance());
            QTest::mouseClick(picture(), Qt::RightButton, {}, pixelOf(50, 10));
        } else {
            QVERIFY(test::triggerCommand(*window, "EditPasteUtseende"));
        }
        releaseCopiedElement();
        QCOMPARE(doc().Handelserna.at(0)->fontSize, 24);
        // Restyling E1 moved no element relative to the first event.
        QCOMPARE(placesFromTheFirstEvent(), places);
        QCOMPARE(selectedTitle(), QStringLiteral("E1"));
        // One undo state for the paste.
        QCOMPARE(doc().undoStateCount(), states + 1);
    }

    // A text box nudged by the keys moves alone: the events keep their places.
    void nudgedTextBoxMovesNothingElse()
    {
        buildCrafted();
        show();
        // (60, 210) is T's drawn place.
        QTest::mouseClick(picture(), Qt::LeftButton, {}, pixelOf(60, 210));
        QCOMPARE(selectedTitle(), QStringLiteral("T"));
        const QList<QPoint> places = placesFromTheFirstEvent();
        const Fritext& box = *doc().Handelserna.at(1)->Fritexter.at(0);
        const int y = box.Ypos;
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(picture(), Qt::Key_Down, Qt::ShiftModifier);
        QVERIFY(box.Ypos > y);
        QList<QPoint> after = placesFromTheFirstEvent();
        // Entry 5 of the list is taken to be the box; it is the only entry allowed to differ.
        after[5].ry() = places.at(5).y(); // the box itself
        QCOMPARE(after, places);
        // Six key presses add six states to the one from show.
        QCOMPARE(doc().undoStateCount(), 7);
    }

    // The window's own host carries the item to the real command: Reset Size
    // gives a hand-widened event back its fitted width, as one undo step.
    void contextMenuResetSizeReachesTheWindow()
    {
        buildCrafted();
        show();
        Handelse& e2 = *doc().Handelserna.at(1);
        QTest::mouseClick(picture(), Qt::LeftButton, {}, pixelOf(250, 135));
        QCOMPARE(selectedTitle(), QStringLiteral("E2"));
        // Widened by hand after the selection, without an undo state, so the count taken next
        // includes nothing from it.
        e2.w = 300;
        const int statesBefore = doc().undoStateCount();
        platform->queuePopupChoice(DynStrings::strMenuAnalysdelResetS());
        QTest::mouseClick(picture(), Qt::RightButton, {}, pixelOf(250, 135));
        // Reset Size returned a width below the hand-set 300.
        QVERIFY2(e2.w < 300, qPrintable(QString::number(e2.w)));
        QCOMPARE(doc().undoStateCount(), statesBefore + 1);
    }

};

// Generates main() for this test class; the .moc include that follows builds the Qt meta-object
// code the class's Q_OBJECT needs.
QTEST_MAIN(PictureEditingTest)
#include "tst_pictureediting.moc"
