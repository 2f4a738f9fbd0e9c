#pragma once

// The document window the element-command tests drive: made, shown and
// thrown away without the save question, with a built analysis put in as its
// recorded, unchanged state.

#include "commands/CommandActions.h"
#include "editing/DocumentSession.h"
#include "document/AnalysisDocument.h"
#include "model/Handelse.h"
#include "SampleAnalysis.h"
#include "ScriptedPlatform.h"
#include "storage/DocumentXml.h"
#include "window/HandelseFonster.h"

#include <QAction>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace orlev::test {

// A shown document window with its menu bar and toolbar, as the
// application makes them.
inline HandelseFonster* showCommandWindow()
{
    auto* window = new HandelseFonster(HandelseFonster::Chrome::MenusAndToolbar);
    window->resize(800, 600);
    window->show();
    return window;
}

// Runs a window's command through its one action, as its menu item, toolbar
// button and context-menu entries do. False, and nothing run, while the
// action is disabled.
inline bool triggerCommand(HandelseFonster& window, const char* name)
{
    window.commands().refresh();
    QAction* action = window.commands().action(QString::fromLatin1(name));
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

// The window's document as it would be saved.
inline QString documentText(const HandelseFonster& window)
{
    return QString::fromUtf8(documentXmlText(window.document()));
}

// Closes the window without asking to save.
inline void discardWindow(HandelseFonster* window)
{
    if (!window)
        return;
    window->document().setChanged(false);
    delete window;
}

// A shown document window on a scripted platform installed for it.
inline void openCommandWindow(std::unique_ptr<ScriptedPlatform>& platform,
                              QPointer<HandelseFonster>& window)
{
    platform = std::make_unique<ScriptedPlatform>();
    platform->installAsCurrent();
    platform->setFontFamilies({"Carlito", "DejaVu Sans"});
    window = showCommandWindow();
}

// Closes the window without asking to save, then uninstalls the platform.
inline void closeCommandWindow(std::unique_ptr<ScriptedPlatform>& platform,
                               QPointer<HandelseFonster>& window)
{
    discardWindow(window);
    platform.reset();
}

// Builds into the window's document, renumbers, runs the whole tail and
// leaves the document unchanged.
inline void showAnalysis(HandelseFonster& window, const std::function<void(AnalysisDocument&)>& build)
{
    build(window.document());
    window.session().apply(ChangeKind::Restructured, [] { return true; });
    window.document().setChanged(false);
}

// A shown window with the sample analysis and `extra` plain events after it,
// unchanged. The document's display flags are in the elements, as a whole
// reading of a state puts them, so every state recorded from here on is what
// reading it shows.
inline HandelseFonster* showSampleWindow(int extra)
{
    HandelseFonster* window = showCommandWindow();
    showAnalysis(*window, [extra](AnalysisDocument& d) {
        buildSampleAnalysis(d);
        for (int i = 0; i < extra; ++i)
            addAnEvent(d);
    });
    window->session().apply(ChangeKind::Restyled, [] { return true; });
    window->document().setChanged(false);
    return window;
}

// Adds an event to the window's document through its session, as a command
// does: the window then holds unsaved work.
inline void changeDocument(HandelseFonster& window)
{
    addAnEvent(window.document());
    window.session().apply(ChangeKind::Restructured, [] { return true; });
}

// Gives the window's first event the title `title` through its session, as
// an edit does: the window then holds unsaved work.
inline void retitleFirstEvent(HandelseFonster& window, const QString& title)
{
    window.session().apply(ChangeKind::Restructured, [&window, &title] {
        window.document().Handelserna.front()->namn = title;
        return true;
    });
}

// Appends events titled "Event 1" … "Event n".
inline void addNumberedEvents(AnalysisDocument& doc, int count)
{
    for (int i = 0; i < count; ++i)
        doc.Handelserna.push_back(std::make_unique<Handelse>(QStringLiteral("Event %1").arg(i + 1)));
}

} // namespace orlev::test
