#pragma once

#include "storage/BackgroundWriter.h"

#include <QEventLoop>
#include <QSemaphore>

#include <memory>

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

} // namespace orlev::test
