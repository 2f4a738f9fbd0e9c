#pragma once

#include "app/AutosaveRecovery.h"
#include "storage/Autosave.h"

#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orlev {

// What a start finds in the Documents folder: the folder itself (empty when
// it cannot be had), the autosave files whose lock names no owner and could
// not be taken over, and the autosave files left there with who holds each.
struct FoundInDocuments {
    QString folder;
    QList<Autosave::OwnerlessLock> ownerless;
    QList<LeftAutosaveFile> left;
};

// The look a start takes in the Documents folder for work an earlier run
// left: the folder made where it is missing, the locks that name no owner
// taken over (with the pause that tells them from locks being written),
// what runs left beside their files settled, the locks without their file
// removed, and the autosave files listed with who holds each. It runs on a
// thread of its own: a folder that does not answer (a network share whose
// server went quiet) holds whatever thread looks at it, and the start shows
// its windows whatever the folder does.
class DocumentsLook {
public:
    // Starts the look at the folder `path` (QStandardPaths' Documents
    // location, not yet looked at).
    explicit DocumentsLook(const QString& path);
    // A look not over yet goes on only as far as the step under way: it
    // makes, removes and takes over nothing more. Its thread is not waited
    // for: it may be held in the file system for as long as the folder
    // does not answer.
    ~DocumentsLook();
    DocumentsLook(const DocumentsLook&) = delete;
    DocumentsLook& operator=(const DocumentsLook&) = delete;

    // Turns the events until the look has answered, for `patience` at most,
    // or until `stopWaiting` (looked at after each turn) says the start has
    // ended: what the look found, or nothing when the folder had not
    // answered by then; the look then stops as on destruction, leaving the
    // folder as it is.
    std::optional<FoundInDocuments> waitAtMost(std::chrono::milliseconds patience,
                                               const std::function<bool()>& stopWaiting = {});

    // How long a start waits for the look: a few seconds, which a folder
    // that answers at all takes well within.
    static std::chrono::milliseconds patience();
    // For tests: the patience from then on (zero: the look is not waited
    // for beyond one turn of the events); a negative value restores it.
    static void setPatienceForTesting(std::chrono::milliseconds patience);
    // For tests, from any thread: the wait under way gives up at its next
    // turn of the events, as when its patience has run out; with none
    // under way, the next wait does.
    static void runOutOfPatienceForTesting();

    // The points of the look where a folder that does not answer may hold
    // it: before it touches the folder, and as each step that changes the
    // folder ends, before the look asks whether the start still waits.
    enum class Step { Starting, FolderMade, OwnerlessLocksTakenOver, TemporariesSettled, LocksWithoutFileRemoved };
    // For tests: called on the look's thread at each of those points, as a
    // folder that does not answer holds it there; an empty function calls
    // nothing.
    static void setAtStepHookForTesting(std::function<void(Step)> hook);
    // For tests: called on the look's thread as it ends, whatever it found
    // and however far it went; an empty function calls nothing.
    static void setAfterLookingHookForTesting(std::function<void()> hook);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

} // namespace orlev
