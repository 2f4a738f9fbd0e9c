// What the renderer, the element drawings and the picture's drag preview put
// on the screen, checked at chosen pixels of a rendered image. Element texts
// are switched off where a pixel could fall on a glyph.
#include "ModelBuilders.h"
#include "Selecting.h"
#include "SampleAnalysis.h"
#include "TextInk.h"
#include "core/Rounding.h"
#include "diagram/DiagramRenderer.h"
#include "diagram/DrawingTools.h"
#include "diagram/Layout.h"
#include "diagram/PageSetupText.h"
#include "diagram/PictureView.h"
#include "document/AnalysisDocument.h"
#include "model/BoxText.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace orlev;
using namespace orlev::test;

namespace {

constexpr QRgb kBackground = 0xFFF0F0F0;
constexpr QRgb kLine = 0xFFFF0000;
constexpr QRgb kEventFill = 0xFFFFFF00;
constexpr QRgb kFrame = 0xFF0000FF;
constexpr QRgb kBarFill = 0xFF00C000;
constexpr QRgb kPreview = 0xFFFFA020;

void noText(QUORObjekt& element)
{
    for (int i = 0; i < element.dennaKolumnRitas.size(); ++i)
        element.dennaKolumnRitas[i] = false;
}

// A document with the test colours and an event per box given, placed by
// hand (no layout), without texts.
struct Picture {
    AnalysisDocument doc;

    Picture()
    {
        doc.DokumentParametrar.setColour(SettingKey::bakgrundsColor, kBackground & 0xFFFFFF);
        doc.DokumentParametrar.setColour(SettingKey::linjeColor, kLine & 0xFFFFFF);
    }

    Handelse& event(int x, int y, int w = 120, int h = 30, int arrowStyle = 0)
    {
        auto e = std::make_unique<Handelse>(QStringLiteral("E"));
        setBox(*e, x, y, w, h);
        e->typ = arrowStyle;
        e->backColor = kEventFill & 0xFFFFFF;
        e->frameColor = 0x01000000 | (kFrame & 0xFFFFFF); // the top byte is not alpha
        noText(*e);
        Handelse& raw = *e;
        doc.AddHandelse(std::move(e), -1);
        doc.RenumberAll();
        return raw;
    }

    // The picture view's painting at `zoom` from origin (0, 0) during `drag`.
    QImage paintView(const DragState& drag, double zoom, bool shift = false)
    {
        doc.DokumentParametrar.setReal(SettingKey::bildSkala, zoom);
        PictureView view;
        view.resize(400, 200);
        view.setDocument(&doc);
        view.setShiftQuery([shift] { return shift; });
        view.setDragState(drag);
        QImage image(view.size(), QImage::Format_RGB32);
        QPainter painter(&image);
        view.paintPicture(painter);
        painter.end();
        return image;
    }

    QImage render(int x = 0, int y = 0, double scale = 1.0, QSize size = QSize(500, 300))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        RitaDennaYta(painter, doc, x, y, scale);
        return image;
    }
};

// True when some pixel within `radius` of (x, y) has colour `rgb`.
bool near(const QImage& image, int x, int y, QRgb rgb, int radius = 1)
{
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint p(x + dx, y + dy);
            if (image.rect().contains(p) && image.pixel(p) == rgb)
                return true;
        }
    }
    return false;
}

// A drag under way from `first` to `now` (picture pixels).
DragState dragging(QPoint first, QPoint now, bool width = false, bool height = false)
{
    DragState drag;
    drag.isDragging = true;
    drag.isChangingWidth = width;
    drag.isChangingHeight = height;
    drag.firstX = first.x();
    drag.firstY = first.y();
    drag.mPosX = now.x();
    drag.mPosY = now.y();
    return drag;
}

QString hex(QRgb rgb)
{
    return QString::number(rgb, 16);
}

} // namespace

#define QCOMPARE_PIXEL(image, x, y, rgb)                                                           \
    QVERIFY2((image).pixel((x), (y)) == (rgb),                                                     \
             qPrintable(QStringLiteral("pixel (%1, %2) is %3, expected %4")                        \
                            .arg(x).arg(y).arg(hex((image).pixel((x), (y)))).arg(hex(rgb))))

