#include "diagram/PictureExport.h"

#include "core/FileTypes.h"
#include "storage/OutputFiles.h"
#include "diagram/OutputStateGuard.h"
#include "diagram/PageSetupText.h"
#include "diagram/PrintSetup.h"
#include "document/AnalysisDocument.h"
#include "platform/Platform.h"
#include "strings/DynStrings.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>
#include <new>

namespace orlev::PictureExport {

namespace {

// "I have lost my memory!", two line ends and the size in megabytes of the
// picture that could not be made (4 bytes a pixel).
void reportNoMemory(QWidget* parent, double width, double height)
{
    const double megabytes = width * height * 4.0 / 1024.0 / 1024.0;
    Platform::instance().showMessage(parent, DynStrings::strErrorMemory() + QStringLiteral("\n\n")
                                                 + QString::number(megabytes) + QStringLiteral(" MB"));
}

// Larger sides do not fit a picture's integer size.
constexpr double kMaxPictureSide = std::numeric_limits<int>::max();

// A picture of `size` pixels with the diagram drawn from document point
// `origin` at `scale`; a null picture when it cannot be made.
QImage drawPicture(const AnalysisDocument& document, const DiagramPainter& painter, QSize size,
                   QPoint origin, double scale)
{
    QImage picture(size, QImage::Format_RGB32);
    if (picture.isNull())
        return picture;
    QPainter g;
    if (!g.begin(&picture))
        return QImage();
    painter.draw(g, document, origin.x(), origin.y(), scale, size);
    g.end();
    return picture;
}

// Makes a picture as drawPicture does, telling the user when memory runs out.
// Returns a null picture after reporting.
QImage makePicture(QWidget* parent, const AnalysisDocument& document, const DiagramPainter& painter,
                   QSize size, QPoint origin, double scale)
{
    QImage picture;
    try {
        picture = drawPicture(document, painter, size, origin, scale);
    } catch (const std::bad_alloc&) {
        picture = QImage();
    }
    if (picture.isNull())
        reportNoMemory(parent, size.width(), size.height());
    return picture;
}

// JPEG or PNG for the chosen file: its extension decides when it names one
// of the two, so the content always matches the name; otherwise the
// document's setting does.
bool writeAsJpeg(const QString& path, bool settingSaysJpeg)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return false;
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return true;
    return settingSaysJpeg;
}

// Asks for a file (JPEG or PNG by "sparaSomJPG", proposing `name` plus
// ".jpg" or ".png" in `folder`) and writes `picture` to it, as
// SavePictureToFile says. Returns the path written; an empty text when
// nothing was.
QString savePictureIn(QWidget* parent, const AnalysisDocument& document, const QImage& picture,
                      const QString& folder, const QString& name)
{
    Platform& platform = Platform::instance();
    const bool asJpeg = document.DokumentParametrar.sparaSomJPG();
    const FileType& type = asJpeg ? FileTypes::ImageJpeg() : FileTypes::ImagePng();
    const QString fileName = name + (asJpeg ? QStringLiteral(".jpg") : QStringLiteral(".png"));
    const QString path =
        platform.chooseSaveFile(parent, QString(), QDir(folder).filePath(fileName), type.dialogFilter());
    if (path.isEmpty()) {
        if (!Platform::runEnding())
            platform.beep();
        return QString();
    }
    if (picture.isNull() || !OutputFiles::writePicture(parent, path, picture, writeAsJpeg(path, asJpeg)))
        return QString();
    return path;
}

} // namespace

int exportScale(int width, int height)
{
    for (int scale = 3; scale >= 1; --scale) {
        if (qint64(scale) * width <= kMaxSide && qint64(scale) * height <= kMaxSide)
            return scale;
    }
    return 0;
}

