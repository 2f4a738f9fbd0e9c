#pragma once

// Finding drawn text in a rendered picture: boxes are drawn black text on a
// white fill inside red frames, so text pixels are the grey-to-black ones.

#include <QImage>
#include <QRect>
#include <QRgb>

#include <algorithm>
#include <cstdlib>

namespace orlev::test {

// Grey to black pixels are text (black, antialiased); the red frames and
// lines, also antialiased, and the white fill are not.
inline bool isText(QRgb px)
{
    const int r = qRed(px), g = qGreen(px), b = qBlue(px);
    return std::min({r, g, b}) < 200 && std::abs(r - g) < 40 && std::abs(g - b) < 40;
}

// The rows and columns of text pixels inside an area (device pixels); -1
// where there are none.
struct Ink {
    int top = -1, bottom = -1, left = -1, right = -1;
    bool any() const { return bottom >= 0; }
};

inline Ink inkIn(const QImage& image, const QRect& area)
{
    Ink ink;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if (!isText(image.pixel(x, y)))
                continue;
            if (ink.top < 0)
                ink.top = y;
            ink.bottom = y;
            ink.left = ink.left < 0 ? x : std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
    }
    return ink;
}

} // namespace orlev::test
