// Editing on the picture, driven by real mouse, key and wheel events on the
// document window's picture.
#include "TableSamples.h"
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

struct Box {
    int x, y, w, h;
};

} // namespace

class PictureEditingTest : public test::WindowTestCase {
    Q_OBJECT

    DocumentSettings& settings() { return doc().DokumentParametrar; }
    QWidget* picture() { return window->huvudbilden(); }

    Handelse& addEvent(const QString& title, Box box)
    {
        auto event = std::make_unique<Handelse>(title);
        Handelse* raw = event.get();
        doc().AddHandelse(std::move(event), -1);
        place(*raw, box);
        return *raw;
    }

    static void place(QUORObjekt& element, Box box)
    {
        element.Xpos = box.x, element.Ypos = box.y, element.w = box.w, element.h = box.h;
        element.fastVidd = true;
        element.autoHojd = false;
    }

    Fritext& addTextBox(Handelse& event, const QString& title, Box own)
    {
        const int index = event.AddFritext(std::make_unique<Fritext>(title, &event));
        Fritext& box = *event.Fritexter.at(index);
        place(box, own);
        box.namn = title;
        return box;
    }

    // Shows the document as it stands: numbers, table, first undo state,
    // zoom and scroll origin; the picture is left as the geometry says.
    void show(double zoom = 1.25, QPoint origin = {0, 0})
    {
        settings().setReal(SettingKey::bildSkala, zoom);
        doc().RenumberAll();
        window->FyllTabellen();
        window->hScroll()->setRange(-1000, 5000);
        window->vScroll()->setRange(0, 5000);
        window->hScroll()->setValue(origin.x());
        window->vScroll()->setValue(origin.y());
        window->repaintPicture();
        doc().undoStates.clear();
        doc().undoPoint = -1;
        window->UndoSaveState();
        doc().setChanged(false);
    }

    // The picture pixel whose document point is (x, y) at the zoom and
    // scroll origin the window shows.
    QPoint pixelOf(int x, int y)
    {
        const double zoom = static_cast<float>(settings().bildSkala());
        return {qCeil((x - window->hScroll()->value()) * zoom),
                qCeil((y - window->vScroll()->value()) * zoom)};
    }

    void dragBy(QPoint from, QPoint by, Qt::KeyboardModifiers keys = {})
    {
        QTest::mousePress(picture(), Qt::LeftButton, keys, from);
        QTest::mouseMove(picture(), from + by);
        QTest::mouseRelease(picture(), Qt::LeftButton, keys, from + by);
    }

    QString selectedTitle() { return doc().valtElement ? doc().valtElement->namn : QString(); }
    QString selectedRowTitle()
    {
        const int row = table().selectedRow();
        return row < 0 ? QString() : window->GetDetta(row)->namn;
    }

    QStringList eventTitles()
    {
        QStringList titles;
        for (const auto& event : doc().Handelserna)
            titles << event->namn;
        return titles;
    }

    // One event of each reach: E1 with a cause drawn over E2's box; E2 with
    // a deviation whose second box is drawn, a barrier and a text box.
    void buildCrafted()
    {
        Handelse& e1 = addEvent(QStringLiteral("E1"), {0, 0, 100, 40});
        place(*test::addCause(e1, QStringLiteral("C1")), {200, 100, 100, 30});
        Handelse& e2 = addEvent(QStringLiteral("E2"), {200, 100, 100, 40});
        e2.SetAvvikelse(std::make_unique<Avvikelse>(QString(), &e2));
        Avvikelse& deviation = *e2.Avvikelsen;
        deviation.namn = QStringLiteral("D");
        deviation.SetRitas(0, true);
        place(deviation, {400, 0, 100, 30});
        deviation.Xpos2 = 400, deviation.Ypos2 = 50, deviation.w2 = 100, deviation.h2 = 30;
        e2.SetBarriar(std::make_unique<Barriar>(QStringLiteral("B"), &e2));
        Barriar& barrier = *e2.Barriaren;
        barrier.Xpos = 600, barrier.Ypos = 0, barrier.w = 12, barrier.h = 40;
        addTextBox(e2, QStringLiteral("T"), {-150, 100, 100, 30});
    }