class TestRendering : public QObject {
    Q_OBJECT
private slots:
    void backgroundAndEventBox();
    void timeLineArrows_data();
    void timeLineArrows();
    void barrierForms_data();
    void barrierForms();
    void barrierLabelRecorded();
    void barrierLabelWidthLimit_data();
    void barrierLabelWidthLimit();
    void selectedBarrierLeavesItsLabelClear_data();
    void selectedBarrierLeavesItsLabelClear();
    void deviationBoxesAndLines();
    void causeConnectorLines();
    void thinLinesStayWhenZoomedOut();
    void selectionFrame();
    void hiddenKindsAreNotDrawn();
    void pageGrid();
    void scaleAndOrigin();
    void partialPictureEqualsCrop();
    void overflowingTextIsNotSkipped();
    void degenerateValuesDrawSafely();

    void widthPreview();
    void widthPreviewShowsTheResizedBox_data();
    void widthPreviewShowsTheResizedBox();
    void movePreviewSnapsWithShift_data();
    void movePreviewSnapsWithShift();
    void textBoxPreviewShowsItsEventAndTarget();
    void noPreviewWithoutDrag();
};

void TestRendering::backgroundAndEventBox()
{
    Picture p;
    p.event(60, 20);
    const QImage image = p.render();
    QCOMPARE_PIXEL(image, 2, 2, kBackground);
    QCOMPARE_PIXEL(image, 499, 299, kBackground);
    QCOMPARE_PIXEL(image, 120, 35, kEventFill);
    QCOMPARE_PIXEL(image, 60, 35, kFrame);  // frame of pen 2 inside the box
    QCOMPARE_PIXEL(image, 61, 35, kFrame);
    QCOMPARE_PIXEL(image, 62, 35, kEventFill);
    QCOMPARE_PIXEL(image, 59, 35, kBackground);
    QCOMPARE_PIXEL(image, 179, 49, kFrame);
    QCOMPARE_PIXEL(image, 180, 50, kBackground);
}

// Two events in a row at scale 1: the tail anchor is (180, 35), the head
// anchor (237, 35).
void TestRendering::timeLineArrows_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QList<QPoint>>("lit");
    QTest::addColumn<QList<QPoint>>("dark");
    QTest::newRow("solid") << 0 << QList<QPoint>{{181, 35}, {210, 35}, {234, 35}}
                           << QList<QPoint>{{210, 40}, {30, 17}};
    QTest::newRow("any other value is solid") << 3 << QList<QPoint>{{210, 35}} << QList<QPoint>{};
    QTest::newRow("dotted: short arrow and three dashes")
        << 1 << QList<QPoint>{{190, 35}, {237, 35}, {231, 35}, {225, 35}}
        << QList<QPoint>{{210, 35}, {234, 35}, {228, 35}};
    QTest::newRow("none") << 2 << QList<QPoint>{} << QList<QPoint>{{190, 35}, {210, 35}, {230, 35}};
}

void TestRendering::timeLineArrows()
{
    QFETCH(int, style);
    QFETCH(QList<QPoint>, lit);
    QFETCH(QList<QPoint>, dark);
    Picture p;
    p.event(60, 20, 120, 30, 0); // the first event never gets an arrow
    p.event(240, 20, 120, 30, style);
    const QImage image = p.render();
    for (const QPoint& at : lit)
        QCOMPARE_PIXEL(image, at.x(), at.y(), kLine);
    for (const QPoint& at : dark)
        QCOMPARE_PIXEL(image, at.x(), at.y(), kBackground);
    if (style == 0) // the head's strokes run back from the tip at 45 degrees
        QVERIFY(near(image, 232, 32, kLine) && near(image, 232, 38, kLine));
}

// A 12 x 40 bar at (114, 70), pen 2: what shows in the bar, in the gap and
// on either side of it.
void TestRendering::barrierForms_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QRgb>("inBar");      // (120, 75)
    QTest::addColumn<QRgb>("inGap");      // (120, 85)
    QTest::addColumn<QRgb>("rightArrow"); // (140, 90)
    QTest::addColumn<QRgb>("leftSideDash"); // (114, 78), where the dashed form leaves a gap
    QTest::newRow("functional") << 0 << kBarFill << kBarFill << kBackground << kFrame;
    QTest::newRow("broken") << 1 << kBarFill << kBackground << kFrame << kFrame;
    QTest::newRow("lacking") << 2 << kBackground << kBackground << kFrame << kBackground;
    QTest::newRow("other values: lacking") << 7 << kBackground << kBackground << kFrame << kBackground;
}

