/*
 * Accepts left-button presses and releases and turns them into the pressed and released signals;
 * any other button gets QLabel's own handling.
 */
#include "app/ClickLabel.h"

#include <QMouseEvent>

namespace orlev {

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        event->accept();
        emit pressed();
        return;
    }
    QLabel::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        event->accept();
        emit released();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

} // namespace orlev
