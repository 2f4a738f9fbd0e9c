#pragma once

#include <QFileDevice>

#include <functional>

namespace orlev {

// What unsaved work (autosave files, their temporaries, their locks) is
// given: the user may read and write it, nobody else anything.
inline constexpr int kOwnerOnlyMode = 0600;
inline constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Runs `step` so that every file it makes is readable and writable by the
// user alone from the moment it is made, whatever the program's file-mode
// mask (umask): for makers that choose no mode of their own, such as
// QLockFile. The mask is the process's, shared by its threads, so `step`
// runs on a thread of the program's own that has a mask of its own (and a
// current folder of its own, as it was when that thread started: name
// files by absolute paths), and is waited for here; no other file the
// program makes meanwhile is touched. Where the system gives no thread a
// mask of its own, or no thread can be started, `step` runs with the
// program's mask. Either way the caller still sets the mode of what `step`
// made: a folder's default access list decides the mode of a new file in
// place of any mask.
void makePrivateFiles(const std::function<void()>& step);

} // namespace orlev
