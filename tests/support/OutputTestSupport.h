#pragma once

#include "diagram/DiagramPainter.h"
#include "diagram/PageSetupText.h"
#include "document/AnalysisDocument.h"
#include "model/QUORObjekt.h"

#include <QColor>
#include <QList>
#include <QPageLayout>
#include <QPainter>
#include <QPoint>
#include <QPrinter>

#include <functional>

namespace orlev::test {

// A page of `points` (portrait) with the given margins.
inline QPageLayout pageOf(QSizeF points, const QMarginsF& margins = QMarginsF(),
                          QPageLayout::Orientation orientation = QPageLayout::Portrait)
{
    return QPageLayout(QPageSize(points, QPageSize::Point), orientation, margins);
}

// The setup text a PDF printer with that page gives.
inline QString storedPage(QSizeF points, const QMarginsF& margins = QMarginsF(),
                          QPageLayout::Orientation orientation = QPageLayout::Portrait)
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(pageOf(points, margins, orientation));
    return PageSetupText::fromPrinter(printer);
}

// A page-setup dialog answered with OK on that page.
inline std::function<bool(QPrinter&)> choosePage(QSizeF points)
{
    return [points](QPrinter& printer) { return printer.setPageLayout(pageOf(points)); };
}

// A print dialog answered with OK: print `copies` copies into the PDF `path`.
inline std::function<bool(QPrinter&)> printToPdf(const QString& path, int copies = 1)
{
    return [path, copies](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setCopyCount(copies);
        return true;
    };
}

// A stand-in for the layout and renderer in output tests: the layout sets a
// chosen extent, and every drawing is recorded with the state it saw.
struct RecordingPainter {
    struct Drawing {
        QPoint origin;
        double scale = 0;
        QSize surface;
        bool gridShown = false;
        bool selectionMarked = false;
        // The painter's clip in the drawing's coordinates; null when none.
        QRectF clip;
    };

    QPoint extent{60, 20};
    QList<Drawing> drawings;
    int layouts = 0;
    // Called before each drawing with its index; may throw to simulate a failure.
    std::function<void(int)> beforeDrawing;
    // When set, the layout and the drawing are the real ones (the extent is
    // then the layout's), still recorded.
    bool useRealRenderer = false;

    DiagramPainter painter()
    {
        DiagramPainter p;
        const DiagramPainter real = DiagramPainter::standard();
        p.fitAndMeasure = [this, real](AnalysisDocument& document) {
            ++layouts;
            if (useRealRenderer) {
                real.fitAndMeasure(document);
                extent = QPoint(document.ytterstaPunkten[0], document.ytterstaPunkten[1]);
                return;
            }
            document.ytterstaPunkten[0] = extent.x();
            document.ytterstaPunkten[1] = extent.y();
        };
        p.draw = [this, real](QPainter& g, const AnalysisDocument& document, int x, int y, double scale,
                        QSize surface) {
            if (beforeDrawing)
                beforeDrawing(int(drawings.size()));
            Drawing d;
            d.origin = QPoint(x, y);
            d.scale = scale;
            d.surface = surface;
            d.gridShown = document.DokumentParametrar.visaUtskriftsYta();
            d.selectionMarked = document.valtElement() && document.valtElement()->markeratElement;
            if (g.hasClipping())
                d.clip = g.clipBoundingRect();
            drawings.append(d);
            if (useRealRenderer) {
                real.draw(g, document, x, y, scale, surface);
                return;
            }
            g.fillRect(QRect(QPoint(0, 0), surface), QColor(0x20, 0x40, 0x60));
        };
        return p;
    }

    QList<QPoint> origins() const
    {
        QList<QPoint> result;
        for (const Drawing& d : drawings)
            result.append(d.origin);
        return result;
    }
};

} // namespace orlev::test
