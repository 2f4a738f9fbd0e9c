#pragma once

#include "document/AnalysisDocument.h"
#include "editing/DocumentSession.h"

namespace orlev::test {

// Selects `element` (none: nothing) in a document that no window shows,
// through a session as every selection goes.
inline void selectIn(AnalysisDocument& document, QUORObjekt* element)
{
    DocumentSession(document).select(element);
}

} // namespace orlev::test
