#include "diagram/PrintSetup.h"

#include "diagram/PrintingScope.h"
#include "core/FreshThread.h"
#include "storage/OutputFiles.h"
#include "diagram/OutputStateGuard.h"
#include "diagram/PageSetupText.h"
#include "document/AnalysisDocument.h"
#include "platform/Platform.h"
#include "platform/PrintService.h"
#include "storage/OpenDocumentFiles.h"
#include "storage/SaveFileCommit.h"
#include "strings/DynStrings.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <cmath>

namespace orlev::PrintSetup {

namespace {

// Points per inch: one document unit is one point on paper.
constexpr double kPointsPerInch = 72.0;

QString storedSetup(const AnalysisDocument& document)
{
    return document.DokumentParametrar.utskriftsInstallning();
}

void storeSetup(AnalysisDocument& document, const QPrinter& printer)
{
    document.DokumentParametrar.setText(SettingKey::utskriftsInstallning, PageSetupText::fromPrinter(printer));
}

// The stored page setup in `printer`; without one, the page-setup dialog,
// storing the choice on OK. False when the user cancelled.
bool preparePrinter(QWidget* parent, AnalysisDocument& document, QPrinter& printer)
{
    if (PageSetupText::isStored(storedSetup(document))) {
        PageSetupText::applyTo(storedSetup(document), printer);
        return true;
    }
    if (!Platform::instance().runPageSetupDialog(parent, printer))
        return false;
    storeSetup(document, printer);
    return true;
}

QString destinationOf(const QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : printer.printerName();
}

void reportPrintFailure(QWidget* parent, const QPrinter& printer, const QString& reason = QString())
{
    OutputFiles::reportFailure(parent, DynStrings::strErrorOutputPrint(), destinationOf(printer), reason);
}

// Puts back `before`, the page setup a print command found, unless the
// print got out: a print that fails (or throws) leaves the document as it
// was before the command, a page setup asked for on the way included.
class SetupKeptIfPrinted {
public:
    SetupKeptIfPrinted(AnalysisDocument& document, const QString& before)
        : document_(document)
        , before_(before)
    {
    }
    ~SetupKeptIfPrinted()
    {
        if (!kept_)
            document_.DokumentParametrar.setText(SettingKey::utskriftsInstallning, before_);
    }
    SetupKeptIfPrinted(const SetupKeptIfPrinted&) = delete;
    SetupKeptIfPrinted& operator=(const SetupKeptIfPrinted&) = delete;

    void keep() { kept_ = true; }

private:
    AnalysisDocument& document_;
    const QString before_;
    bool kept_ = false;
};

// Saves the painter's state and restores it when it goes out of scope.
class PainterState {
public:
    explicit PainterState(QPainter& painter) : painter_(painter) { painter_.save(); }
    ~PainterState() { painter_.restore(); }
    PainterState(const PainterState&) = delete;
    PainterState& operator=(const PainterState&) = delete;

private:
    QPainter& painter_;
};

int pagesAcross(int extent, int page)
{
    return int(std::ceil(double(extent) / double(page)));
}

// What one print draws: the pages of `order`, each `page` points large.
struct PrintJob {
    const AnalysisDocument& document;
    const DiagramPainter& painter;
    QSize page;
    const QList<QPoint>& order;
};

// Draws the job's pages on `device`, `unit` device pixels a point. False
// when the device could not be drawn on.
bool drawPages(const PrintJob& job, QPagedPaintDevice& device, double unit)
{
    QPainter g;
    if (!g.begin(&device))
        return false;
    bool first = true;
    for (const QPoint& pageIndex : job.order) {
        if (!first && !device.newPage()) {
            g.end();
            return false;
        }
        first = false;
        printPage(g, job.document, job.painter,
                  QPoint(pageIndex.x() * job.page.width(), pageIndex.y() * job.page.height()), job.page,
                  unit);
    }
    return g.end();
}

// A print on a printer: the printer hands the job to the print service as
// it ends, and the print is done only when the service took the job.
bool printOn(const PrintJob& job, QPrinter& printer, QString& reason)
{
    bool drawn = false;
    const PrintHandOver handOver = PrintService::handOver([&] {
        drawn = drawPages(job, printer, printer.resolution() / kPointsPerInch)
            && printer.printerState() != QPrinter::Error;
        return drawn;
    });
    if (drawn && !handOver.taken)
        reason = handOver.reason.isEmpty() ? DynStrings::strErrorPrintNotTaken() : handOver.reason;
    return handOver.taken;
}

// A PDF is drawn in memory and written as one block of bytes through the
// safe file writer: the printer's own PDF output does not tell when its file
// could not be written (a full disk leaves a cut-off or empty file behind
// and "succeeds"), and a failed print must not spoil a file of that name.
bool printPdf(const PrintJob& job, const QPrinter& printer, QString& reason)
{
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPdfVersion(printer.pdfVersion());
        writer.setResolution(printer.resolution());
        writer.setPageLayout(printer.pageLayout());
        writer.setTitle(printer.docName());
        writer.setCreator(printer.creator());
        if (!drawPages(job, writer, writer.resolution() / kPointsPerInch))
            return false;
    }
    return writeBytesSafely(printer.outputFileName(), pdf, &reason);
}

} // namespace

