#include "app/DocumentsLook.h"

#include "core/GuardedHook.h"
#include "platform/PrivateFolders.h"
#include "storage/AutosaveTemporaries.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>

namespace orlev {

namespace {

constexpr std::chrono::milliseconds kPatience{3000};
std::chrono::milliseconds patienceNow = kPatience;

GuardedHookOf<DocumentsLook::Step> atStep;
GuardedHook afterLooking;

// A test ran the start's patience out: the wait under way, or else the
// next one, gives up as when its patience has run out.
std::atomic<bool> patienceRunOut = false;

} // namespace

// What the look's thread and the start share: the thread may outlive the
// start's DocumentsLook by as long as the folder holds it.
struct DocumentsLook::Shared {
    std::atomic<bool> stopped = false; // the start no longer waits
    std::mutex guard;
    std::optional<FoundInDocuments> found; // under guard
    // The start's wait on the UI thread, woken once the look has answered.
    QObject* waiting = nullptr; // under guard
};

namespace {

// The look itself, on its own thread; each step that changes the folder
// runs only while the start still waits for the answer.
std::optional<FoundInDocuments> look(const QString& path, const std::atomic<bool>& stopped)
{
    using Step = DocumentsLook::Step;
    // Whether the look goes on once `ended` has: the start may have stopped
    // waiting while it ran, which on a slow folder is the likeliest moment.
    const auto goesOnAfter = [&stopped](Step ended) {
        atStep.call(ended);
        return !stopped;
    };
    atStep.call(Step::Starting);
    FoundInDocuments found;
    if (!path.isEmpty() && makePrivateFolders(path))
        found.folder = path;
    if (!goesOnAfter(Step::FolderMade))
        return std::nullopt;
    // A lock that names no owner is taken over once a second look shows
    // nobody is writing it; what its run left beside its file is settled
    // with it.
    found.ownerless = Autosave::takeOverOwnerlessLocks(found.folder);
    if (!goesOnAfter(Step::OwnerlessLocksTakenOver))
        return std::nullopt;
    // What a run that ended while replacing an autosave file left beside
    // it: before the list is made, and before anything takes a lock a run
    // left behind, which is what tells such a file from others. Then the
    // locks a run left without their autosave file.
    Autosave::settleLeftBehindTemporaries(found.folder);
    if (!goesOnAfter(Step::TemporariesSettled))
        return std::nullopt;
    Autosave::removeLocksWithoutTheirFile(found.folder);
    if (!goesOnAfter(Step::LocksWithoutFileRemoved))
        return std::nullopt;
    found.left = autosaveFilesIn(found.folder);
    return found;
}

} // namespace

std::chrono::milliseconds DocumentsLook::patience()
{
    return patienceNow;
}

void DocumentsLook::setPatienceForTesting(std::chrono::milliseconds patience)
{
    patienceNow = patience.count() < 0 ? kPatience : patience;
}

void DocumentsLook::runOutOfPatienceForTesting()
{
    patienceRunOut = true;
    // The wait looks again after each turn of the events: this is one.
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, [] {}, Qt::QueuedConnection);
}

void DocumentsLook::setAtStepHookForTesting(std::function<void(Step)> hook)
{
    atStep.set(std::move(hook));
}

void DocumentsLook::setAfterLookingHookForTesting(std::function<void()> hook)
{
    afterLooking.set(std::move(hook));
}

DocumentsLook::DocumentsLook(const QString& path)
    : shared_(std::make_shared<Shared>())
{
    std::thread([shared = shared_, path] {
        std::optional<FoundInDocuments> found = look(path, shared->stopped);
        {
            const std::lock_guard<std::mutex> lock(shared->guard);
            shared->found = std::move(found);
            if (shared->waiting)
                QMetaObject::invokeMethod(shared->waiting, [] {}, Qt::QueuedConnection);
        }
        afterLooking.call();
    }).detach();
}

DocumentsLook::~DocumentsLook()
{
    shared_->stopped = true;
    const std::lock_guard<std::mutex> lock(shared_->guard);
    shared_->waiting = nullptr;
}

std::optional<FoundInDocuments> DocumentsLook::waitAtMost(std::chrono::milliseconds patience,
                                                         const std::function<bool()>& stopWaiting)
{
    const auto answered = [this] {
        const std::lock_guard<std::mutex> lock(shared_->guard);
        return shared_->found.has_value();
    };
    // The events turn here as in an event loop of the program's own, which
    // a quit asked for elsewhere would end: what ends the wait early is the
    // caller's to say.
    QObject waiting;
    {
        const std::lock_guard<std::mutex> lock(shared_->guard);
        shared_->waiting = &waiting;
    }
    bool timedOut = false;
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, &waiting, [&timedOut] { timedOut = true; });
    giveUp.start(patience);
    while (!answered() && !(timedOut || patienceRunOut.exchange(false)) && !(stopWaiting && stopWaiting()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const std::lock_guard<std::mutex> lock(shared_->guard);
    shared_->waiting = nullptr;
    if (shared_->found)
        return shared_->found;
    shared_->stopped = true;
    return std::nullopt;
}

} // namespace orlev
