#pragma once

#include "document/AnalysisDocument.h"
#include "ScriptedPlatform.h"
#include "window/HandelseFonster.h"

#include <QPointer>

#include <memory>

namespace orlev::test {

// A shown document window (with the menus the test case's decorator gives
// it) on a scripted platform installed for it, as the element command
// tests run them.
inline void openCommandWindow(std::unique_ptr<ScriptedPlatform>& platform,
                              QPointer<HandelseFonster>& window)
{
    platform = std::make_unique<ScriptedPlatform>();
    platform->installAsCurrent();
    platform->setFontFamilies({"Carlito", "DejaVu Sans"});
    window = new HandelseFonster;
    window->resize(800, 600);
    window->show();
}

// Closes the window without asking to save, then uninstalls the platform.
inline void closeCommandWindow(std::unique_ptr<ScriptedPlatform>& platform,
                               QPointer<HandelseFonster>& window)
{
    if (window)
        window->document().setChanged(false);
    delete window;
    platform.reset();
}

} // namespace orlev::test
