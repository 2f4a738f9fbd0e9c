#pragma once

#include <QSize>
#include <QString>

#include <optional>

class QPrinter;

namespace orlev {

// The page setup kept in a document ("utskriftsInstallning"): our own text
// form of a printer's page layout (paper size, orientation, margins) and the
// printer's name. "nil" means no page setup is stored.
//
// Printing draws one document unit as one point on paper, so the page grid's
// steps W and H are the printable width and height of a page in points.
namespace PageSetupText {

inline const QString kNone = QStringLiteral("nil");

bool isStored(const QString& setupText);

// The setup text of the printer's current page layout and printer name.
QString fromPrinter(const QPrinter& printer);

// Gives `printer` the page layout of `setupText` and, when such a printer
// exists on this machine and the printer prints natively, its printer name.
// Returns false (printer unchanged) for "nil" or a text it cannot read.
bool applyTo(const QString& setupText, QPrinter& printer);

// The printable width and height of a page in points (document units), or
// nothing for "nil" or a text that holds no page layout with a positive
// printable area.
std::optional<QSize> printableSize(const QString& setupText);

} // namespace PageSetupText
} // namespace orlev
