#pragma once

#include "diagram/DiagramPainter.h"

#include <QPoint>
#include <QSize>
#include <QString>

class QImage;
class QWidget;

namespace orlev {

class AnalysisDocument;

// The diagram as pictures: the whole diagram as one JPEG or PNG file, one
// file per printer page (export in parts), and the window's picture on the
// clipboard. Every picture is drawn by the one renderer. None of these
// records an undo state or marks the document changed.
namespace PictureExport {

// Document units added beyond the diagram's extent on the right and bottom.
constexpr int kExtentMargin = 12;
// The largest side of a picture, in pixels.
constexpr int kMaxSide = 32767;
// Parts are drawn at five times the document size.
constexpr int kPartScale = 5;

// The highest of 3, 2 and 1 at which a picture of width × height document
// units keeps both sides within kMaxSide pixels; 0 when none does.
int exportScale(int width, int height);

// The file name a part is proposed under: title, "_" and the part number
// with at least three digits.
QString partName(const QString& title, int number);

// File > Export Picture…: the whole diagram at the highest scale that fits,
// saved through SavePictureToFile under the document's title. A picture too
// big at every scale or one that cannot be made is reported.
void exportWholePicture(QWidget* parent, AnalysisDocument& document,
                        const DiagramPainter& painter = DiagramPainter::standard());

// File > Export Picture In Parts…: one picture per page of the stored page
// setup (asking for one when none is stored), at five times the document
// size, each with its own save dialog; Cancel skips only that part. Each
// part is proposed under its own name (partName) in the folder the last
// part saved went to (the Documents folder until one is saved).
void exportInParts(QWidget* parent, AnalysisDocument& document,
                   const DiagramPainter& painter = DiagramPainter::standard());

// Edit > Copy Window: the canvas's picture (its size, scroll origin in
// document units and the zoom) onto the clipboard.
void copyWindow(AnalysisDocument& document, QSize canvas, QPoint scrollOrigin,
                const DiagramPainter& painter = DiagramPainter::standard());

// Copy with nothing selected: the whole diagram at the current zoom, from
// its top-left corner, as the picture shows it (page grid included when
// shown), onto the clipboard. The size is the zoom times the extent plus
// kExtentMargin, rounded. A picture that cannot be made is reported with
// its size in megabytes and nothing goes to the clipboard.
void copyWholePicture(QWidget* parent, AnalysisDocument& document,
                      const DiagramPainter& painter = DiagramPainter::standard());

// Asks for a file (JPEG or PNG by "sparaSomJPG", proposing `name` plus
// ".jpg" or ".png") and writes `picture` to it: as PNG when the chosen name
// ends in ".png", as JPEG when it ends in ".jpg" or ".jpeg" (any case), else
// as the setting says. Cancel beeps. Returns true
// only when the picture was written; a failed write is reported.
bool SavePictureToFile(QWidget* parent, const AnalysisDocument& document, const QImage& picture,
                       const QString& name);

} // namespace PictureExport
} // namespace orlev
