#pragma once

#include "diagram/DragPreview.h"

#include <QWidget>

#include <functional>

namespace orlev {

class AnalysisDocument;

// The document window's picture (`huvudbilden`): paints the document
// through the diagram renderer at the document's zoom ("bildSkala") from
// the scroll origin the window sets, then, while a drag is under way, the
// orange preview of the drag state the mouse handling sets.
class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    // The document shown (not owned; none shows an empty picture).
    void setDocument(AnalysisDocument* document);
    AnalysisDocument* document() const { return document_; }

    // The document point shown at the picture's top-left corner: the
    // window's horizontal and vertical scroll values. Repaints on a change.
    void setOrigin(int x, int y);
    QPoint origin() const { return origin_; }

    // The drag state; a change repaints the picture.
    void setDragState(const DragState& state);
    const DragState& dragState() const { return drag_; }

    // How the picture learns whether Shift is held while it paints (the
    // keyboard's state by default; tests put their own answer here).
    void setShiftQuery(std::function<bool()> query);

    // Paints the picture as it stands onto `g` (what paintEvent draws).
    void paintPicture(QPainter& g);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AnalysisDocument* document_ = nullptr;
    QPoint origin_;
    DragState drag_;
    std::function<bool()> shiftHeld_;
};

} // namespace orlev
