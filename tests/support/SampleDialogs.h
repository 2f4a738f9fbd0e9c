#pragma once

// The dialogs a user opens from a document window that holds the sample
// analysis (SampleAnalysis.h), each through the window's own command.

#include "CommandWindow.h"
#include "EditorScripts.h"

#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"

#include <QString>

namespace orlev::test {

// The dialogs, by the names test rows give them.
inline const QStringList kElementEditors{"event", "deviation", "barrier", "cause", "text box"};
inline const QString kPreferences = QStringLiteral("preferences");
inline const QString kPlacement = QStringLiteral("placement");

// The element of the sample analysis that the editor `dialog` edits: the
// first event, its deviation, its barrier, its first cause or its first text
// box; nullptr for any other dialog.
inline QUORObjekt* sampleElementFor(AnalysisDocument& doc, const QString& dialog)
{
    if (doc.Handelserna.empty())
        return nullptr;
    Handelse& event = *doc.Handelserna.front();
    if (dialog == "event")
        return &event;
    if (dialog == "deviation")
        return event.Avvikelsen.get();
    if (dialog == "barrier")
        return event.Barriaren.get();
    if (dialog == "cause")
        return event.Orsaker.empty() ? nullptr : event.Orsaker.front().get();
    if (dialog == "text box")
        return event.Fritexter.empty() ? nullptr : event.Fritexter.front().get();
    return nullptr;
}

// Opens `dialog` as a user does and lets `script` drive it: an element
// editor through Edit Part on its selected element, the preferences window
// through Preferences, the placement dialog through New Event (whose editor
// is closed with OK first). False when the command could not run.
inline bool runDialogOf(HandelseFonster& window, ScriptedPlatform& platform,
                        const QString& dialog, const ScriptedPlatform::DialogScript& script)
{
    if (dialog == kPreferences) {
        platform.queueDialog(script);
        return triggerCommand(window, "Preferences");
    }
    if (dialog == kPlacement) {
        window.session().select(nullptr);
        queueEventEditor(platform, {});
        platform.queueDialog(script);
        return triggerCommand(window, "ElementNyHandelse");
    }
    QUORObjekt* element = sampleElementFor(window.document(), dialog);
    if (!element)
        return false;
    window.session().select(element);
    platform.queueDialog(script);
    return triggerCommand(window, "ElementRedigeraElement");
}

} // namespace orlev::test
