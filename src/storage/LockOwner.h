#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QString>

#include <functional>
#include <optional>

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

// The most bytes a lock file holds. QLockFile writes the process id, the
// file name of its program, the host name and the ids of the machine and of
// its boot, a line each: some 600 bytes at the very most. A lock file is
// never read past this; a larger file is no lock QLockFile made, and names
// no owner.
inline constexpr qsizetype kLockBytesAtMost = 1024;

// What one look at a lock file saw: its first bytes, as many as a lock can
// hold and one more (so a larger file shows as one), and its size.
struct LockFileLook {
    QByteArray head;
    qint64 size = 0;

    bool operator==(const LockFileLook& other) const { return head == other.head && size == other.size; }
    bool operator!=(const LockFileLook& other) const { return !(*this == other); }
};

// A look at the lock file at `lockPath`; nothing when there is none. One
// that cannot be read, or is no regular file (not opened then), shows
// nothing of what it holds.
std::optional<LockFileLook> lookAtLock(const QString& lockPath);

// Whether `look` names an owner, read as QLockFile reads a lock: a process
// id above zero on the first line.
bool namesAnOwner(const LockFileLook& look);

// QLockFile::tryLock(0) on `lock`, except that a lock file larger than a
// lock can hold, or a name that is no regular file (a link, a pipe, a
// folder), is refused as held (LockFailedError) and not handed to
// QLockFile, which would read it whole (or wait for a pipe's writer) to see
// whether its owner still runs. A lock file made here is the user's alone
// (PrivateFiles.h). The outcome, which is also lock.error() when QLockFile
// was asked.
QLockFile::LockError tryLockNow(QLockFile& lock);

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
// before the removal, as it would under the lock itself. What bears the
// lock's name but is no regular file (a link, a pipe) is no lock anybody
// holds: it goes unopened, after `first`; a folder is refused. With
// Refused, the system's reason is in `reason` when given.
LockRemoval removeUnheldLock(const QString& lockPath, const std::function<void()>& first = {},
                             QString* reason = nullptr);

} // namespace orlev
