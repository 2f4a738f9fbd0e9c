#pragma once

#include <QString>
#include <QtGlobal>

class QPlainTextEdit;

namespace orlev {

// The fixed conversions between an editor's controls and an element's
// fields. Nothing is validated or refused: what cannot be read is stored as
// these functions give it.
namespace EditorConversions {

// A title as the title field gives it: every line end (CR LF, CR or LF)
// becomes one blank; characters a document cannot hold are dropped.
QString titleFromField(const QString& text);
// A description or column value as a text area gives it: every carriage
// return becomes a line feed (CR LF gives two line feeds); characters a
// document cannot hold are dropped.
QString descriptionFromArea(const QString& text);
// A number field's text as a whole number: decimal, a fraction dropped
// toward zero, a text that is no number gives 0, values beyond 32 bits are
// held at the range's ends ("abc" -> 0, "12.9" -> 12, "-3" -> -3).
int numberFromField(const QString& text);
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
