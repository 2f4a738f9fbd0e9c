#pragma once

#include <QHash>
#include <QSize>
#include <QString>

namespace orlev {

class Handelse;

// Where an event's drawing, with everything attached to it, can put paint,
// in document units, found without laying text out. Text that does not fit
// its box runs on below it: the bottom allows every character a line of its
// own, which no wrapping exceeds.
struct PaintBounds {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    // True when anything in these bounds can show on a surface of `surface`
    // pixels with document point (x, y) at its top-left corner.
    bool mayShow(int x, int y, double scale, const QSize& surface) const;
    // The same with no limit below: whether text running on below could show.
    bool mayShowBelow(int x, int y, double scale, const QSize& surface) const;
};

class PaintBoundsFinder {
public:
    // The bounds of the event's boxes; `withText` adds the most their texts
    // can reach below them.
    PaintBounds of(const Handelse& event, bool withText = true);
    // True when the event's drawing can show on the surface (see PaintBounds).
    bool mayShow(const Handelse& event, int x, int y, double scale, const QSize& surface);

private:
    // The most a box text of this font can reach below the box's top.
    double textReach(const QString& boxText, const QString& family, int size);
    QHash<QString, double> lineHeights_;
};

} // namespace orlev
