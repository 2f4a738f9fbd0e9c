#pragma once

#include <QTextDocument>

namespace orlev {

// A text document that loads nothing its text names outside itself: a
// picture, a style sheet or a background named by a file name or an
// address is answered with nothing (nothingFor) instead of being read.
class ResourceFreeDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

    // The answer a text of the program gets for a resource it names: a
    // picture that shows nothing (one transparent pixel) for a picture, no
    // data for anything else. An empty answer would not do: Qt's text
    // document then reads the named file itself, and its picture drawing
    // reads a picture it got none for from the file by that name.
    static QVariant nothingFor(int type);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

} // namespace orlev