void TestRendering::barrierForms()
{
    QFETCH(int, form);
    QFETCH(QRgb, inBar);
    QFETCH(QRgb, inGap);
    QFETCH(QRgb, rightArrow);
    QFETCH(QRgb, leftSideDash);
    Picture p;
    Handelse& e = p.event(60, 20);
    Barriar& barrier = addBarrier(e);
    setBox(barrier, 114, 70, 12, 40);
    barrier.typ = form;
    barrier.backColor = kBarFill & 0xFFFFFF;
    barrier.frameColor = kFrame & 0xFFFFFF;
    noText(barrier);
    const QImage image = p.render();
    QCOMPARE_PIXEL(image, 120, 75, inBar);
    QCOMPARE_PIXEL(image, 120, 85, inGap);
    QCOMPARE_PIXEL(image, 140, 90, rightArrow);
    QCOMPARE_PIXEL(image, 114, 78, leftSideDash);
    QCOMPARE_PIXEL(image, 100, 90, kFrame); // every form's arrow comes from the left
    QCOMPARE_PIXEL(image, 114, 72, kFrame); // the top of the left side
    QCOMPARE_PIXEL(image, 80, 90, kBackground); // 25 beyond the bar is where the arrow starts
    // An empty label records an empty rectangle under the bar.
    barrier.UpdateLabelRect();
    QCOMPARE(barrier.textensYtaW, 0);
    QCOMPARE(barrier.textensYtaY, 70 + 40 + 5);
}

// The label's rectangle is recorded by the layout (UpdateLabelRect), measured
// at the unscaled font size; drawing at any zoom leaves it as it is.
void TestRendering::barrierLabelRecorded()
{
    Picture p;
    Handelse& e = p.event(60, 20, 120, 30);
    Barriar& barrier = addBarrier(e, QStringLiteral("Alarm"));
    setBox(barrier, 114, 70, 12, 40);
    barrier.fastVidd = false;
    barrier.textensYtaW = 200; // the limit a user left; the text is narrower
    barrier.UpdateLabelRect();
    p.render(0, 0, 1.0);
    const QRect atOne(barrier.textensYtaX, barrier.textensYtaY, barrier.textensYtaW, barrier.textensYtaH);
    const int textWidth = static_cast<int>(measureTextWidth(barrier.GetLabelText(), barrier.rutFont,
                                                            barrier.fontSize, false));
    QCOMPARE(atOne.width(), textWidth);
    QCOMPARE(atOne.x(), static_cast<int>(120 - textWidth / 2.0));
    QCOMPARE(atOne.y(), 70 + 40 + 5);
    QVERIFY(atOne.height() > 0);
    p.render(0, 0, 2.0);
    QCOMPARE(QRect(barrier.textensYtaX, barrier.textensYtaY, barrier.textensYtaW, barrier.textensYtaH),
             atOne);

    // A fixed-width label longer than its event is as wide as the event.
    barrier.fastVidd = true;
    barrier.namn = QStringLiteral("A label far wider than the event it stands under");
    p.render(0, 0, 1.25);
    QCOMPARE(barrier.textensYtaW, atOne.width()); // not recorded by drawing
    barrier.UpdateLabelRect();
    QCOMPARE(barrier.textensYtaW, 120);
    QCOMPARE(barrier.textensYtaX, 60);
}

namespace {

const QString kLabel = QStringLiteral("Alarm panel checked daily");

// An event at (60, 20) and its barrier at (114, 70) labelled `kLabel`, all
// in the test colours: the label's text is the only ink in the picture.
Barriar& labelledBarrier(Picture& p, int storedWidth, bool fixedWidth)
{
    Handelse& e = p.event(60, 20, 120, 30);
    Barriar& barrier = addBarrier(e, kLabel);
    setBox(barrier, 114, 70, 12, 40);
    barrier.frameColor = kFrame & 0xFFFFFF;
    barrier.backColor = kBarFill & 0xFFFFFF;
    barrier.fastVidd = fixedWidth;
    barrier.textensYtaW = storedWidth;
    barrier.UpdateLabelRect(); // as the layout records it
    return barrier;
}

} // namespace

// A label is as wide as its text up to its stored width, and wraps beyond
// it; a stored width of 0 (or less) sets no limit: one line.
void TestRendering::barrierLabelWidthLimit_data()
{
    QTest::addColumn<int>("storedWidth");
    QTest::addColumn<int>("lines");
    QTest::newRow("no width stored") << 0 << 1;
    QTest::newRow("negative width") << -40 << 1;
    QTest::newRow("wider than the text") << 400 << 1;
    QTest::newRow("narrower than the text") << 60 << 2;
}

