#pragma once

#include <QTextDocumentFragment>

class QMimeData;

namespace orlev::PastedText {

// The text a paste or a drop of `source` brings into a text area, taken as
// Qt's text areas take it: markdown when it comes first (into a plain-text
// area too, as Qt's own plain-text areas take it), else rich text (Qt's
// own or HTML) where the area takes rich text (`richText`), else the plain
// text. Markdown (with the HTML inside it) and rich text are read
// without loading anything they name (style sheets and backgrounds are not
// looked up) and come without their pictures: a picture would be read from
// the file or address it names as soon as the text is shown. Empty when
// `source` holds none of these.
QTextDocumentFragment fragmentOf(const QMimeData& source, bool richText);

} // namespace orlev::PastedText
