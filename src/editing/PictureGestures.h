#pragma once

#include "diagram/DragPreview.h"

#include <QObject>
#include <QPoint>

class QContextMenuEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace orlev {

class AnalysisDocument;
class PictureHost;
class QUORObjekt;

// Turns the pointer and the keys on the picture into editing: a press
// selects the element under the pointer (the table follows) and starts a
// resize on a grip or a possible move elsewhere; the release resizes,
// reorders events, moves or re-attaches a text box; hovering shows the grip
// cursors; the wheel scrolls; keys nudge, walk, edit and clear; a double
// click edits; a contextual click opens the menu of the selection.
//
// A drag belongs to the element its press took and lasts only while nothing
// else happens: a key (other than a modifier alone), a change of the
// document or of its selection, the picture losing the focus or going out
// of sight, or a move without the button held ends it with no change, and
// its release then does nothing.
//
// The window hands it the picture's events, so the picture stays a view.
class PictureGestures : public QObject {
    Q_OBJECT
public:
    explicit PictureGestures(PictureHost& host, QObject* parent = nullptr);

    // The document point under a picture pixel: pixel ÷ zoom + scroll value,
    // the zoom taken in single precision and the fraction dropped.
    static QPoint documentPoint(QPoint pixel, double zoom, QPoint origin);
    // The element under a document point (the window's hit test). It
    // changes nothing: hovering and a drop ask it as well as a press.
    QUORObjekt* InObjekt(int x, int y) const;

    // One event of the picture; true when it was taken (the picture then
    // does nothing further with it).
    bool handleEvent(QEvent* event);

    // The picture's events one by one.
    bool mousePress(QMouseEvent& event);
    void mouseMove(QMouseEvent& event);
    void mouseRelease(QMouseEvent& event);
    void doubleClick(QMouseEvent& event);
    void wheel(QWheelEvent& event);
    bool keyPress(QKeyEvent& event);
    void contextMenu(QContextMenuEvent& event);

    // The commands the context menu offers for `selected` (none: nothing
    // selected), "-" for a separator; Paste Appearance only while an
    // element has been copied.
    static QStringList contextMenuCommands(const QUORObjekt* selected, bool somethingCopied);

private:
    AnalysisDocument& document();
    double zoom();
    QPoint pointAt(QPoint pixel);
    void press(QPoint pixel, bool contextual);
    void drag(QPoint pixel);
    void hover(QPoint pixel);
    void release(QPoint pixel, bool shiftHeld, bool optionHeld);
    // Ends a drag under way without a change: its outline goes, and the
    // release that follows does nothing.
    void endDragWithoutChange();
    bool resize(QUORObjekt& element, QPoint travel);
    bool drop(QUORObjekt& element, QPoint releasePoint, QPoint travel, bool shiftHeld,
              bool optionHeld);
    bool reorder(QUORObjekt& dragged, QUORObjekt* target);
    bool moveTextBox(QUORObjekt& box, QUORObjekt* target, QPoint travel, bool shiftHeld,
                     bool optionHeld);
    bool nudge(int key, bool shiftHeld);
    void openContextMenu(QPoint globalPos);
    // Ends a drag under way on a key, unless the key only modifies a click
    // or a drag when pressed alone.
    void endDragOnKey(int key);

    PictureHost& host_;
    DragState drag_;
    QPoint last_;
    bool pressed_ = false;
    // The element the press took, while its drag lasts.
    QUORObjekt* pressedElement_ = nullptr;
    bool consumeRelease_ = false;
};

} // namespace orlev