void TestRendering::barrierLabelWidthLimit()
{
    QFETCH(int, storedWidth);
    QFETCH(int, lines);
    Picture p;
    Barriar& barrier = labelledBarrier(p, storedWidth, false);
    const QImage image = p.render();
    const double textWidth = measureTextWidth(kLabel, barrier.rutFont, barrier.fontSize, false);
    const int lineHeight = measureTextHeight(QStringLiteral("A"), barrier.rutFont, barrier.fontSize, false, 0);
    QCOMPARE(barrier.textensYtaH, measureTextHeight(kLabel, barrier.rutFont, barrier.fontSize, false,
                                                    barrier.GetLabelWrapWidth()));
    QVERIFY2(std::abs(barrier.textensYtaH - lines * lineHeight) <= lines, qPrintable(QString::number(barrier.textensYtaH)));
    QCOMPARE(barrier.textensYtaW, lines == 1 ? int(textWidth) : storedWidth);
    // The extent the layout sees ends with the label.
    QCOMPARE(barrier.GetMaxPoint().y(), barrier.textensYtaY + barrier.textensYtaH);
    // What is drawn: as many lines as measured, as wide as recorded.
    const Ink ink = inkIn(image, QRect(0, 112, image.width(), image.height() - 112));
    QVERIFY(ink.any());
    QVERIFY2(ink.bottom - ink.top < lines * lineHeight + 2,
             qPrintable(QStringLiteral("ink %1..%2").arg(ink.top).arg(ink.bottom)));
    QVERIFY(ink.bottom - ink.top > (lines - 1) * lineHeight);
    QVERIFY(ink.left >= barrier.textensYtaX - 1);
    QVERIFY(ink.right <= barrier.textensYtaX + barrier.textensYtaW + 1);
}

// Selecting a barrier adds its frames around the bar and the label and
// covers nothing that was drawn: every pixel of the label's text stays.
void TestRendering::selectedBarrierLeavesItsLabelClear_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("storedWidth");
    QTest::addColumn<bool>("fixedWidth");
    QTest::newRow("one line") << 1.0 << 0 << false;
    QTest::newRow("one line, zoomed in") << 2.0 << 0 << false;
    QTest::newRow("one line, zoomed out") << 0.5 << 0 << false;
    QTest::newRow("wrapped") << 1.0 << 60 << false;
    QTest::newRow("wrapped, zoomed in") << 2.0 << 60 << false;
    QTest::newRow("event's width") << 1.5 << 0 << true;
}

void TestRendering::selectedBarrierLeavesItsLabelClear()
{
    QFETCH(double, zoom);
    QFETCH(int, storedWidth);
    QFETCH(bool, fixedWidth);
    Picture p;
    Barriar& barrier = labelledBarrier(p, storedWidth, fixedWidth);
    const QSize size(600, 500);
    const QImage plain = p.render(0, 0, zoom, size);
    barrier.markeratElement = true;
    test::selectIn(p.doc, &barrier);
    const QImage selected = p.render(0, 0, zoom, size);
    int inked = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (!isText(plain.pixel(x, y)))
                continue;
            ++inked;
            QVERIFY2(selected.pixel(x, y) == plain.pixel(x, y),
                     qPrintable(QStringLiteral("text pixel (%1, %2) covered").arg(x).arg(y)));
        }
    }
    QVERIFY(inked > 0);
    QVERIFY(selected != plain); // the frames are there
}

void TestRendering::deviationBoxesAndLines()
{
    Picture p;
    Handelse& e = p.event(60, 20);
    Avvikelse& deviation = addDeviation(e);
    noText(deviation);
    deviation.SetRitas(4, true); // box 1 title
    deviation.SetRitas(1, true); // box 2 title
    setBox(deviation, 126, 70, 80, 30);
    deviation.Xpos2 = 34;
    deviation.Ypos2 = 70;
    deviation.w2 = 80;
    deviation.h2 = 30;
    deviation.backColor = 0x00FFC0C0;
    deviation.boxAppearance(2).backColor = 0x00C0C0FF;
    const QImage image = p.render();
    QCOMPARE_PIXEL(image, 196, 95, 0xFFFFC0C0);
    QCOMPARE_PIXEL(image, 104, 95, 0xFFC0C0FF);
    // Lines from the boxes' top centres (166, 70) and (74, 70) to the event's
    // bottom, box 1's ending one pen width left of the centre.
    QVERIFY(near(image, 142, 59, kLine));
    QVERIFY(near(image, 96, 59, kLine));

    // Without any field, neither box nor line is drawn.
    noText(deviation);
    const QImage bare = p.render();
    QCOMPARE_PIXEL(bare, 196, 95, kBackground);
    QVERIFY(!near(bare, 142, 59, kLine));
}

