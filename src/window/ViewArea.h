#pragma once

#include <QWidget>

#include <functional>

namespace orlev {

// The window's content area: holds the table, the picture, the scroll bars
// and the split handles without a layout, so the window places them itself,
// and reports every change of its size.
class ViewArea : public QWidget {
    Q_OBJECT
public:
    explicit ViewArea(QWidget* parent = nullptr) : QWidget(parent) {}

signals:
    void resized();

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        emit resized();
    }
};

} // namespace orlev
