#pragma once

#include <QString>
#include <QtGlobal>

namespace orlev {

// How one element box looks: its fill, font, frame and text. Every element
// has one box (its own appearance); a deviation has a second. "Paste
// Appearance" moves exactly these six values from one box to another.
struct BoxAppearance {
    static constexpr quint32 kDefaultBackColor = 0x00FFFFFF;
    static constexpr int kDefaultFontSize = 10;
    static constexpr quint32 kDefaultFrameColor = 0x00000000;
    static constexpr quint32 kDefaultTextColor = 0x01000000;
    static constexpr char kDefaultFont[] = "Calibri";

    quint32 backColor = kDefaultBackColor;
    int fontSize = kDefaultFontSize;
    quint32 frameColor = kDefaultFrameColor;
    int lineSize = 2;
    QString rutFont = QString::fromLatin1(kDefaultFont);
    quint32 textColor = kDefaultTextColor;
};

} // namespace orlev