void TestRendering::causeConnectorLines()
{
    Picture p;
    Handelse& e = p.event(60, 80);
    Orsak& cause = addCause(e, QStringLiteral("C"));
    setBox(cause, 70, 30, 100, 30); // centred over the event: a vertical line
    cause.backColor = 0x00E0E0E0;
    noText(cause);
    Orsak& sub = addCause(cause, QStringLiteral("S"));
    setBox(sub, 200, 0, 100, 20); // far right of its cause: a slanted line
    noText(sub);
    const QImage image = p.render();
    QCOMPARE_PIXEL(image, 120, 70, kLine);     // between cause (bottom 60) and event (top 80)
    QCOMPARE_PIXEL(image, 140, 70, kBackground);
    QCOMPARE_PIXEL(image, 120, 45, 0xFFE0E0E0); // the cause's box covers the line's end
    // From the sub-cause's bottom centre (250, 20) to the cause's top centre (120, 30).
    QVERIFY(near(image, 185, 25, kLine));
}

// Line sizes below one pixel at a small zoom still draw: the time-line
// arrow, the line to a cause and the line to a deviation box are one pixel.
void TestRendering::thinLinesStayWhenZoomedOut()
{
    Picture p;
    p.doc.DokumentParametrar.setReal(SettingKey::huvudLinjeStorlek, 0.75);
    p.doc.DokumentParametrar.setReal(SettingKey::annanLinjeStorlek, 0.75);
    Handelse& e = p.event(100, 100);
    p.event(400, 100);
    Orsak& cause = addCause(e, QStringLiteral("C"));
    setBox(cause, 110, 0, 100, 30); // the line runs from y 30 to 100
    noText(cause);
    Avvikelse& deviation = addDeviation(e);
    noText(deviation);
    deviation.SetRitas(6, true);
    deviation.verkligtUtfall = QStringLiteral(" ");
    setBox(deviation, 300, 200, 80, 30); // box 1 far right: a slanted line
    const double zoom = 0.64;
    const QImage image = p.render(0, 0, zoom);
    auto at = [zoom](double v) { return drawing::mapPoint(v, 0, zoom); };
    // The arrow from the first event's tail (220, 115) to the second one's head.
    QVERIFY(near(image, at(300), at(115), kLine));
    QVERIFY(near(image, at(160), at(65), kLine));  // straight down from the cause
    QVERIFY(near(image, at(250), at(165), kLine)); // towards the deviation's box 1
}

void TestRendering::selectionFrame()
{
    Picture p;
    Handelse& e = p.event(60, 20);
    const QImage plain = p.render();
    QCOMPARE_PIXEL(plain, 55, 35, kBackground);
    test::selectIn(p.doc, &e);
    const QImage selected = p.render();
    const QRgb highlight = drawing::highlightColour().rgb();
    // Round(6) outside the box with a pen of Round(4): x 54 to 57.
    QCOMPARE_PIXEL(selected, 54, 35, highlight);
    QCOMPARE_PIXEL(selected, 57, 35, highlight);
    QCOMPARE_PIXEL(selected, 58, 35, kBackground);
    QCOMPARE_PIXEL(selected, 120, 15, highlight);
}

void TestRendering::hiddenKindsAreNotDrawn()
{
    Picture p;
    Handelse& e = p.event(60, 80);
    Orsak& cause = addCause(e, QStringLiteral("C"));
    setBox(cause, 70, 30, 100, 30);
    cause.backColor = 0x00E0E0E0;
    Barriar& barrier = addBarrier(e);
    setBox(barrier, 114, 130, 12, 40);
    barrier.typ = 0;
    barrier.backColor = kBarFill & 0xFFFFFF;
    QCOMPARE_PIXEL(p.render(), 120, 150, kBarFill);
    p.doc.DokumentParametrar.setBool(SettingKey::visaOrsaker, false);
    p.doc.DokumentParametrar.setBool(SettingKey::visaBarriarer, false);
    const QImage image = p.render();
    QCOMPARE_PIXEL(image, 120, 45, kBackground);
    QCOMPARE_PIXEL(image, 120, 70, kBackground);
    QCOMPARE_PIXEL(image, 120, 150, kBackground);
}

