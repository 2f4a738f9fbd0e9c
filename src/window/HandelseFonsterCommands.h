#pragma once

#include <QString>

namespace orlev {

class HandelseFonster;
class HMenuBar;

// Gives a new document window its menu bar (bound to the window's
// handlers), its toolbar, and keeps the menus' state current whenever the
// document's selection, history or changed mark moves. Installed by the
// application as the windows' decorator.
void installWindowCommands(HandelseFonster& window);

// The window's menu bar, or nullptr when it has none.
HMenuBar* windowMenus(const HandelseFonster& window);

} // namespace orlev
