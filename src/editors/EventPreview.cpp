#include "editors/EventPreview.h"

#include "core/TextMetrics.h"
#include "editors/EditorConversions.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>

namespace orlev::EventPreview {

namespace {

const QRect kBox(10, 10, 180, 80);
constexpr int kTextLeft = 16;
constexpr int kTextWidth = 168;
constexpr int kBaselineBelowSize = 15;
// The preview is 220 x 100: a wider pen or a larger text shows no more, and
// these bounds keep any typed number quick to draw.
constexpr int kLargestPen = 100;
constexpr double kLargestTextSize = 400;

QColor rgbOf(quint32 colour)
{
    return QColor::fromRgb(colour & 0x00FFFFFFu);
}

} // namespace

void paint(QPainter& g, const Sample& sample)
{
    using namespace EditorConversions;
    const double textSize = realFromField(sample.textSize, ValueRanges::kFontSize);
    const int pen = numberFromField(sample.lineSize, ValueRanges::kLineWidth);

    g.fillRect(g.window(), Qt::white);
    // Corner values are arc diameters; the box cannot round more than itself.
    const double radius = std::clamp(sample.corner / 2.0, 0.0, kBox.height() / 2.0);
    QPainterPath box;
    box.addRoundedRect(kBox, radius, radius);
    g.fillPath(box, rgbOf(sample.fillColor));
    if (pen > 0) {
        g.setPen(QPen(rgbOf(sample.frameColor), std::min(pen, kLargestPen), Qt::SolidLine,
                      Qt::SquareCap, Qt::MiterJoin));
        g.setBrush(Qt::NoBrush);
        g.drawPath(box);
    }

    const double shownSize = std::clamp(textSize, 0.0, kLargestTextSize);
    const QFont font = TextMetrics::documentFont(sample.font, static_cast<int>(shownSize));
    g.setFont(font);
    g.setPen(rgbOf(sample.textColor));
    const QString line = QFontMetricsF(font).elidedText(
        TextMetrics::partThatCanShow(sample.title, kTextWidth).replace(QLatin1Char('\n'),
                                                                     QLatin1Char(' ')),
        Qt::ElideRight, kTextWidth);
    g.drawText(QPointF(kTextLeft, static_cast<int>(shownSize + kBaselineBelowSize)), line);
}

} // namespace orlev::EventPreview
