#include "editors/FargValjarRuta.h"

#include "platform/Platform.h"

#include <QColor>
#include <QMouseEvent>
#include <QPainter>

namespace orlev {

namespace {

// The swatch stands this far inside the box on every side.
constexpr int kSwatchInset = 5;

} // namespace

FargValjarRuta::FargValjarRuta(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void FargValjarRuta::SetFarg(quint32 colour)
{
    Fargen = colour;
    update();
}

void FargValjarRuta::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    const QRect box = rect();
    g.fillRect(box, Qt::white);
    g.setPen(Qt::black);
    g.setBrush(Qt::NoBrush);
    g.drawRect(box.adjusted(0, 0, -1, -1));
    // The top byte is not alpha: only red, green and blue are drawn.
    g.fillRect(box.adjusted(kSwatchInset, kSwatchInset, -kSwatchInset, -kSwatchInset),
               QColor::fromRgb(Fargen & 0x00FFFFFFu));
}

void FargValjarRuta::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    const QColor initial = QColor::fromRgb(Fargen & 0x00FFFFFFu);
    QColor chosen = initial;
    if (Platform::instance().pickColour(this, initial, chosen, PromptText) && chosen.isValid()) {
        // A colour the user confirmed unchanged keeps the stored value whole.
        if (chosen.rgb() != initial.rgb())
            Fargen = chosen.rgb() & 0x00FFFFFFu;
    }
    update();
}

void FargValjarRuta::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    emit mouseExited();
}

} // namespace orlev
