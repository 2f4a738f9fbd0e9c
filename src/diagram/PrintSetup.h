#pragma once

#include "diagram/DiagramPainter.h"
#include "platform/PrintService.h"

#include <QList>
#include <QPoint>
#include <QSize>

#include <optional>

class QPainter;
class QWidget;

namespace orlev {

class AnalysisDocument;

// Page setup and printing. The page setup lives in the document's
// "utskriftsInstallning" as PageSetupText ("nil": none stored); it is made
// afresh from that text by each operation. Printing draws one document unit
// as one point on paper, over a grid of pages of the printable area anchored
// at the document origin. Nothing here records an undo state or marks the
// document changed.
namespace PrintSetup {

// File > Page Setup…: the page-setup dialog, opened on the stored setup.
// OK stores the choice (even unchanged) and returns true; Cancel keeps the
// stored text. The caller repaints the picture in both cases.
bool SetupPrinterSetup(QWidget* parent, AnalysisDocument& document);

// The printable page size of the stored page setup; when none is stored,
// asks for one first (storing it on OK). Nothing on Cancel, or when the
// page setup gives no positive printable area (that is reported).
std::optional<QSize> ensurePageSetup(QWidget* parent, AnalysisDocument& document);

// The pages to print for an extent, in print order: rows from the top, left
// to right within a row, each page `copies` times in a row; of them only the
// odd or the even ones (numbered from 1 in that order) where `pageSet` says
// so. Entries are (column, row).
QList<QPoint> printOrder(int extentX, int extentY, QSize page, int copies,
                         PrintService::PageSet pageSet = PrintService::PageSet::All);

// Draws one printed page: the part of the diagram from document point
// `origin` that is `page` units (points) large, with one unit `unit` device
// pixels, at the painter's origin (the top-left of the printable area). Only
// the page itself is drawn on, so each part of the diagram is printed on
// exactly one page and nothing reaches the margins.
void printPage(QPainter& g, const AnalysisDocument& document, const DiagramPainter& painter, QPoint origin,
               QSize page, double unit);

// File > Print…: asks for a page setup when none is stored, shows the print
// dialog (on the stored page setup; OK stores the paper chosen there as the
// page setup, as Page Setup… does) and prints the diagram page by page, each
// page as often as the user asked for copies and only the odd or even pages
// where the dialog's Page Set says so, counted from the analysis's first
// page whatever the dialog's range holds (the printer itself is set to one
// copy and all pages). The job bears the document's title, control
// characters as spaces. The selection mark and the page grid are off on
// paper and restored on every path. A print that fails is reported, and the
// stored page setup is then as the command found it (a PDF that could not be
// written whole is a failure too: an existing file of that name is kept; so
// is a print to a printer that the print service did not take as a job, and
// one whose Page Set leaves no page to print). PrintingScope is active from the
// confirmed print dialog to the end of the job, however it ends. The pages
// are drawn on a thread of their own while the command waits, so the fonts
// the print loads leave those of the screen as they were.
void mFilePrint(QWidget* parent, AnalysisDocument& document,
                const DiagramPainter& painter = DiagramPainter::standard());

// The measurements of the stored page setup (or the defaults) in a message.
void VisaPrintSettings(QWidget* parent, const AnalysisDocument& document);

} // namespace PrintSetup
} // namespace orlev
