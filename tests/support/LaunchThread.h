#pragma once

#include <QTest>
#include <QThread>

#include <functional>
#include <memory>
#include <utility>

namespace orlev::test {

// Work that stands for another launch of the program, run on a thread of its
// own while the test goes on: a launch blocks while it waits for the running
// instance, as a process of its own would. The thread is always waited for
// before it goes, so work that refers to the test's locals never outlives
// them, even when a check fails first (a hang then shows as the test's time
// running out, not as a thread destroyed while it runs).
class LaunchThread {
public:
    explicit LaunchThread(std::function<void()> work) : thread_(QThread::create(std::move(work)))
    {
        thread_->start();
    }
    ~LaunchThread() { thread_->wait(); }
    LaunchThread(const LaunchThread&) = delete;
    LaunchThread& operator=(const LaunchThread&) = delete;

    // Waits up to `milliseconds` for the work to end while this thread's
    // event loop turns (so an instance on this thread answers); true when
    // it ended.
    bool endsWhileEventsTurn(int milliseconds)
    {
        return QTest::qWaitFor([this] { return thread_->isFinished(); }, milliseconds);
    }
    // The same with this thread's event loop standing still.
    bool endsWithin(int milliseconds) { return thread_->wait(milliseconds); }

private:
    std::unique_ptr<QThread> thread_;
};

} // namespace orlev::test
