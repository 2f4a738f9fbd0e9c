#pragma once

#include <QLabel>

namespace orlev {

// A label that reports presses and releases of the left mouse button; the
// release is reported wherever the pointer is let go.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void pressed();
    void released();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace orlev
