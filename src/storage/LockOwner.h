#pragma once

#include <QString>

#include <functional>

class QLockFile;

namespace orlev {

// Who holds a lock file, as far as this machine can tell.
struct LockOwner {
    enum class Kind {
        None,          // no process holds it: the one it names has ended
        Here,          // a process of this machine that runs the program that made it
        OtherComputer, // a process of another machine, whose processes cannot be seen from here
        Unnamed,       // the lock names no owner that can be read (empty, cut off, not a lock)
    };
    Kind kind = Kind::None;
    QString host; // the other computer's name
};

// The owner of the lock file `refused` that QLockFile could not take.
// QLockFile takes over a lock whose owner has ended only by first making a
// helper file beside it and opening the lock for writing, so where the
// folder lets no new file be made (full, read-only), or the lock file is
// another user's, such a lock stays refused although nobody holds it:
// tryLock's error alone cannot tell the two apart. A process of this
// machine whose id was given again to another program is not the owner,
// nor is one that has ended and waits only to be reaped.
LockOwner ownerOfRefusedLock(const QLockFile& refused);

// True unless the owner of `refused` has ended (ownerOfRefusedLock): a
// process of this machine or of another one, or a lock that names no owner
// (it may be being written), counts as running.
bool lockOwnerRuns(const QLockFile& refused);

// What became of removeUnheldLock.
enum class LockRemoval {
    Removed, // the lock file is gone (or was not there)
    Held,    // a process holds it, or it was replaced meanwhile: it stays
    Refused, // the system refused to open or remove it: it stays
};

// Removes the lock file at `lockPath` while no process of this machine holds
// it, for a lock whose owner has ended or names none. Every QLockFile
// holder keeps a lock of the system on its lock file, which is taken here
// first, so neither a running holder's file nor one that QLockFile made
// anew meanwhile is removed, and no other process takes this one over
// until it has gone. `first`, when given, runs while that lock is held,
// before the removal, as it would under the lock itself. With Refused, the
// system's reason is in `reason` when given.
LockRemoval removeUnheldLock(const QString& lockPath, const std::function<void()>& first = {},
                             QString* reason = nullptr);

} // namespace orlev
