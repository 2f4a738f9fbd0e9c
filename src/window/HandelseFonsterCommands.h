#pragma once

#include <QString>

namespace orlev {

class HandelseFonster;
class HMenuBar;

// Gives a new document window its menu bar and toolbar, which show the
// window's one action per command and so follow its state whenever the
// document's selection, history or changed mark moves. Installed by the
// application as the windows' decorator.
void installWindowCommands(HandelseFonster& window);

// The window's menu bar, or nullptr when it has none.
HMenuBar* windowMenus(const HandelseFonster& window);

} // namespace orlev
