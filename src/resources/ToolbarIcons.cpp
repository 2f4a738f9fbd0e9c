/*
 * Supplies toolbar icons by their image file names. A single static table maps each file name to a
 * freedesktop theme name and a drawing lambda on a 32 x 32 grid, and render scales that grid to
 * any pixmap size. toolbarIcon asks the desktop theme first and falls back to the drawn picture.
 * It caches the outcome per name in a static hash, so each icon is built once. The small helpers
 * for a page, a plus sign, a disc, an arrow and a magnifier are shared by several drawings.
 */
#include "resources/ToolbarIcons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace orlev {

namespace {

// Every drawing is made on a 32 x 32 grid and scaled to the size asked for.
constexpr int kGrid = 32;

const QColor kOutline(0x40, 0x40, 0x40);
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kGreen(0x3C, 0x9A, 0x3C);
const QColor kBlue(0x2E, 0x5E, 0xAA);
const QColor kYellow(0xF2, 0xC1, 0x4E);
const QColor kGrey(0x9A, 0x9A, 0x9A);
const QColor kBrown(0xA8, 0x74, 0x3C);

using Drawing = std::function<void(QPainter&)>;

// Draws a sheet with its top-right corner folded down. The fold is 30% of the width: for QRectF(5,
// 2, 20, 26) the fold is 6, so the top edge ends at x 19 and the cut runs to (25, 8). The two
// final lines draw the crease of the fold.
void page(QPainter& p, const QRectF& r)
{
    QPainterPath path;
    const qreal fold = r.width() * 0.3;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(QPen(kOutline, 1.2));
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// `half` is the arm length from the centre; the round caps extend each end by half the pen width.
void plusSign(QPainter& p, const QPointF& centre, qreal half, const QColor& colour, qreal width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre - QPointF(half, 0), centre + QPointF(half, 0));
    p.drawLine(centre - QPointF(0, half), centre + QPointF(0, half));
}

void greenDisc(QPainter& p, const QPointF& centre, qreal radius)
{
    p.setPen(QPen(kGreen.darker(130), 1));
    p.setBrush(kGreen);
    p.drawEllipse(centre, radius, radius);
}

// When mirrored, x becomes 32 − x, so the redo arrow is the undo arrow flipped about the grid's
// centre. The transform stays on the painter afterwards, which is harmless because each call is
// the last drawing step and render makes a new painter for every pixmap.
void arrow(QPainter& p, bool mirrored)
{
    if (mirrored) {
        p.translate(kGrid, 0);
        p.scale(-1, 1);
    }
    QPainterPath bend;
    bend.moveTo(8, 14);
    bend.cubicTo(14, 6, 28, 8, 26, 22);
    p.setPen(QPen(kBlue, 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bend);
    QPainterPath head;
    // The triangular head sits over the curve's starting end at (8, 14), hiding where the stroke
    // begins.
    head.moveTo(3, 17);
    head.lineTo(13, 6);
    head.lineTo(15, 19);
    head.closeSubpath();
    p.fillPath(head, kBlue);
}

void magnifier(QPainter& p, bool plus)
{
    // The handle is drawn before the lens so the lens covers its inner end.
    p.setPen(QPen(kBrown, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 20), QPointF(28, 28));
    p.setPen(QPen(kOutline, 2));
    p.setBrush(QColor(0xDD, 0xEE, 0xFF));
    p.drawEllipse(QPointF(13, 13), 10, 10);
    p.setPen(QPen(kBlue, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 13), QPointF(18, 13));
    // The vertical stroke turns the minus into a plus; zoom-out leaves it out.
    if (plus)
        p.drawLine(QPointF(13, 8), QPointF(13, 18));
}

// Built once. The key is the file name, `first` is the theme name and `second` is the drawing; the
// lookup functions below read these through `found->first` and `found->second`.
const QHash<QString, QPair<QString, Drawing>>& catalogue()
{
    static const QHash<QString, QPair<QString, Drawing>> table{
        {QStringLiteral("page_white_add.png"),
         {QStringLiteral("document-new"), [](QPainter& p) {
              page(p, QRectF(5, 2, 20, 26));
              greenDisc(p, QPointF(23, 23), 7);
              plusSign(p, QPointF(23, 23), 4, kPaper, 2.5);
          }}},
        {QStringLiteral("folder.png"),
         {QStringLiteral("document-open"), [](QPainter& p) {
              // The darker tab is drawn first so the folder body covers its lower part.
              p.setPen(QPen(kBrown, 1.2));
              p.setBrush(kYellow.darker(110));
              p.drawRoundedRect(QRectF(2, 6, 12, 6), 2, 2);
              p.setBrush(kYellow);
              p.drawRoundedRect(QRectF(2, 9, 28, 19), 2, 2);
          }}},
        {QStringLiteral("diskette.png"),
         {QStringLiteral("document-save"), [](QPainter& p) {
              p.setPen(QPen(kOutline, 1.2));
              p.setBrush(kBlue);
              p.drawRoundedRect(QRectF(3, 3, 26, 26), 3, 3);
              p.setBrush(kPaper);
              p.drawRect(QRectF(8, 3, 16, 10));
              p.setBrush(kGrey);
              p.drawRect(QRectF(9, 19, 14, 10));
          }}},
        {QStringLiteral("printer.png"),
         {QStringLiteral("document-print"), [](QPainter& p) {
              p.setPen(QPen(kOutline, 1.2));
              p.setBrush(kPaper);
              p.drawRect(QRectF(9, 3, 14, 10));
              p.setBrush(kGrey);
              p.drawRoundedRect(QRectF(3, 12, 26, 12), 3, 3);
              p.setBrush(kPaper);
              p.drawRect(QRectF(8, 19, 16, 10));
              p.setBrush(kGreen);
              p.drawEllipse(QPointF(25, 15.5), 1.5, 1.5);
          }}},
        {QStringLiteral("add.png"),
         {QStringLiteral("list-add"), [](QPainter& p) {
              greenDisc(p, QPointF(16, 16), 13);
              plusSign(p, QPointF(16, 16), 7, kPaper, 4);
          }}},
        {QStringLiteral("cut.png"),
         {QStringLiteral("edit-cut"), [](QPainter& p) {
              p.setPen(QPen(kGrey.darker(130), 2.5, Qt::SolidLine, Qt::RoundCap));
              p.drawLine(QPointF(8, 3), QPointF(21, 21));
              p.drawLine(QPointF(24, 3), QPointF(11, 21));
              p.setPen(QPen(QColor(0xC0, 0x30, 0x30), 2.5));
              p.setBrush(Qt::NoBrush);
              p.drawEllipse(QPointF(9, 25), 5, 5);
              p.drawEllipse(QPointF(23, 25), 5, 5);
          }}},
        {QStringLiteral("page_white_copy.png"),
         {QStringLiteral("edit-copy"), [](QPainter& p) {
              page(p, QRectF(3, 2, 17, 22));
              page(p, QRectF(12, 8, 17, 22));
          }}},
        {QStringLiteral("page_white_paste.png"),
         {QStringLiteral("edit-paste"), [](QPainter& p) {
              p.setPen(QPen(kOutline, 1.2));
              p.setBrush(kBrown);
              p.drawRoundedRect(QRectF(3, 4, 20, 26), 2, 2);
              p.setBrush(kGrey);
              p.drawRect(QRectF(8, 2, 10, 5));
              page(p, QRectF(13, 11, 16, 19));
          }}},
        {QStringLiteral("arrow_undo.png"),
         {QStringLiteral("edit-undo"), [](QPainter& p) { arrow(p, false); }}},
        {QStringLiteral("arrow_redo.png"),
         {QStringLiteral("edit-redo"), [](QPainter& p) { arrow(p, true); }}},
        {QStringLiteral("magnifier_zoom_in.png"),
         {QStringLiteral("zoom-in"), [](QPainter& p) { magnifier(p, true); }}},
        {QStringLiteral("magnifier_zoom_out.png"),
         {QStringLiteral("zoom-out"), [](QPainter& p) { magnifier(p, false); }}},
    };
    return table;
}

QPixmap render(const Drawing& drawing, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The scale factor is size / 32; for size 24 it is 0.75, so a grid point at 16 lands at pixel
    // 12. Antialiasing smooths the fractional positions this produces.
    painter.scale(qreal(size) / kGrid, qreal(size) / kGrid);
    drawing(painter);
    return pixmap;
}

} // namespace

QString toolbarThemeName(const QString& fileName)
{
    const auto found = catalogue().constFind(fileName);
    // An unknown name gives an empty text, which toolbarIcon uses to skip the theme lookup.
    return found == catalogue().constEnd() ? QString() : found->first;
}

QIcon drawnToolbarIcon(const QString& fileName)
{
    const auto found = catalogue().constFind(fileName);
    if (found == catalogue().constEnd())
        return {};
    QIcon icon;
    // Four sizes are added so QIcon can pick the nearest ready pixmap for a toolbar size instead
    // of scaling a single one.
    for (int size : {16, 24, 32, 48})
        icon.addPixmap(render(found->second, size));
    return icon;
}

QIcon toolbarIcon(const QString& fileName)
{
    static QHash<QString, QIcon> loaded;
    const auto cached = loaded.constFind(fileName);
    if (cached != loaded.constEnd())
        return *cached;
    const QString themeName = toolbarThemeName(fileName);
    QIcon icon;
    // The drawn fallback is built before the theme is asked, whether or not the theme has the
    // icon, but the cache limits this to once per name.
    if (!themeName.isEmpty())
        icon = QIcon::fromTheme(themeName, drawnToolbarIcon(fileName));
    // Unknown names are cached too, as null icons, so later calls skip both lookups.
    loaded.insert(fileName, icon);
    return icon;
}

} // namespace orlev