    Barriar& crafedBarrier() { return *doc().Handelserna.at(1)->Barriaren; }

private slots:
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
        QTest::newRow("zoom 1.25, scrolled") << 1.25 << QPoint(10, 10) << QPoint(100, 50) << QPoint(90, 50);
        // The zoom is single precision and the fraction is dropped.
        QTest::newRow("zoom 0.8") << 0.8 << QPoint(0, 0) << QPoint(100, 40) << QPoint(124, 49);
    }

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
        addEvent(QStringLiteral("beyond"), {point.x() + 1, point.y() + 1, 60, 20});
        show(zoom, origin);
        QTest::mouseClick(picture(), Qt::LeftButton, {}, pixel);
        QCOMPARE(selectedTitle(), QStringLiteral("corner"));
    }

    void hitOrder_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("deviationsShown");
        QTest::newRow("earlier event's cause over later box") << QPoint(250, 110) << "C1" << true;
        QTest::newRow("later box outside the cause") << QPoint(250, 135) << "E2" << true;
        QTest::newRow("top-left corner") << QPoint(0, 0) << "E1" << true;
        QTest::newRow("bottom-right corner") << QPoint(100, 40) << "E1" << true;
        QTest::newRow("just outside") << QPoint(101, 41) << "" << true;
        QTest::newRow("deviation box 2") << QPoint(450, 60) << "D" << true;
        QTest::newRow("hidden deviation") << QPoint(450, 10) << "D" << false;
        QTest::newRow("barrier bar") << QPoint(605, 20) << "B" << true;
        QTest::newRow("text box at its event's place") << QPoint(60, 210) << "T" << true;
        QTest::newRow("text box's own place is empty") << QPoint(-140, 110) << "" << true;
    }

    void hitOrder()
    {
        QFETCH(QPoint, point);
        QFETCH(QString, selected);
        QFETCH(bool, deviationsShown);
        buildCrafted();
        settings().setBool(SettingKey::visaAvvikelser, deviationsShown);
        show(1.25, {-200, 0});
        QTest::mouseClick(picture(), Qt::LeftButton, {}, pixelOf(point.x(), point.y()));
        QCOMPARE(selectedTitle(), selected);
        QCOMPARE(selectedRowTitle(), selected); // the table follows
        if (doc().valtElement)
            QVERIFY(doc().valtElement->markeratElement);
    }

    void barrierLabelSelects()
    {
        buildCrafted();
        show();
        const QRect label = crafedBarrier().GetLabelRect();
        QTest::mouseClick(picture(), Qt::LeftButton, {}, pixelOf(label.center().x(), label.center().y()));
        QCOMPARE(selectedTitle(), QStringLiteral("B"));
    }

    void pressOnSecondBoxMarksIt()
    {
        buildCrafted();
        show();
        auto& deviation = *doc().Handelserna.at(1)->Avvikelsen;
        QTest::mouseClick(picture(), Qt::LeftButton, {}, pixelOf(450, 60));
        QVERIFY(deviation.andraRutanMarkerad);
        QTest::mouseMove(picture(), pixelOf(450, 10));
        QVERIFY(!deviation.andraRutanMarkerad);
    }

    void gripsAndCursors_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<bool>("width");
        QTest::addColumn<bool>("height");
        QTest::newRow("corner: width wins") << QPoint(100, 40) << int(Qt::SizeHorCursor) << true << false;
        QTest::newRow("right band") << QPoint(93, 10) << int(Qt::SizeHorCursor) << true << false;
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
        const QPoint first = pixelOf(50, 10);
        QTest::mouseClick(picture(), Qt::LeftButton, {}, first);
        platform->queuePopupChoice(QString()); // dismissed
        QTest::mouseClick(picture(), Qt::RightButton, {}, pixelOf(250, 135));
        QCOMPARE(selectedTitle(), QStringLiteral("E2"));
        QCOMPARE(selectedRowTitle(), QStringLiteral("E2"));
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
        const int lines = QApplication::wheelScrollLines();
        QTest::newRow("one notch down") << QPoint(0, -120) << QPoint() << false << QPoint(100, 100 + lines);
        QTest::newRow("one notch up") << QPoint(0, 120) << QPoint() << false << QPoint(100, 100 - lines);
        QTest::newRow("shift turns sideways") << QPoint(0, -120) << QPoint() << true << QPoint(100 + lines, 100);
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
        QWheelEvent wheel(at, picture()->mapToGlobal(at), pixels, angle, Qt::NoButton,
                          shift ? Qt::ShiftModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(picture(), &wheel);
        QCOMPARE(QPoint(window->hScroll()->value(), window->vScroll()->value()), origin);
        QCOMPARE(doc().undoStateCount(), 1);
    }
};

QTEST_MAIN(PictureEditingTest)
#include "tst_pictureediting.moc"
