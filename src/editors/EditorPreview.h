#pragma once

#include <QWidget>

#include <functional>

namespace orlev {

// The live preview of an element editor: a canvas its editor paints from the
// controls' current values (never from the element). A press on it repaints
// it. It takes no keyboard focus.
class EditorPreview : public QWidget {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter&)>;

    explicit EditorPreview(QWidget* parent = nullptr);
    void setPainter(Painter painter);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Painter painter_;
};

} // namespace orlev
