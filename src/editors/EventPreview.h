#pragma once

#include <QString>
#include <QtGlobal>

class QPainter;

namespace orlev::EventPreview {

// What the Event editor's preview shows, as the controls hold it now.
struct Sample {
    QString title;
    QString textSize;  // the text size field's text
    QString lineSize;  // the frame size field's text
    QString font;
    quint32 frameColor = 0;
    quint32 fillColor = 0;
    quint32 textColor = 0;
    // Diameter of the box's corner arcs; 0 or less: square corners.
    int corner = 0;
};

// Draws the sample box: a white canvas, the box at (10, 10) 180 x 80 filled
// and framed (its corners rounded by `corner`), and the title on one line 168 wide (shortened with an
// ellipsis) with its baseline at the text size + 15.
void paint(QPainter& g, const Sample& sample);

} // namespace orlev::EventPreview
