#include "editing/PictureGestures.h"

#include "core/Rounding.h"
#include "diagram/PictureHitTest.h"
#include "diagram/PictureView.h"
#include "document/AnalysisDocument.h"
#include "editing/DocumentSession.h"
#include "editing/PictureHost.h"
#include "model/Avvikelse.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <utility>

namespace orlev {

PictureGestures::PictureGestures(PictureHost& host, QObject* parent)
    : QObject(parent)
    , host_(host)
{
    // The hover cursors need the pointer's moves while no button is down.
    host_.picture().setMouseTracking(true);
    // Whatever changes the document or moves its selection during a drag
    // (a command, Undo, a walk) takes the drag's element from under it.
    DocumentSession& session = host_.session();
    connect(&session, &DocumentSession::changed, this, &PictureGestures::endDragWithoutChange);
    connect(&session, &DocumentSession::selectionChanged, this,
            &PictureGestures::endDragWithoutChange);
}

AnalysisDocument& PictureGestures::document()
{
    return host_.document();
}

double PictureGestures::zoom()
{
    return static_cast<float>(document().DokumentParametrar.bildSkala());
}

QPoint PictureGestures::documentPoint(QPoint pixel, double zoom, QPoint origin)
{
    const double z = static_cast<float>(zoom);
    if (!(z > 0))
        return origin;
    return {truncateTowardZero(pixel.x() / z + origin.x()),
            truncateTowardZero(pixel.y() / z + origin.y())};
}

QPoint PictureGestures::pointAt(QPoint pixel)
{
    return documentPoint(pixel, zoom(), host_.scrollOrigin());
}

QUORObjekt* PictureGestures::InObjekt(int x, int y) const
{
    return elementAtPoint(host_.document(), x, y);
}

// Shift snaps to the grid and Alt moves an element with its children: those
// keys, and the others that only modify a click, end no drag.
void PictureGestures::endDragOnKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return;
    default:
        endDragWithoutChange();
    }
}

