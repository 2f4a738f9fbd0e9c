#pragma once

#include <QFile>
#include <QString>

namespace orlev {

// How many hexadecimal digits make a temporary's name unique.
inline constexpr int kTemporaryUniqueDigits = 16;

// The temporary file of one write that replaces the file at `target` (or
// makes it), in the target's folder. Where the file system can make a file
// without a name (O_TMPFILE), it has none until it is put in place: a write
// cut off (a crash, a kill, power lost) leaves nothing behind. Elsewhere it
// is named `stem` and kTemporaryUniqueDigits random hexadecimal digits from
// the start. From the moment it has a name until it has taken the target's
// place or gone, it holds the system's lock on itself (flock), which tells
// removeAbandonedTemporariesOnce that a running writer has it.
class ReplacingTemporary {
public:
    ReplacingTemporary(const QString& target, const QString& stem);
    // A temporary that was not put in place goes; where it cannot, its
    // folder is looked in again (removeAbandonedTemporariesOnce).
    ~ReplacingTemporary();
    ReplacingTemporary(const ReplacingTemporary&) = delete;
    ReplacingTemporary& operator=(const ReplacingTemporary&) = delete;

    // Makes the temporary, open for writing: readable and writable by its
    // owner alone when `ownerOnly`, else as a new file is. False, with the
    // system's reason in `reason`, when it could not be made.
    bool open(bool ownerOnly, QString& reason);
    QFile& file() { return file_; }
    // Puts the temporary, written whole, in the target's place in one step
    // and closes it. False, with the system's reason in `reason`, when that
    // failed: the target is then as it was.
    bool putInPlace(QString& reason);

private:
    bool openUnnamed(int mode);
    bool openNamed(int mode, QString& reason);
    bool giveName(QString& reason);

    QString target_;
    QString stem_;
    QFile file_;
    QString name_; // while it has one and is not in place
    bool unnamed_ = false;
};

// Removes from `folder` the temporaries named `stemName` and
// kTemporaryUniqueDigits hexadecimal digits that writes cut off left: each
// a regular file of this user whose lock no running writer holds. Nothing
// else is touched: not a file of another name, a link, another user's
// file, nor a temporary being written now.
//
// A folder is looked in once a run (listing a folder of many files costs
// more than the write): what runs that ended left there goes at the first
// write in it. It is looked in again once a temporary of this run may have
// been left there: a write that failed and could not remove its temporary,
// or one left that could not be removed.
void removeAbandonedTemporariesOnce(const QString& folder, const QString& stemName);

} // namespace orlev
