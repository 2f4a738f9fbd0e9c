#pragma once

#include <QString>

namespace orlev {

// The user's own runtime folder, where the launch channel lies: the one
// XDG_RUNTIME_DIR names when Qt finds it the user's own and private, or else
// a private folder of the user's in /tmp. Qt's own stand-in lies in the
// temporary folder, which a terminal may set apart from the desktop's; this
// one is the same for every launch. Empty when neither can be had.
QString userRuntimeFolder();

// `path` as a private folder of this user, made (mode 0700) when missing.
// Empty when something else is there: no folder, a link, a folder of
// another user or one that others may enter.
QString privateFolderAt(const QString& path);

} // namespace orlev
