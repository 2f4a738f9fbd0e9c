// Interim forms of the element commands that the event table starts. The
// element commands (delete, copy, paste) replace this file; until then
// each does what the command does when nothing is selected or copied.
#include "window/HandelseFonster.h"

#include "editing/ElementClipboard.h"
#include "document/AnalysisDocument.h"
#include "platform/Platform.h"
#include "strings/DynStrings.h"

namespace orlev {

void HandelseFonster::RaderaValtElement()
{
    if (document().DokumentParametrar.visaVarningar())
        Platform::instance().showMessage(this, DynStrings::strNoDelete());
}

void HandelseFonster::KopieraValtElement() {}

void HandelseFonster::mEditPaste()
{
    if (!copiedElement())
        Platform::instance().showMessage(this, DynStrings::strMessageNoPaste());
}

} // namespace orlev
