#pragma once

#include "core/ValueRanges.h"

#include <QString>
#include <QtGlobal>

class QPlainTextEdit;

namespace orlev {

// The fixed conversions between an editor's or the preferences window's
// controls and the values they hold. Nothing is validated or refused: what
// cannot be read is stored as these functions give it, and a number is held
// within the same range a document file's value of that field is held in.
namespace EditorConversions {

// A title as the title field gives it: every line end (CR LF, CR or LF)
// becomes one blank; characters a document cannot hold are dropped.
QString titleFromField(const QString& text);
// A description or column value as a text area gives it: every carriage
// return becomes a line feed (CR LF gives two line feeds); characters a
// document cannot hold are dropped.
QString descriptionFromArea(const QString& text);
// A number field's text as a number: decimal, a point or a comma as the
// decimal point, blanks around it ignored; a text that is no number gives 0.
// The result is held within `range` ("2,5" -> 2.5, "abc" -> 0).
double realFromField(const QString& text, ValueRanges::Range range);
// The same as a whole number: the fraction dropped toward zero ("12.9" and
// "12,9" -> 12, "-3" -> -3, "abc" -> 0), then held within `range`.
int numberFromField(const QString& text, ValueRanges::Range range);
// An integer field's text as the field shows it: decimal, "-" for negatives.
QString numberToField(int value);
// A text colour as the editors store it: red, green and blue of the
// chooser's colour with the top byte 1.
quint32 textColourFromChooser(quint32 chosen);

// The text of a text area exactly as typed: paragraph breaks are line feeds
// and no other character is replaced (a non-breaking space stays one).
QString areaText(const QPlainTextEdit& area);

} // namespace EditorConversions
} // namespace orlev