bool PictureGestures::handleEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // A window command's key reaches the picture first as this: the
        // drag ends before the command runs.
        endDragOnKey(static_cast<QKeyEvent*>(event)->key());
        return false;
    case QEvent::FocusOut:
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        // A dialog, another window or a minimised window has the pointer now.
        endDragWithoutChange();
        return false;
    case QEvent::MouseButtonPress:
        return mousePress(*static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
        mouseMove(*static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        mouseRelease(*static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonDblClick:
        doubleClick(*static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::Wheel:
        wheel(*static_cast<QWheelEvent*>(event));
        return true;
    case QEvent::KeyPress:
        return keyPress(*static_cast<QKeyEvent*>(event));
    case QEvent::ContextMenu:
        contextMenu(*static_cast<QContextMenuEvent*>(event));
        return true;
    default:
        return false;
    }
}

// ---- Press, drag, hover, release ---------------------------------------------

bool PictureGestures::mousePress(QMouseEvent& event)
{
    // A release that the modal editor of a double click took never reached
    // the picture; a new press starts afresh.
    consumeRelease_ = false;
    const bool contextual = event.button() == Qt::RightButton;
    if (!contextual && event.button() != Qt::LeftButton)
        return true;
    press(event.position().toPoint(), contextual);
    if (contextual)
        openContextMenu(event.globalPosition().toPoint());
    return true;
}

void PictureGestures::press(QPoint pixel, bool contextual)
{
    host_.closeCellEditor();
    host_.picture().setFocus(Qt::MouseFocusReason);
    drag_.isChangingHeight = false;
    drag_.isChangingWidth = false;
    const QPoint at = pointAt(pixel);
    QUORObjekt* hit = InObjekt(at.x(), at.y());
    // Only a press marks which box of a deviation the commands that follow
    // (a resize, Copy, Paste Appearance) work on; hovering leaves it alone.
    if (hit && hit->kind() == ElementKind::Deviation)
        static_cast<Avvikelse*>(hit)->MarkBoxAt(at.x(), at.y());
    host_.session().select(hit);
    host_.showSelectionInTable();
    host_.picture().update();
    if (contextual)
        return; // the press point of the last real press stays
    pressed_ = true;
    pressedElement_ = hit;
    drag_.firstX = pixel.x();
    drag_.firstY = pixel.y();
    if (hit && hit->PointInsideChangeWidth(at.x(), at.y()))
        drag_.isChangingWidth = true;
    else if (hit && hit->PointInsideChangeHeight(at.x(), at.y()))
        drag_.isChangingHeight = true;
    else if (hit && (hit->kind() == ElementKind::Event || hit->kind() == ElementKind::TextBox))
        host_.picture().setCursor(Qt::ClosedHandCursor);
    host_.picture().setDragState(drag_);
}

void PictureGestures::mouseMove(QMouseEvent& event)
{
    // A release that never reached the picture (a message that opened
    // during the press took it) leaves no drag behind.
    if (pressed_ && !event.buttons().testFlag(Qt::LeftButton))
        endDragWithoutChange();
    if (pressed_)
        drag(event.position().toPoint());
    else
        hover(event.position().toPoint());
}

void PictureGestures::drag(QPoint pixel)
{
    drag_.isDragging = true;
    drag_.mPosX = pixel.x();
    drag_.mPosY = pixel.y();
    const bool moved = pixel != last_;
    last_ = pixel;
    host_.picture().setDragState(drag_);
    if (moved)
        host_.picture().repaint();
}

void PictureGestures::hover(QPoint pixel)
{
    const QPoint at = pointAt(pixel);
    QUORObjekt* hit = InObjekt(at.x(), at.y());
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (hit && hit->PointInsideChangeWidth(at.x(), at.y()))
        shape = Qt::SizeHorCursor;
    else if (hit && hit->PointInsideChangeHeight(at.x(), at.y()))
        shape = Qt::SizeVerCursor;
    else if (hit)
        shape = Qt::OpenHandCursor;
    host_.picture().setCursor(shape);
}

void PictureGestures::mouseRelease(QMouseEvent& event)
{
    if (consumeRelease_) {
        // The release of a double click that opened an editor is no drop.
        consumeRelease_ = false;
        pressed_ = false;
        return;
    }
    if (!pressed_ || event.button() != Qt::LeftButton)
        return;
    const Qt::KeyboardModifiers keys = event.modifiers();
    release(event.position().toPoint(), keys.testFlag(Qt::ShiftModifier),
            keys.testFlag(Qt::AltModifier));
}

void PictureGestures::release(QPoint pixel, bool shiftHeld, bool optionHeld)
{
    QUORObjekt* pressed = std::exchange(pressedElement_, nullptr);
    pressed_ = false;
    drag_.isDragging = false;
    host_.picture().setDragState(drag_);
    host_.picture().setCursor(Qt::ArrowCursor);
    if (pixel == QPoint(drag_.firstX, drag_.firstY))
        return;
    const double z = zoom();
    if (!(z > 0))
        return;
    const QPoint travel(roundHalfAway((pixel.x() - drag_.firstX) / z),
                        roundHalfAway((pixel.y() - drag_.firstY) / z));
    // The element the press took: it is still the selected one, or the
    // drag would have ended.
    if (!pressed || pressed != document().valtElement())
        return;
    if (drag_.isChangingWidth || drag_.isChangingHeight) {
        host_.session().apply(ChangeKind::Resized, [&] { return resize(*pressed, travel); });
        return;
    }
    drop(*pressed, pointAt(pixel), travel, shiftHeld, optionHeld);
}

void PictureGestures::endDragWithoutChange()
{
    if (!pressed_)
        return;
    pressed_ = false;
    pressedElement_ = nullptr;
    drag_ = DragState{};
    PictureView& picture = host_.picture();
    picture.setDragState(drag_);
    picture.setCursor(Qt::ArrowCursor);
    picture.update();
}

// ---- Double click and wheel ------------------------------------------------------

void PictureGestures::doubleClick(QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton)
        return;
    // The press logic runs as for any press, then the editor opens; the
    // release that follows the modal editor is not a drop.
    press(event.position().toPoint(), false);
    pressed_ = false;
    consumeRelease_ = true;
    if (document().valtElement())
        host_.runCommand(QStringLiteral("ElementRedigeraElement"));
    else
        Platform::instance().beep();
}

void PictureGestures::wheel(QWheelEvent& event)
{
    // Touchpads report pixels, used as they come; a wheel reports eighths
    // of a degree, 120 to a notch, each notch scrolling the system's number
    // of lines. Shift turns a vertical wheel sideways.
    const bool pixels = !event.pixelDelta().isNull();
    QPointF amount = pixels ? QPointF(event.pixelDelta())
                            : QPointF(event.angleDelta()) / 120.0 * QApplication::wheelScrollLines();
    if (event.modifiers().testFlag(Qt::ShiftModifier) && amount.x() == 0)
        amount = QPointF(amount.y(), 0);
    if (!pixels) {
        const QPoint line = host_.scrollLineSteps();
        amount = QPointF(amount.x() * line.x(), amount.y() * line.y());
    }
    host_.scrollBy(-qRound(amount.x()), -qRound(amount.y()));
}

} // namespace orlev
