#pragma once

#include <QLabel>

class QTextLayout;

namespace orlev {

// A plain-text label that wraps at word boundaries and, where a word is
// wider than the label (a title of digits, a long path), inside the word, so
// the end of every message stays visible. QLabel's own wrapping only breaks
// between words and cuts a long word at its edge.
class WrappingLabel : public QLabel {
    Q_OBJECT
public:
    explicit WrappingLabel(QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the text out in lines no wider than `width`; returns the height.
    int layOut(QTextLayout& layout, int width) const;
};

} // namespace orlev
