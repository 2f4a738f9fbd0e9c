#pragma once

#include "storage/AutosaveTemporaries.h"
#include "storage/BackgroundWriter.h"

#include "ManualClock.h"
#include "ThreadGate.h"

#include <QEventLoop>
#include <QPointer>
#include <QSemaphore>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace orlev::test {

// How long a test waits for the writer before it fails: far longer than
// any job of a test takes, and short enough that a fault fails the test, with
// a reason, instead of hanging the suite.
constexpr std::chrono::seconds kWriterWaitLimit{10};

// Holds the writer's threads inside a job each until released, so the jobs
// queued meanwhile are all waiting at once: the writing thread (its file
// work goes first, so a write, a making or a removal waits behind it), the
// packing thread, or both. Released on destruction, so a failing test does
// not leave the writer stuck for the next one.
class WorkerGate {
public:
    enum class Holds { Both, Writing, Packing };

    explicit WorkerGate(BackgroundWriter& writer, Holds holds = Holds::Both)
    {
        int jobs = 0;
        if (holds != Holds::Packing) {
            writer.runFileJob(gate_.stop());
            ++jobs;
        }
        // Writing in the order handed over, packing takes its turn on the
        // writing thread: a second gate there would wait behind the first.
        if (holds == Holds::Packing
            || (holds == Holds::Both && writer.order() == BackgroundWriter::Order::Paced)) {
            writer.post(gate_.stop());
            ++jobs;
        }
        // The threads are inside the gate jobs now; a writer that does not
        // take them (a fault) is told, and the test goes on to fail on what
        // it finds rather than hang.
        if (!gate_.reached(jobs, kWriterWaitLimit))
            qWarning("The writer's threads did not all take the gate within %lld s",
                     static_cast<long long>(kWriterWaitLimit.count()));
    }
    WorkerGate(const WorkerGate&) = delete;
    WorkerGate& operator=(const WorkerGate&) = delete;

    void release() { gate_.open(); }

private:
    ThreadGate gate_;
};

// Waits until the writing thread has nothing due: the file work queued so
// far has run, and the writes due by now (the test's clock) are written.
// Writes still waiting for their file's spacing are not hurried, and posted
// work is not waited for. False when that did not come within
// kWriterWaitLimit.
[[nodiscard]] inline bool noWriteDue(BackgroundWriter& writer)
{
    return writer.waitUntilNoWriteIsDue(kWriterWaitLimit);
}

// Waits until the posted work queued so far has run; false when it did not
// within kWriterWaitLimit.
[[nodiscard]] inline bool postedWorkRan(BackgroundWriter& writer)
{
    const auto ran = std::make_shared<QSemaphore>();
    writer.post([ran] { ran->release(); });
    return ran->tryAcquire(1, std::chrono::duration_cast<std::chrono::milliseconds>(kWriterWaitLimit).count());
}

// Both: nothing is due on either thread.
[[nodiscard]] inline bool nothingDue(BackgroundWriter& writer)
{
    return postedWorkRan(writer) && noWriteDue(writer);
}

// Runs the UI thread's event loop until the writer has run every job queued
// so far, the writes waiting for their files' spacing written at once, and
// their outcomes arrived the way they do in the running program. False when
// that did not come within kWriterWaitLimit.
inline bool runEventsUntilWorkerCaughtUp(BackgroundWriter& writer)
{
    QEventLoop loop;
    const auto caughtUp = std::make_shared<bool>(false);
    // Comes after the loop has gone when the limit ended it first.
    writer.afterWrites([loop = QPointer<QEventLoop>(&loop), caughtUp] {
        *caughtUp = true;
        if (loop)
            loop->quit();
    });
    QTimer::singleShot(kWriterWaitLimit, &loop, &QEventLoop::quit);
    loop.exec();
    return *caughtUp;
}

// Runs the UI thread's event loop until the writer has run every job queued
// so far, the work their outcomes hand to it in turn included (an autosave
// file written lets go of the file its work was recovered from), and every
// outcome arrived.
inline bool runEventsUntilWorkerSettled(BackgroundWriter& writer)
{
    // The writes, and their outcomes; then what those outcomes handed over.
    return runEventsUntilWorkerCaughtUp(writer) && runEventsUntilWorkerCaughtUp(writer);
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
