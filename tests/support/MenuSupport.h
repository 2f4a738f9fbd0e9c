#pragma once

#include "commands/HMenuBar.h"

#include <QAction>
#include <QMenu>
#include <QStringList>

namespace orlev::test {

// The names of a menu bar's enabled commands, in menu order (separators and
// submenu titles left out).
inline QStringList enabledCommands(const HMenuBar& bar)
{
    QStringList names;
    for (QAction* action : bar.allItems()) {
        if (!action->isSeparator() && !action->menu() && action->isEnabled())
            names << action->objectName();
    }
    return names;
}

} // namespace orlev::test
