#pragma once

#include <QDomElement>
#include <QString>
#include <QStringList>

namespace orlev::test {

// A parsed XML text written out canonically (one line per element, its
// attributes sorted, texts escaped), so two texts that hold the same tree
// compare equal whatever their indentation. An unparsable text gives "".
QString canonicalXml(const QString& text);

// The names of the element children of `parent`, in order.
QStringList childNames(const QDomElement& parent);

// The "idnr" attributes of the root's record children, in order.
QStringList recordIds(const QDomElement& root);

} // namespace orlev::test
