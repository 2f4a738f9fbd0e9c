#pragma once

#include <QIcon>
#include <QString>

namespace orlev {

// The toolbar icon known by `fileName` ("page_white_add.png", "folder.png",
// ...): the desktop theme's icon of the matching freedesktop name when the
// theme has one, else a picture drawn here. Each is made on first use and
// shared by every window. An unknown name gives a null icon.
QIcon toolbarIcon(const QString& fileName);

// The freedesktop icon name used for `fileName`, or an empty text.
QString toolbarThemeName(const QString& fileName);

// Our own drawing for `fileName` (what shows when the theme has no icon).
QIcon drawnToolbarIcon(const QString& fileName);

} // namespace orlev
