#pragma once

#include <QCache>
#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;
class QStyleOptionViewItem;

namespace orlev {

// The pictures of recently painted event table cells. Shaping a cell's text
// through the style is most of what painting a cell costs, and a change
// repaints the whole table when it gives the keyboard focus back to it (an
// edited cell's editor closes): a cell that looks as it did is drawn from
// its picture. A picture is known by everything that decides the cell's
// pixels, so a cell that changed in any way is painted afresh.
class EventTableCellPictures {
public:
    // What, besides the style option, decides how a cell looks.
    struct Extra {
        int rowParity = 0;
        bool eventRow = false;
        quint32 lightColour = 0;
        quint32 darkColour = 0;
    };

    // Draws the cell `look` describes (its text and state filled in) at
    // look.rect, from its picture when there is one; `paint` paints the cell
    // with its top-left corner at look.rect's when there is none.
    void draw(QPainter& painter, const QStyleOptionViewItem& look, const Extra& extra,
              const std::function<void(QPainter&)>& paint);
    // Forgets every picture.
    void clear() { pictures_.clear(); }

private:
    struct Key {
        QString text;
        QSize size;
        int state = 0;
        int alignment = 0;
        int features = 0;
        QFont font;
        qint64 palette = 0;
        qreal pixelRatio = 1;
        Extra extra;
        size_t hash = 0;
        bool operator==(const Key& other) const;
    };
    friend size_t qHash(const Key& key, size_t seed) { return key.hash ^ seed; }

    // Pictures of about a thousand cells of a common size.
    QCache<Key, QPixmap> pictures_{24 * 1024 * 1024};
};

} // namespace orlev
