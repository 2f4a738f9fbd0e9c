// What the window hands the element commands: its document, itself as the
// dialogs' window, and its change tail.
#include "window/HandelseFonster.h"

#include "document/AnalysisDocument.h"
#include "editing/ElementCommands.h"
#include "window/EventTableHandlers.h"

namespace orlev {

CommandContext HandelseFonster::commandContext()
{
    return {document(), session(), this,
            [this](const QString& statement) { return confirmWarning(statement); }};
}

void HandelseFonster::RedigeraElement(QUORObjekt* element)
{
    orlev::RedigeraElement(commandContext(), element);
}

void HandelseFonster::RaderaValtElement()
{
    orlev::RaderaValtElement(commandContext());
}

void HandelseFonster::KopieraValtElement()
{
    orlev::KopieraValtElement(commandContext());
}

void HandelseFonster::PasteITabellen()
{
    tableHandlers_->PasteITabellen();
}

} // namespace orlev