void TestRendering::pageGrid()
{
    Picture p;
    p.doc.DokumentParametrar.setBool(SettingKey::visaUtskriftsYta, true);
    const QImage none = p.render(300, 0, 1.0, QSize(800, 100));
    QCOMPARE_PIXEL(none, 200, 50, kBackground); // "nil": no page setup, no grid
    p.doc.DokumentParametrar.setText(
        SettingKey::utskriftsInstallning,
        QStringLiteral("ORLEV-PageSetup 1;width=500;height=400;left=0;top=0;right=0;bottom=0"));
    const QImage image = p.render(300, 0, 1.0, QSize(800, 100));
    const QRgb highlight = drawing::highlightColour().rgb();
    QVERIFY(near(image, 200, 50, highlight, 0) || near(image, 199, 50, highlight, 0));
    QVERIFY(near(image, 700, 50, highlight, 0) || near(image, 699, 50, highlight, 0));
    QCOMPARE_PIXEL(image, 450, 50, kBackground);
    p.doc.DokumentParametrar.setBool(SettingKey::visaUtskriftsYta, false);
    QCOMPARE_PIXEL(p.render(300, 0, 1.0, QSize(800, 100)), 200, 50, kBackground);
}

// At scale 2 from origin (100, 0) an event at x 60 begins at pixel -80.
void TestRendering::scaleAndOrigin()
{
    Picture p;
    p.event(60, 20, 120, 30);
    const QImage image = p.render(100, 0, 2.0);
    QCOMPARE_PIXEL(image, 2, 60, kEventFill);
    QCOMPARE_PIXEL(image, 158, 60, kFrame);    // right edge at Round(2 x 80) = 160, pen 4 inside
    QCOMPARE_PIXEL(image, 161, 60, kBackground);
    QCOMPARE_PIXEL(image, 100, 41, kFrame);    // top edge at 40
    QCOMPARE_PIXEL(image, 100, 38, kBackground);
}

// Drawing a part of the diagram at its origin gives exactly that part of
// the whole picture: skipping what lies outside changes nothing.
void TestRendering::partialPictureEqualsCrop()
{
    AnalysisDocument doc;
    buildSampleAnalysis(doc);
    test::selectIn(doc, doc.Handelserna.front()->Orsaker.front().get());
    JusteraAllasPositioner(doc);
    AnpassaPositionSetYtterstaPunkten(doc);
    const QSize whole(doc.ytterstaPunkten[0] + 12, doc.ytterstaPunkten[1] + 12);
    QImage full(whole, QImage::Format_RGB32);
    {
        QPainter painter(&full);
        RitaDennaYta(painter, doc, 0, 0, 1.0);
    }
    const QRect parts[] = {QRect(150, 40, 200, 150), QRect(whole.width() - 180, 10, 170, 120),
                           QRect(0, whole.height() - 60, 90, 60)};
    for (const QRect& part : parts) {
        QImage image(part.size(), QImage::Format_RGB32);
        QPainter painter(&image);
        RitaDennaYta(painter, doc, part.x(), part.y(), 1.0);
        painter.end();
        QCOMPARE(image, full.copy(part));
    }
}

