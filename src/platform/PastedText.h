#pragma once

#include <QTextDocumentFragment>

class QMimeData;

namespace orlev::PastedText {

// The text a paste or a drop of `source` brings into a text area, taken as
// Qt's text areas take it: markdown when it comes first, else rich text
// (Qt's own or HTML) where the area takes rich text (`richText`), else the
// plain text. Rich text is read without loading anything it names (style
// sheets and backgrounds are not looked up) and comes without its
// pictures: a picture would be read from the file or address it names as
// soon as the text is shown. Empty when `source` holds none of these.
QTextDocumentFragment fragmentOf(const QMimeData& source, bool richText);

} // namespace orlev::PastedText
