#pragma once

// The document window the element-command tests drive: made, shown and
// thrown away without the save question, with a built analysis put in as its
// recorded, unchanged state.

#include "document/AnalysisDocument.h"
#include "model/Handelse.h"
#include "window/HandelseFonster.h"

#include <QString>

#include <functional>
#include <memory>

namespace orlev::test {

inline HandelseFonster* showCommandWindow()
{
    auto* window = new HandelseFonster;
    window->resize(800, 600);
    window->show();
    return window;
}

inline void discardWindow(HandelseFonster* window)
{
    if (!window)
        return;
    window->document().setChanged(false);
    delete window;
}

// Builds into the window's document, renumbers, runs the whole tail and
// leaves the document unchanged.
inline void showAnalysis(HandelseFonster& window, const std::function<void(AnalysisDocument&)>& build)
{
    build(window.document());
    window.refreshAfterChange(true);
    window.document().setChanged(false);
}

// Appends events titled "Event 1" … "Event n".
inline void addNumberedEvents(AnalysisDocument& doc, int count)
{
    for (int i = 0; i < count; ++i)
        doc.Handelserna.push_back(std::make_unique<Handelse>(QStringLiteral("Event %1").arg(i + 1)));
}

} // namespace orlev::test