QString partName(const QString& title, int number)
{
    return title + QLatin1Char('_') + QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

bool SavePictureToFile(QWidget* parent, const AnalysisDocument& document, const QImage& picture,
                       const QString& name)
{
    return !savePictureIn(parent, document, picture, Platform::instance().documentsFolder(), name).isEmpty();
}

void exportWholePicture(QWidget* parent, AnalysisDocument& document, const DiagramPainter& painter)
{
    painter.fitAndMeasure(document);
    const int width = document.ytterstaPunkten[0] + kExtentMargin;
    const int height = document.ytterstaPunkten[1] + kExtentMargin;
    const int scale = exportScale(width, height);
    if (scale == 0) {
        Platform::instance().showMessage(parent, DynStrings::strErrorBounds() + QString::number(width)
                                                     + QStringLiteral(" * ") + QString::number(height));
        return;
    }
    const QImage picture =
        makePicture(parent, document, painter, QSize(scale * width, scale * height), QPoint(0, 0), scale);
    if (picture.isNull())
        return;
    SavePictureToFile(parent, document, picture, document.title);
}

void exportInParts(QWidget* parent, AnalysisDocument& document, const DiagramPainter& painter)
{
    const auto pageSize = PrintSetup::ensurePageSetup(parent, document);
    if (!pageSize)
        return;
    const OutputStateGuard grid(document, OutputStateGuard::Selection::Keep);
    painter.fitAndMeasure(document);
    const int pageWidth = pageSize->width();
    const int pageHeight = pageSize->height();
    const int lastColumn =
        int(std::ceil(double(document.ytterstaPunkten[0] + kExtentMargin) / pageWidth)) - 1;
    const int lastRow = int(std::ceil(double(document.ytterstaPunkten[1] + kExtentMargin) / pageHeight)) - 1;

    // Each part's dialog starts in the folder the last part saved went to.
    QString folder = Platform::instance().documentsFolder();
    int number = 0;
    for (int i = 0; i <= lastRow; ++i) {
        for (int j = 0; j <= lastColumn; ++j) {
            ++number;
            const QImage picture = makePicture(parent, document, painter,
                                               QSize(kPartScale * pageWidth, kPartScale * pageHeight),
                                               QPoint(j * pageWidth, i * pageHeight), kPartScale);
            if (picture.isNull())
                return; // reported; the parts already saved stay
            const QString saved =
                savePictureIn(parent, document, picture, folder, partName(document.title, number));
            if (!saved.isEmpty())
                folder = QFileInfo(saved).absolutePath();
            // An empty answer skips this part, unless it came because the
            // program is ending: every later dialog would answer at once as
            // well, and drawing the parts for nobody keeps the program (and
            // its work's locks) going for minutes.
            else if (Platform::runEnding())
                return;
        }
    }
}

void copyWindow(AnalysisDocument& document, QSize canvas, QPoint scrollOrigin, const DiagramPainter& painter)
{
    const double zoom = document.DokumentParametrar.bildSkala();
    painter.fitAndMeasure(document);
    const QImage picture = drawPicture(document, painter, canvas, scrollOrigin, zoom);
    if (!picture.isNull())
        Platform::instance().setClipboardImage(picture);
}

void copyWholePicture(QWidget* parent, AnalysisDocument& document, const DiagramPainter& painter)
{
    const double zoom = document.DokumentParametrar.bildSkala();
    painter.fitAndMeasure(document);
    const double width = std::round(zoom * (double(document.ytterstaPunkten[0]) + kExtentMargin));
    const double height = std::round(zoom * (double(document.ytterstaPunkten[1]) + kExtentMargin));
    // A side beyond what a picture can have is a picture that cannot be made.
    if (width > kMaxPictureSide || height > kMaxPictureSide) {
        reportNoMemory(parent, width, height);
        return;
    }
    // Whole numbers already, halves rounded away from zero.
    const QSize size(static_cast<int>(width), static_cast<int>(height));
    const QImage picture = makePicture(parent, document, painter, size, QPoint(0, 0), zoom);
    if (!picture.isNull())
        Platform::instance().setClipboardImage(picture);
}

} // namespace orlev::PictureExport
