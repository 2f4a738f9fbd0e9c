/*
 * Draws its text itself with QTextLayout. heightForWidth, the size hints and paintEvent all go
 * through layOut, so the height the label asks for matches the lines it paints.
 */
#include "commands/WrappingLabel.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace orlev {

WrappingLabel::WrappingLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

int WrappingLabel::layOut(QTextLayout& layout, int width) const
{
    QString text = this->text();
    // Line breaks of the message are kept; QTextLayout wants them as line
    // separators.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(text);
    layout.setFont(font());
    QTextOption option(alignment());
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // At least 1, so a zero or negative width left after margins still lays out lines.
    const qreal lineWidth = std::max(1, width);
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    // Rounded up so the last line is not clipped: three lines of 14.4 give 43.2, returned as 44.
    return int(std::ceil(y));
}

int WrappingLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    QTextLayout layout;
    return layOut(layout, width - margins.left() - margins.right()) + margins.top()
           + margins.bottom();
}

QSize WrappingLabel::sizeHint() const
{
    // Before the label has a width of its own, QLabel's hint chooses one.
    const int width = this->width() > 0 ? this->width() : QLabel::sizeHint().width();
    return QSize(width, heightForWidth(width));
}

QSize WrappingLabel::minimumSizeHint() const
{
    return QSize(minimumWidth(), heightForWidth(std::max(1, minimumWidth())));
}

void WrappingLabel::paintEvent(QPaintEvent*)
{
    const QRect area = contentsRect();
    QTextLayout layout;
    layOut(layout, area.width());
    QPainter painter(this);
    // QTextLayout::draw paints with the painter's pen, so the text follows the palette's
    // foreground colour.
    painter.setPen(palette().color(foregroundRole()));
    layout.draw(&painter, area.topLeft());
}

} // namespace orlev