bool SetupPrinterSetup(QWidget* parent, AnalysisDocument& document)
{
    QPrinter printer(QPrinter::HighResolution);
    PageSetupText::applyTo(storedSetup(document), printer);
    if (!Platform::instance().runPageSetupDialog(parent, printer))
        return false;
    storeSetup(document, printer);
    return true;
}

std::optional<QSize> ensurePageSetup(QWidget* parent, AnalysisDocument& document)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!preparePrinter(parent, document, printer))
        return std::nullopt;
    const QSize page = printer.pageLayout().paintRectPoints().size();
    if (page.width() <= 0 || page.height() <= 0) {
        reportPrintFailure(parent, printer);
        return std::nullopt;
    }
    return page;
}

QList<QPoint> printOrder(int extentX, int extentY, QSize page, int copies, PrintService::PageSet pageSet)
{
    QList<QPoint> order;
    const int lastColumn = pagesAcross(extentX, page.width()) - 1;
    const int lastRow = pagesAcross(extentY, page.height()) - 1;
    int number = 0; // of the page in one copy, from 1
    for (int i = 0; i <= lastRow; ++i) {
        for (int j = 0; j <= lastColumn; ++j) {
            ++number;
            if ((pageSet == PrintService::PageSet::Odd && number % 2 == 0)
                || (pageSet == PrintService::PageSet::Even && number % 2 == 1))
                continue;
            for (int k = 1; k <= copies; ++k)
                order.append(QPoint(j, i));
        }
    }
    return order;
}

void printPage(QPainter& g, const AnalysisDocument& document, const DiagramPainter& painter, QPoint origin,
               QSize page, double unit)
{
    const PainterState pageState(g);
    g.scale(unit, unit);
    // Elements that cross the page's edge would otherwise be drawn on into
    // the paper's margins, and their next page prints the same part again.
    g.setClipRect(QRect(QPoint(0, 0), page));
    painter.draw(g, document, origin.x(), origin.y(), 1.0, page);
}

