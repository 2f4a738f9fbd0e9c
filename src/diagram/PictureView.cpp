/*
 * Widget that paints a document through RitaDennaYta at the document's zoom from a scroll origin,
 * then draws the drag preview on top while dragging. The setters store state and call update(), so
 * Qt repaints later.
 */
#include "diagram/PictureView.h"

#include "diagram/DiagramRenderer.h"
#include "document/AnalysisDocument.h"

#include <QGuiApplication>
#include <QPainter>

namespace orlev {

PictureView::PictureView(QWidget* parent)
    : QWidget(parent)
    , shiftHeld_([] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); })
{
    // Declares that every paint covers all the widget's pixels, so Qt does not erase the
    // background first. With no document, the white fill keeps that promise.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setObjectName(QStringLiteral("huvudbilden"));
}

void PictureView::setDocument(AnalysisDocument* document)
{
    document_ = document;
    update();
}

void PictureView::setOrigin(int x, int y)
{
    // An unchanged origin skips the repaint.
    if (origin_ == QPoint(x, y))
        return;
    origin_ = QPoint(x, y);
    update();
}

void PictureView::setDragState(const DragState& state)
{
    drag_ = state;
    update();
}

void PictureView::setShiftQuery(std::function<bool()> query)
{
    shiftHeld_ = std::move(query);
}

void PictureView::paintPicture(QPainter& g)
{
    if (!document_) {
        g.fillRect(rect(), Qt::white);
        return;
    }
    const float zoom = static_cast<float>(document_->DokumentParametrar.bildSkala());
    RitaDennaYta(g, *document_, origin_.x(), origin_.y(), zoom, size());
    if (drag_.isDragging)
        drawDragPreview(g, *document_, drag_, origin_.x(), origin_.y(), shiftHeld_ && shiftHeld_());
}

void PictureView::paintEvent(QPaintEvent*)
{
    // Painting must never throw into Qt's event loop: a failure leaves the
    // picture as far as it got.
    try {
        QPainter painter(this);
        paintPicture(painter);
    } catch (...) {
    }
}

} // namespace orlev
