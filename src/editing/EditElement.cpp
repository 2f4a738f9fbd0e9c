#include "editing/ElementCommands.h"

#include "editors/EditHandelseFonster.h"
#include "model/Handelse.h"
#include "platform/Platform.h"

namespace orlev {

namespace {

// Runs the editor of the element's kind; true after OK.
bool runEditorOf(QUORObjekt& element, QWidget* window)
{
    switch (element.kind()) {
    case ElementKind::Event:
        return EditHandelseFonster::DoDialog(static_cast<Handelse*>(&element), window);
    case ElementKind::Deviation:
    case ElementKind::Barrier:
    case ElementKind::Cause:
    case ElementKind::TextBox:
        break; // their editors come later
    }
    Platform::instance().beep();
    return false;
}

} // namespace

void RedigeraElement(const CommandContext& context, QUORObjekt* element)
{
    if (!element || !runEditorOf(*element, context.window))
        return;
    element->JusteraMinStorlek();
    if (context.finishChange)
        context.finishChange();
}

} // namespace orlev