// Text that does not fit its box runs on below it, and still shows when the
// box itself lies above the surface.
void TestRendering::overflowingTextIsNotSkipped()
{
    Picture p;
    Handelse& e = p.event(20, 20, 120, 20);
    e.SetRitas(2, true);
    e.fontSize = 20;
    e.beskrivning = QStringLiteral("A description far too long for a box only twenty units high, "
                                   "so that it runs on well below the bottom edge of its box.");
    const QImage full = p.render(0, 0, 1.0, QSize(300, 300));
    const QRect part(0, 120, 200, 100); // beyond any margin the skipping allows for boxes
    QImage image(part.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    RitaDennaYta(painter, p.doc, part.x(), part.y(), 1.0);
    painter.end();
    QCOMPARE(image, full.copy(part));
    bool inked = false;
    for (int y = 0; y < image.height() && !inked; ++y) {
        for (int x = 0; x < image.width() && !inked; ++x)
            inked = image.pixel(x, y) != kBackground;
    }
    QVERIFY(inked);
}

void TestRendering::degenerateValuesDrawSafely()
{
    Picture p;
    Handelse& first = p.event(60, 20, 0, 0);
    Handelse& second = p.event(60, 20, -40, 0); // coinciding anchors: a zero-length arrow
    first.lineSize = 0;
    first.fontSize = 0;
    first.SetRitas(1, true);
    second.lineSize = -3;
    second.fontSize = -10;
    second.SetRitas(1, true);
    Barriar& barrier = addBarrier(second);
    barrier.lineSize = 0;
    barrier.fontSize = 0;
    barrier.typ = 1;
    test::selectIn(p.doc, &barrier);
    p.doc.DokumentParametrar.setReal(SettingKey::huvudLinjeStorlek, 0);
    p.doc.DokumentParametrar.setReal(SettingKey::annanLinjeStorlek, -1);
    p.doc.DokumentParametrar.setBool(SettingKey::visaUtskriftsYta, true);
    p.doc.DokumentParametrar.setText(SettingKey::utskriftsInstallning,
                                     QStringLiteral("ORLEV-PageSetup 1;width=0;height=-5"));
    p.render();
    p.render(0, 0, 0.0);
    p.render(0, 0, -1.0);
    // A page grid far from the origin with a tiny page does not loop for ages.
    p.doc.DokumentParametrar.setText(
        SettingKey::utskriftsInstallning,
        QStringLiteral("ORLEV-PageSetup 1;width=72;height=72;left=35;top=35;right=35;bottom=35"));
    QVERIFY(PageSetupText::printableSize(p.doc.DokumentParametrar.utskriftsInstallning()));
    p.render(2000000000, 2000000000, 1.0);
    QImage empty(0, 0, QImage::Format_RGB32);
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin: Paint device returned engine == 0, type: 3");
    QPainter painter(&empty); // a null surface draws nothing
    RitaDennaYta(painter, p.doc, 0, 0, 1.0, QSize(0, 0));
}

void TestRendering::widthPreview()
{
    Picture p;
    Handelse& e = p.event(60, 20, 120, 30);
    e.autoHojd = false;
    test::selectIn(p.doc, &e);
    // 10 pixels at zoom 1.25: 8 units wider, 128 units drawn 160 pixels wide.
    QImage image = p.paintView(dragging({100, 0}, {110, 0}, true), 1.25);
    // Outline from pixel 75 (x 60) to 75 + 160, 3 pixels inside; height Round(1.25 x 30) = 38.
    QCOMPARE_PIXEL(image, 76, 40, kPreview);
    QCOMPARE_PIXEL(image, 233, 40, kPreview);
    QCOMPARE_PIXEL(image, 236, 40, kBackground);
    QCOMPARE_PIXEL(image, 150, 25, kPreview);
    QCOMPARE_PIXEL(image, 150, 62, kPreview);

    // A narrowing below 30 units stops at 30, drawn Round(1.25 x 30) = 38 wide.
    image = p.paintView(dragging({100, 0}, {-100, 0}, true), 1.25);
    QCOMPARE_PIXEL(image, 75 + 38 - 1, 40, kPreview);
    QCOMPARE_PIXEL(image, 75 + 38 + 1, 40, kEventFill);

    // The height grip: 20 pixels down at zoom 1 makes the outline 50 high.
    image = p.paintView(dragging({0, 100}, {0, 120}, false, true), 1.0);
    QCOMPARE_PIXEL(image, 100, 69, kPreview);
    QCOMPARE_PIXEL(image, 100, 71, kBackground);
}

// Narrowing a box makes its text wrap: the outline is as tall as the box the
// release gives (the element's own sizing at the new width), so the user sees
// the result before letting go.
void TestRendering::widthPreviewShowsTheResizedBox_data()
{
    QTest::addColumn<int>("kind"); // 0 event, 1 deviation box 2, 2 text box without auto height
    QTest::addColumn<double>("zoom");
    QTest::newRow("event at 1.25") << 0 << 1.25;
    QTest::newRow("event at 2.5") << 0 << 2.5;
    QTest::newRow("deviation box 2 at 1.25") << 1 << 1.25;
    QTest::newRow("text box at 1.25") << 2 << 1.25;
}

void TestRendering::widthPreviewShowsTheResizedBox()
{
    QFETCH(int, kind);
    QFETCH(double, zoom);
    Picture p;
    Handelse& e = p.event(20, 10, 150, 30);
    QUORObjekt* selected = &e;
    const QString words = QStringLiteral("Seal worn after a long service without any check");
    if (kind == 0) {
        e.namn = words;
        e.SetRitas(1, true);
    } else if (kind == 1) {
        Avvikelse& deviation = addDeviation(e);
        deviation.forvantatUtfall = words;
        deviation.SetRitas(3, true);
        deviation.Xpos2 = 20;
        deviation.Ypos2 = 10;
        deviation.w2 = 150;
        deviation.andraRutanMarkerad = true;
        selected = &deviation;
    } else {
        Fritext& text = addTextBox(e, words);
        noText(text);
        text.SetRitas(2, true);
        setBox(text, 0, 0, 150, 30);
        text.autoHojd = false;
        selected = &text;
    }
    test::selectIn(p.doc, selected);
    // 100 pixels to the left: the box becomes Round(100 / zoom) units narrower.
    const int travel = roundHalfAway(100 / zoom);
    const QImage image = p.paintView(dragging({200, 0}, {100, 0}, true), zoom);

    // What the release does: the new width, then the element's own sizing.
    selected->fastVidd = false;
    int height = 0;
    if (kind == 1) {
        auto& deviation = static_cast<Avvikelse&>(*selected);
        deviation.w2 -= travel;
        deviation.JusteraMinStorlek();
        height = deviation.h2;
    } else {
        selected->w -= travel;
        selected->JusteraMinStorlek();
        height = selected->h;
    }
    QVERIFY(height > 30 + 12); // the text wraps to more lines
    // The outline's bottom edge: a 3-pixel pen inside the box's last row.
    const int bottom = drawing::mapPoint(10, 0, zoom) + drawing::mapLength(height, zoom) - 1;
    const int column = drawing::mapPoint(20, 0, zoom) + 1;
    QCOMPARE_PIXEL(image, column, bottom, kPreview);
    QVERIFY2(image.pixel(column, bottom + 1) != kPreview, "the outline is taller than the box");
}

void TestRendering::movePreviewSnapsWithShift_data()
{
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QPoint>("corner");
    QTest::newRow("free") << false << QPoint(113, 27);
    QTest::newRow("centre on the grid") << true << QPoint(120, 25);
}

void TestRendering::movePreviewSnapsWithShift()
{
    QFETCH(bool, shift);
    QFETCH(QPoint, corner);
    Picture p;
    Handelse& e = p.event(100, 20, 120, 30);
    test::selectIn(p.doc, &e);
    const QImage image = p.paintView(dragging({150, 30}, {163, 37}), 1.0, shift);
    QCOMPARE_PIXEL(image, corner.x(), corner.y() + 15, kPreview);
    QCOMPARE_PIXEL(image, corner.x() + 119, corner.y() + 15, kPreview);
    // The pointer is over the dragged event itself: its own outline is drawn too.
    QCOMPARE_PIXEL(image, 100, 35, kPreview);
}

void TestRendering::textBoxPreviewShowsItsEventAndTarget()
{
    Picture p;
    Handelse& first = p.event(20, 20, 100, 30);
    Handelse& second = p.event(200, 20, 100, 30);
    Fritext& text = addTextBox(first, QStringLiteral("note"));
    setBox(text, 0, 60, 80, 30); // relative to its event
    test::selectIn(p.doc, &text);
    const QImage image = p.paintView(dragging({30, 90}, {230, 30}), 1.0); // over the second event
    QCOMPARE_PIXEL(image, 21, 35, kPreview);              // the text box's own event
    QCOMPARE_PIXEL(image, 221, 35, kPreview);             // the moved box at (220, 20)
    QCOMPARE_PIXEL(image, second.Xpos + 1, 45, kPreview); // the event under the pointer

    // A cause dragged by its body shows no preview.
    Orsak& cause = addCause(first, QStringLiteral("C"));
    setBox(cause, 20, 100, 100, 30);
    test::selectIn(p.doc, &cause);
    QCOMPARE(p.paintView(dragging({30, 110}, {230, 30}), 1.0), p.render(0, 0, 1.0, QSize(400, 200)));
}

void TestRendering::noPreviewWithoutDrag()
{
    Picture p;
    Handelse& e = p.event(60, 20);
    p.doc.DokumentParametrar.setReal(SettingKey::bildSkala, 1.0);
    test::selectIn(p.doc, &e);
    PictureView view;
    view.resize(300, 100);
    view.setDocument(&p.doc);
    DragState drag;
    drag.isChangingWidth = true; // grip flags stay set after release
    drag.mPosX = 50;
    view.setDragState(drag);
    QImage fromView(view.size(), QImage::Format_RGB32);
    {
        QPainter painter(&fromView);
        view.paintPicture(painter);
    }
    QImage fromRenderer(view.size(), QImage::Format_RGB32);
    {
        QPainter painter(&fromRenderer);
        RitaDennaYta(painter, p.doc, 0, 0, 1.0);
    }
    QCOMPARE(fromView, fromRenderer);
    // The widget itself paints the same picture.
    QCOMPARE(view.grab().toImage().convertToFormat(QImage::Format_RGB32), fromRenderer);
}

QTEST_MAIN(TestRendering)
#include "tst_rendering.moc"
