#include "core/ControlCharacters.h"

#include "core/WrittenForms.h"

namespace orlev {

QString StripControlCharacters(const QString& text)
{
    // One rule for what a document may hold: the written-forms module's.
    return WrittenForms::withoutXmlIllegal(text);
}

} // namespace orlev
