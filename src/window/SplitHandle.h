#pragma once

#include <QWidget>

namespace orlev {

// The 6-pixel strip between table and picture in a split view. It shows the
// splitter cursor while the pointer is over it, takes presses, and reports
// every drag step and the release with the pointer's position in its parent's
// coordinates (the window's content area), so the window can move the border
// there. Where the border may go is the window's decision.
class SplitHandle : public QWidget {
    Q_OBJECT
public:
    SplitHandle(Qt::Orientation orientation, QWidget* parent);

    // Horizontal: the handle is a vertical strip moved across (east-west).
    Qt::Orientation orientation() const { return orientation_; }

signals:
    void dragged(QPoint pointerInParent);
    void released(QPoint pointerInParent);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint pointerInParent(QMouseEvent* event) const;

    Qt::Orientation orientation_;
    bool pressed_ = false;
};

} // namespace orlev
