#pragma once

#include <QString>

namespace orlev {

// The user's own runtime folder, where the launch channel lies: the one
// XDG_RUNTIME_DIR names when Qt finds it the user's own and private; else
// the one a login session makes for the user (sessionRuntimeFolder), where
// it is there and private, so a launch without the variable (after `su`, or
// from a session starter that sets none) finds the folder the others use;
// else a private folder of the user's in /tmp. Qt's own stand-in lies in the
// temporary folder, which a terminal may set apart from the desktop's; this
// one is the same for every launch. Empty when none can be had.
QString userRuntimeFolder();

// The folder a login session makes for this user and names in
// XDG_RUNTIME_DIR: /run/user/<uid>.
QString sessionRuntimeFolder();

// Whether `path` is a private folder of this user: a folder, not a link,
// owned by the user, with mode 0700.
bool isPrivateFolder(const QString& path);

// `path` as a private folder of this user, made (mode 0700) when missing.
// Empty when something else is there: no folder, a link, a folder of
// another user or one that others may enter.
QString privateFolderAt(const QString& path);

} // namespace orlev
