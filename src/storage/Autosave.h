#pragma once

#include "storage/LockOwner.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QLockFile;

namespace orlev {

class AnalysisDocument;

// Autosave files: one per open document in the Documents folder, named
// "autosaved_ORLEV-data_" + a zero-padded local timestamp (yyyyMMddHHmmss) +
// "_N" when that name is taken + ".quoh". Each is created exclusively and held
// by a lock file (the autosave path + ".lock") while its document lives, so a
// second instance's recovery can tell live work from work left behind.
namespace Autosave {

inline const QString kPrefix = QStringLiteral("autosaved_ORLEV-data_");
inline const QString kExtension = QStringLiteral(".quoh");

// True when the file name (or the last part of a path) has the autosave
// prefix and extension. No document is ever saved under such a name.
bool isAutosaveName(const QString& fileNameOrPath);
// The lock file that guards an autosave file.
QString lockPathFor(const QString& autosavePath);
// True when writing `path` would write over an autosave file or its lock:
// the name written to, or the name of the file it leads to (through a link
// or another spelling of the path), is one, in any case. Whichever window's
// unsaved work the file holds, live or waiting for recovery, only
// autosaving writes it.
bool isAutosaveFile(const QString& path);
// Who holds the lock of `autosavePath`: nobody (Kind::None) when there is
// no lock or it was left by a process that no longer runs, whether or not
// it can be taken over (in a full or read-only folder, or when the lock
// file is another user's, it cannot).
LockOwner holderOf(const QString& autosavePath);
// True when the lock of `autosavePath` is held (holderOf): by a running
// process, here or on another computer, or by one that names no owner.
bool isInUse(const QString& autosavePath);

// Makes a new, empty autosave file in `folder` (made, private, where it is
// missing) for `moment`, with a name no other file has, and locks it: the
// name `asked` (one of that moment's, held for the document: reserveName)
// where it is free on disk, else the next of that moment's names that is
// free and that no document of the program holds. Returns its path (and
// the held lock), or an empty text when no file could be made, with the
// system's reason in `reason` (when given) where the folder refused it. The
// file and its lock are noted as made (AutosaveFilesMade.h). It waits on the
// folder: the background writer runs it (begin).
QString create(const QString& folder, const QDateTime& moment, const QString& asked,
               std::unique_ptr<QLockFile>& lock, QString* reason = nullptr);

// Gives the document an autosave file in `folder` for `moment` without
// waiting for the folder: picks its name (one of that moment's that no
// document of the program holds; the disk is not looked at) as the
// document's autosave file, and hands the making (create) to the background
// writer, ahead of the writes for it. Once made under another name (the one
// picked was taken on disk), the document's autosave file is that one, its
// lock held by the document; the writes handed over meanwhile go there.
// Where no file could be made, the document has none again (the next change
// tries anew) and the user is told, once, as of a failed write. False, with
// the user told, when every name of that moment is held already.
bool begin(AnalysisDocument& document, const QString& folder, const QDateTime& moment);

// For tests: called on the writing thread as the making that begin hands
// over starts, before the folder is touched; what it throws is what the
// making throws. An empty function calls nothing.
void setBeforeMakingHookForTesting(std::function<void()> hook);

// Hands `text`, in pieces that are joined on the writing thread, to the
// background writer to replace the content of the document's autosave file
// (which must exist, or be being made: begin), so the edit waits neither for the joining nor for the disk. The
// file always holds one whole state: the one handed over last once the
// writer is done, never a cut-off one. A failed write is told once (on the
// UI thread, when the writer reports it) until a write succeeds again; when
// the work was recovered and the file it came from is kept, where the work
// is stays told with it. A written one lets the kept file go (dropKeptFile).
// A valid `writtenAt` is when an earlier run autosaved this same text (work
// recovered and not changed since): once written, the file shows that as
// its last write, so the work keeps its own time however often it comes
// back. A newer text that takes this one's place before it was written
// shows its own.
void write(AnalysisDocument& document, const std::vector<QByteArray>& text,
           const QDateTime& writtenAt = QDateTime());

// Tells the user that autosaving failed (`details`: the folder or file and
// the reason), once until a write succeeds again: every change would repeat
// it. The mark is set before the message shows, since the document may close
// while it is open.
void tellFailureOnce(AnalysisDocument& document, const QString& details);
// Tells the user that autosaving failed (tellFailureOnce), and, the first
// time, where the work recovered from a file that is kept
// (tellRecoveredWorkKept) is: no autosave file of its own holds it yet.
void tellNotAutosaved(AnalysisDocument& document, const QString& details);
// Tells the user that the document's work, recovered from the autosave file
// it keeps (AnalysisDocument::keptAutosaveFile), cannot be autosaved anew,
// and that the file it came from was kept.
void tellRecoveredWorkKept(AnalysisDocument& document);
// Waits until the document's autosave file holds the text handed over last
// (or its write failed and was told).
void finishWrites(AnalysisDocument& document);

// The lock of the autosave file at `autosavePath`, not yet taken. It never
// goes stale by age (a document may stay open for days); one left by a
// process that no longer runs is taken over.
std::unique_ptr<QLockFile> lockOf(const QString& autosavePath);

// Deletes an autosave file left behind by an earlier run, with its stale lock
// file, also one that QLockFile cannot take over (another user's lock file
// in the user's folder, a full folder); false (nothing deleted) while a
// running process holds it, or the lock names no owner.
bool removeLeftBehind(const QString& autosavePath);

// Removes the locks in `folder` that runs which ended left without their
// autosave file (a run killed between removing the file and releasing its
// lock). A lock that a running process holds stays: its window may be
// making its file right now. So does one that cannot be removed now (a
// read-only folder): a later start removes it.
void removeLocksWithoutTheirFile(const QString& folder);

// An autosave file whose lock names no owner and could not be taken over,
// and the system's reason.
struct OwnerlessLock {
    QString autosavePath;
    QString reason;
};

// The short pause before a start looks again at locks that name no owner.
void pauseBeforeSecondLook();

// Takes over the locks in `folder` of autosave files that name no owner
// (empty, cut off, not a lock at all, or no file at all: a link, a pipe,
// never opened). A running program names itself in its lock as it makes
// it, so one that names none, with the same bytes, when looked at again
// after `pause` (once for all of them) is not being written: what its run
// left beside its autosave file is settled as for a run that ended, and the
// lock goes, so the work is recovered as any other. A lock a running
// process holds stays. Returned are the autosave files holding work whose
// lock could not go (a read-only folder, a folder in the lock's place):
// their work stays where it is, for the user to be told.
QList<OwnerlessLock> takeOverOwnerlessLocks(const QString& folder,
                                            const std::function<void()>& pause = pauseBeforeSecondLook);

// Lets go of the autosave file the document's work was recovered from and
// kept (AnalysisDocument::keptAutosaveFile), once the work is safe
// elsewhere: the background writer deletes it, with its lock, once the
// write under way (if any) has ended, ahead of the writes waiting. While a running process holds it, or the folder
// keeps it, it is noted again (when the deletion's outcome arrives) for
// the next chance.
void dropKeptFile(AnalysisDocument& document);

// Lets go of the document's autosave file and its lock (closing a document
// window, saving), and of the file its work was recovered from and kept,
// without waiting for the Documents folder: the writes still queued for it
// are dropped (its making too, when not begun), and the background writer
// deletes the file once the write under way (if any) has ended, ahead of
// the writes waiting for other files, so no late write brings it back. Its lock
// goes only then: until nothing can write the file any more, no window
// takes its name and no other run's recovery takes the file.
void discard(AnalysisDocument& document);

} // namespace Autosave
} // namespace orlev
