/*
 * Opens the editor dialog for the element's kind inside a guarded Edited change and, after OK,
 * refits the element so the session's tail lays out, shows and records the edit; Cancel reports no
 * change, so nothing is recorded.
 */
#include "editing/ElementCommands.h"

#include "editors/EditAvvikelseFonster.h"
#include "editors/EditBarriarFonster.h"
#include "editors/EditHandelseFonster.h"
#include "editors/EditOrsakFonster.h"
#include "editors/EditTextFonster.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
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
        return EditAvvikelseFonster::DoDialog(static_cast<Avvikelse*>(&element), window);
    case ElementKind::Barrier:
        return EditBarriarFonster::DoDialog(static_cast<Barriar*>(&element), window);
    case ElementKind::Cause:
        return EditOrsakFonster::DoDialog(static_cast<Orsak*>(&element), window);
    case ElementKind::TextBox:
        return EditTextFonster::DoDialog(static_cast<Fritext*>(&element), window);
    }
    // Reached only for a kind value outside the cases above: a beep and no change.
    Platform::instance().beep();
    return false;
}

} // namespace

void RedigeraElement(const CommandContext& context, QUORObjekt* element)
{
    // Nothing selected: no dialog and no undo state.
    if (!element)
        return;
    context.session.apply(ChangeKind::Edited, [&] {
        if (!runEditorOf(*element, context.window))
            return false;
        // The editor may have changed the text, and the Edited tail fits no boxes itself, so the
        // size is set here before the layout.
        element->JusteraMinStorlek();
        return true;
    });
}

} // namespace orlev
