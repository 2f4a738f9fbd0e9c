#include "window/EventTableCellPictures.h"

#include <QPainter>
#include <QStyleOptionViewItem>
#include <QWidget>

#include <cmath>

namespace orlev {

bool EventTableCellPictures::Key::operator==(const Key& other) const
{
    return hash == other.hash && size == other.size && state == other.state
        && alignment == other.alignment && features == other.features
        && palette == other.palette && pixelRatio == other.pixelRatio
        && extra.rowParity == other.extra.rowParity && extra.eventRow == other.extra.eventRow
        && extra.lightColour == other.extra.lightColour
        && extra.darkColour == other.extra.darkColour && text == other.text && font == other.font;
}

void EventTableCellPictures::draw(QPainter& painter, const QStyleOptionViewItem& look,
                                  const Extra& extra, const std::function<void(QPainter&)>& paint)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    // A picture is only as sharp as the pixels it is drawn to: at a
    // fractional ratio, or on a surface that scales, the cell is painted
    // where it stands.
    if (look.rect.isEmpty() || ratio != std::floor(ratio)
        || painter.transform().type() > QTransform::TxTranslate) {
        paint(painter);
        return;
    }
    Key key{look.text,
            look.rect.size(),
            static_cast<int>(look.state),
            static_cast<int>(look.displayAlignment),
            static_cast<int>(look.features),
            look.font,
            look.palette.cacheKey(),
            ratio,
            extra,
            0};
    key.hash = qHashMulti(0, key.text, key.size.width(), key.size.height(), key.state,
                          key.alignment, key.features, key.palette, extra.rowParity, extra.eventRow,
                          extra.lightColour, extra.darkColour);
    if (const QPixmap* known = pictures_.object(key)) {
        painter.drawPixmap(look.rect.topLeft(), *known);
        return;
    }
    auto picture = std::make_unique<QPixmap>(look.rect.size() * ratio);
    picture->setDevicePixelRatio(ratio);
    // Opaque, as the table's own surface under the cell, so text is smoothed
    // as it is there.
    picture->fill(look.palette.color(QPalette::Base));
    {
        QPainter onPicture(picture.get());
        onPicture.translate(-look.rect.topLeft());
        paint(onPicture);
    }
    painter.drawPixmap(look.rect.topLeft(), *picture);
    const qsizetype bytes = picture->width() * picture->height() * 4;
    pictures_.insert(key, picture.release(), bytes);
}

} // namespace orlev
