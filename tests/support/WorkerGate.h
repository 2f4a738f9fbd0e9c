#pragma once

#include "storage/AutosaveTemporaries.h"
#include "storage/BackgroundWriter.h"

#include "ManualClock.h"

#include <QEventLoop>
#include <QSemaphore>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace orlev::test {

// Holds the worker inside a job until released, so the jobs queued meanwhile
// are all waiting at once. Released on destruction, so a failing test does
// not leave the worker stuck for the next one.
class WorkerGate {
public:
    explicit WorkerGate(BackgroundWriter& writer)
    {
        // The job owns its share of the semaphores: it may still be leaving
        // acquire() when the gate has gone.
        writer.post([entered = entered_, open = open_] {
            entered->release();
            open->acquire();
        });
        entered_->acquire(); // the worker is inside the gate job now
    }
    ~WorkerGate() { release(); }
    WorkerGate(const WorkerGate&) = delete;
    WorkerGate& operator=(const WorkerGate&) = delete;

    void release()
    {
        if (!released_)
            open_->release();
        released_ = true;
    }

private:
    std::shared_ptr<QSemaphore> entered_ = std::make_shared<QSemaphore>();
    std::shared_ptr<QSemaphore> open_ = std::make_shared<QSemaphore>();
    bool released_ = false;
};

// Waits until the worker has run the posted work queued so far, and so the
// write of the one file a test writes that was due by then: a due write
// goes ahead of posted work unless a write ran just before it. Writes still
// waiting for their file's last write to be over long enough are not
// hurried.
inline void waitForPostedWork(BackgroundWriter& writer)
{
    const auto ran = std::make_shared<QSemaphore>();
    writer.post([ran] { ran->release(); });
    ran->acquire();
}

// Runs the UI thread's event loop until the worker has run every job queued
// so far, the writes waiting for their files' spacing written at once, and
// their outcomes arrived the way they do in the running program.
inline void runEventsUntilWorkerCaughtUp(BackgroundWriter& writer)
{
    QEventLoop loop;
    writer.afterWrites([&loop] { loop.quit(); });
    loop.exec();
}

// Runs the UI thread's event loop until the worker has run every job queued
// so far, the work their outcomes hand to it in turn included (an autosave
// file written lets go of the file its work was recovered from), and every
// outcome arrived.
inline void runEventsUntilWorkerSettled(BackgroundWriter& writer)
{
    runEventsUntilWorkerCaughtUp(writer); // the writes, and their outcomes
    runEventsUntilWorkerCaughtUp(writer); // what those outcomes handed over
}

// The application's writer while it lives (an ApplicationWriter of its own),
// writing autosave files as the program does, except that a write, once
// under way, is held there until released, as on a Documents folder that is
// slow or has stopped answering: whatever waits for that write waits as
// long. Its time moves only when the test says (ManualClock), so a write
// goes only when hurried. Released on destruction, before the writer ends
// (which finishes every write), so a failing test does not hang.
class HeldWrites {
public:
    // A write held this long is let go by itself: something waited for it,
    // which the test reports (heldTooLong) instead of hanging.
    static constexpr std::chrono::seconds kLongestHold{20};

    HeldWrites() : writer_(heldWriting(state_), BackgroundWriter::Order::Paced, clock_.source()) {}
    ~HeldWrites() { release(); }
    HeldWrites(const HeldWrites&) = delete;
    HeldWrites& operator=(const HeldWrites&) = delete;

    BackgroundWriter& writer() { return writer_.writer(); }

    // Lets the writes waiting go now, and waits until one is under way and
    // held; false when none came within the longest hold.
    bool hurryUntilOneIsHeld()
    {
        writer().afterWrites({});
        std::unique_lock<std::mutex> lock(state_->mutex);
        return state_->changed.wait_for(lock, kLongestHold, [this] { return state_->held > 0; });
    }
    // Lets every write held, and every later one, go.
    void release()
    {
        const std::lock_guard<std::mutex> lock(state_->mutex);
        state_->open = true;
        state_->changed.notify_all();
    }
    // A write was held until the longest hold let it go.
    bool heldTooLong() const
    {
        const std::lock_guard<std::mutex> lock(state_->mutex);
        return state_->forced;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        int held = 0; // writes under way, held or let go
        bool open = false;
        bool forced = false;
    };

    static BackgroundWriter::FileWriting heldWriting(const std::shared_ptr<State>& state)
    {
        return [state](const QString& path, const QByteArray& bytes, QString* reason) {
            {
                std::unique_lock<std::mutex> lock(state->mutex);
                ++state->held;
                state->changed.notify_all();
                if (!state->changed.wait_for(lock, kLongestHold, [&] { return state->open; })) {
                    state->forced = true;
                    state->open = true;
                }
            }
            return Autosave::replaceContent(path, bytes, reason);
        };
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
    ManualClock clock_;
    ApplicationWriter writer_;
};

} // namespace orlev::test
