/*
 * Turns a printer's page layout and name into one text of key=value fields separated by semicolons
 * after a fixed header, and reads such a text back into a QPageLayout. fromPrinter writes the
 * text. parse is the one reader, shared by applyTo and printableSize, so both reject exactly the
 * same texts.
 */
#include "diagram/PageSetupText.h"

#include <QMap>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QUrl>

namespace orlev::PageSetupText {

namespace {

// The first field must equal this header, so kNone and any other text without it fail to parse.
const QString kMagic = QStringLiteral("ORLEV-PageSetup 1");

QString number(double value)
{
    // Seventeen significant digits are enough for a double to read back as the same value, so a
    // stored setup survives the round trip unchanged.
    return QString::number(value, 'g', 17);
}

struct Parsed {
    QPageLayout layout;
    QString printerName;
};

std::optional<Parsed> parse(const QString& setupText)
{
    const QStringList parts = setupText.split(u';');
    if (parts.isEmpty() || parts.first() != kMagic)
        return std::nullopt;
    QMap<QString, QString> values;
    for (int i = 1; i < parts.size(); ++i) {
        // eq > 0 skips fields with no '=' and fields with an empty key. For a repeated key,
        // QMap::insert keeps the last value.
        const int eq = parts.at(i).indexOf(u'=');
        if (eq > 0)
            values.insert(parts.at(i).left(eq), parts.at(i).mid(eq + 1));
    }
    // Reads one numeric field. ok turns false for a missing or unreadable value, a negative one,
    // or one of 1e6 or more, and it stays false for every later field.
    auto real = [&](const char* key, bool& ok) {
        bool thisOk = false;
        const double v = values.value(QString::fromLatin1(key)).toDouble(&thisOk);
        ok = ok && thisOk && v >= 0 && v < 1e6;
        return v;
    };
    bool ok = true;
    const double width = real("width", ok);
    const double height = real("height", ok);
    const QMarginsF margins(real("left", ok), real("top", ok), real("right", ok), real("bottom", ok));
    // Margins may be zero, but both paper sides must be positive.
    if (!ok || width <= 0 || height <= 0)
        return std::nullopt;
    const auto orientation = values.value(QStringLiteral("orientation")) == QLatin1String("landscape")
                                 ? QPageLayout::Landscape
                                 : QPageLayout::Portrait;
    const QPageSize size(QSizeF(width, height), QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    Parsed parsed;
    parsed.layout = QPageLayout(size, orientation, margins, QPageLayout::Point);
    parsed.layout.setMode(QPageLayout::StandardMode);
    // Margins that leave no printable area are rejected like unreadable text. For example, width
    // 100 with left and right margins of 50 each gives a paint width of 0.
    const QSize printable = parsed.layout.paintRectPoints().size();
    if (!parsed.layout.isValid() || printable.width() <= 0 || printable.height() <= 0)
        return std::nullopt;
    // fromPrinter percent-encodes the name, so a ';' or '=' in it cannot split a field. A missing
    // printer field gives an empty name.
    parsed.printerName = QUrl::fromPercentEncoding(values.value(QStringLiteral("printer")).toLatin1());
    return parsed;
}

} // namespace

bool isStored(const QString& setupText)
{
    // Any text other than kNone counts as stored, even one that parse would reject.
    return setupText != kNone;
}

QString fromPrinter(const QPrinter& printer)
{
    const QPageLayout layout = printer.pageLayout();
    const QSizeF paper = layout.pageSize().size(QPageSize::Point); // portrait size
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    QStringList parts{kMagic};
    parts << QStringLiteral("printer=") + QString::fromLatin1(QUrl::toPercentEncoding(printer.printerName()))
          << QStringLiteral("width=") + number(paper.width())
          << QStringLiteral("height=") + number(paper.height())
          << QStringLiteral("orientation=")
                 + (layout.orientation() == QPageLayout::Landscape ? QStringLiteral("landscape")
                                                                   : QStringLiteral("portrait"))
          << QStringLiteral("left=") + number(margins.left())
          << QStringLiteral("top=") + number(margins.top())
          << QStringLiteral("right=") + number(margins.right())
          << QStringLiteral("bottom=") + number(margins.bottom());
    // parse looks fields up by key, so their order here does not matter to it.
    return parts.join(u';');
}

bool applyTo(const QString& setupText, QPrinter& printer)
{
    const auto parsed = parse(setupText);
    // kNone and unreadable text leave the printer untouched.
    if (!parsed)
        return false;
    // Naming a printer switches a PDF printer to native printing; only a
    // native printer is pointed at the stored printer, and only when it exists.
    if (printer.outputFormat() == QPrinter::NativeFormat && !parsed->printerName.isEmpty()
        && parsed->printerName != printer.printerName()
        && QPrinterInfo::availablePrinterNames().contains(parsed->printerName)) {
        printer.setPrinterName(parsed->printerName);
    }
    if (!printer.setPageLayout(parsed->layout)) {
        // Margins this printer cannot print: keep its own, take the paper.
        printer.setPageSize(parsed->layout.pageSize());
        printer.setPageOrientation(parsed->layout.orientation());
    }
    return true;
}

std::optional<QSize> printableSize(const QString& setupText)
{
    const auto parsed = parse(setupText);
    if (!parsed)
        return std::nullopt;
    // The same paint rectangle in points that a printer given this layout reports, in whole
    // points.
    return parsed->layout.paintRectPoints().size();
}

} // namespace orlev::PageSetupText
