/*
 * Holds one paint callback. paintEvent clips to the widget and hands the painter to that callback,
 * and draws nothing until a callback is set.
 */
#include "editors/EditorPreview.h"

#include <QMouseEvent>
#include <QPainter>

namespace orlev {

EditorPreview::EditorPreview(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void EditorPreview::setPainter(Painter painter)
{
    painter_ = std::move(painter);
    update();
}

void EditorPreview::paintEvent(QPaintEvent*)
{
    if (!painter_)
        return;
    QPainter g(this);
    g.setClipRect(rect());
    painter_(g);
}

void EditorPreview::mousePressEvent(QMouseEvent* event)
{
    // The press is accepted so it goes no further, and then the preview repaints.
    event->accept();
    update();
}

} // namespace orlev