void mFilePrint(QWidget* parent, AnalysisDocument& document, const DiagramPainter& painter)
{
    QPrinter printer(QPrinter::HighResolution);
    const QString setupBefore = storedSetup(document);
    if (!preparePrinter(parent, document, printer))
        return;
    // The job shows in the print queue under the document's name.
    printer.setDocName(PrintService::jobName(document.title));
    if (!Platform::instance().runPrintDialog(parent, printer))
        return;
    const PrintingScope printing;
    SetupKeptIfPrinted setup(document, setupBefore);

    // Copies are printed here, page by page, and so is the choice of odd or
    // even pages; the print system must not apply either again.
    const int copies = std::max(1, printer.copyCount());
    printer.setCopyCount(1);
    const PrintService::PageSet pageSet = PrintService::takePageSet(printer);

    const QSize page = printer.pageLayout().paintRectPoints().size();
    if (page.width() <= 0 || page.height() <= 0) {
        reportPrintFailure(parent, printer);
        return;
    }
    // The paper chosen in the print dialog is what gets printed: it becomes
    // the page setup, so the page grid and the exported parts match it.
    storeSetup(document, printer);

    const OutputStateGuard paperState(document, OutputStateGuard::Selection::Hide);
    painter.fitAndMeasure(document);
    const QList<QPoint> order =
        printOrder(document.ytterstaPunkten[0], document.ytterstaPunkten[1], page, copies, pageSet);
    if (order.isEmpty()) {
        // Even Pages of a one-page analysis: nothing goes out, and that is
        // no print.
        reportPrintFailure(parent, printer, DynStrings::strErrorNoPageToPrint());
        return;
    }
    // A PDF over a file no print may write (an open window's document, an
    // autosave file) is refused before anything is drawn.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        if (const QString refusal = OpenDocumentFiles::refusal(printer.outputFileName(), nullptr);
            !refusal.isEmpty()) {
            reportPrintFailure(parent, printer, refusal);
            return;
        }
    }
    const PrintJob job{document, painter, page, order};
    QString reason;
    bool printed = false;
    // Drawn (and a PDF written) on a thread of its own. A PDF, and the
    // print system is handed one too, embeds its fonts and asks each for its
    // glyphs unscaled. A colour emoji font holds only pictures of one size:
    // asked for that, its face is left without a size, while each font
    // engine of it believes its own size still holds, and from then on the
    // emoji draw as nothing at every scale not drawn before (the screen after
    // a zoom, pictures, the clipboard). Qt keeps faces and engines per
    // thread: the print's end with its thread, and the screen's stay whole.
    runOnFreshThread([&] {
        printed = printer.outputFormat() == QPrinter::PdfFormat ? printPdf(job, printer, reason)
                                                                 : printOn(job, printer, reason);
    });
    if (!printed) {
        reportPrintFailure(parent, printer, reason);
        return;
    }
    setup.keep();
}

void VisaPrintSettings(QWidget* parent, const AnalysisDocument& document)
{
    QPrinter printer(QPrinter::HighResolution);
    PageSetupText::applyTo(storedSetup(document), printer);
    const QPageLayout layout = printer.pageLayout();
    const QRect paper = layout.fullRectPoints();
    const QRect printable = layout.paintRectPoints();
    const int resolution = int(kPointsPerInch);
    const QList<QPair<QString, int>> entries{
        {QStringLiteral("Left="), -printable.left()},
        {QStringLiteral("Top="), -printable.top()},
        {QStringLiteral("PageLeft="), printable.left()},
        {QStringLiteral("PageTop="), printable.top()},
        {QStringLiteral("PageHeight="), paper.height()},
        {QStringLiteral("PageWidth="), paper.width()},
        {QStringLiteral("Height="), printable.height()},
        {QStringLiteral("Width="), printable.width()},
        {QStringLiteral("Computed height="), printable.height() - 2 * printable.top()},
        {QStringLiteral("Computed width="), printable.width() - 2 * printable.left()},
        {QStringLiteral("HorizontalResolution="), resolution},
        {QStringLiteral("VerticalResolution="), resolution},
        {QStringLiteral("MaxHorizontalResolution="), printer.resolution()},
        {QStringLiteral("MaxVerticalResolution="), printer.resolution()},
    };
    QString text;
    for (const auto& entry : entries)
        text += QLatin1Char('\n') + entry.first + QString::number(entry.second);
    Platform::instance().showMessage(parent, text);
}

} // namespace orlev::PrintSetup
