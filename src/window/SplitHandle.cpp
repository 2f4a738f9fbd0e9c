/*
 * Turns left-button presses, moves and releases on the strip into dragged and released signals
 * carrying the pointer in the parent's coordinates, and paints the strip. The pressed_ flag ties
 * the handlers together: a press sets it, a release clears it and reports, and moves report only
 * while it is set. The cursor shape follows the orientation while the pointer is over the strip
 * and goes back to the arrow when it leaves.
 */
#include "window/SplitHandle.h"

#include <QMouseEvent>
#include <QPainter>

namespace orlev {

SplitHandle::SplitHandle(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), orientation_(orientation)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void SplitHandle::enterEvent(QEnterEvent* event)
{
    setCursor(orientation_ == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
    QWidget::enterEvent(event);
}

void SplitHandle::leaveEvent(QEvent* event)
{
    setCursor(Qt::ArrowCursor);
    QWidget::leaveEvent(event);
}

void SplitHandle::mousePressEvent(QMouseEvent* event)
{
    // Other buttons are ignored, so the event passes on to the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressed_ = true;
    event->accept();
}

void SplitHandle::mouseMoveEvent(QMouseEvent* event)
{
    // Only a move with the left button held drags: a release that a message
    // took during the press leaves no drag behind.
    if (pressed_ && !event->buttons().testFlag(Qt::LeftButton))
        pressed_ = false;
    if (!pressed_) {
        event->ignore();
        return;
    }
    emit dragged(pointerInParent(event));
}

void SplitHandle::mouseReleaseEvent(QMouseEvent* event)
{
    // A release with no press before it, or of another button, passes on and emits nothing.
    if (!pressed_ || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressed_ = false;
    emit released(pointerInParent(event));
}

void SplitHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Button));
    painter.setPen(colours.color(QPalette::Mid));
    // A horizontal handle is a vertical strip, so its lines run down its left and right edges;
    // otherwise they run along the top and bottom.
    if (orientation_ == Qt::Horizontal) {
        painter.drawLine(0, 0, 0, height() - 1);
        painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    } else {
        painter.drawLine(0, 0, width() - 1, 0);
        painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    }
}

QPoint SplitHandle::pointerInParent(QMouseEvent* event) const
{
    // Parent coordinates are the content area's, which the window uses to place the border.
    return mapToParent(event->position().toPoint());
}

} // namespace orlev
