#pragma once

class QLockFile;

namespace orlev {

// Whether the process that made the lock file `refused` could not take
// still runs. QLockFile takes over a lock whose owner has ended only by
// first making a helper file beside it, so where the folder lets no new
// file be made (full, read-only) such a lock stays refused although nobody
// holds it: tryLock's error alone cannot tell the two apart.
//
// True when the owner runs on this machine, when it is of another machine,
// and when the lock names no owner that can be read (it may be being
// written); false when no process of that id runs, or the one that does is
// another program (the id was given again).
bool lockOwnerRuns(const QLockFile& refused);

} // namespace orlev
