#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace orlev::test {

// While it lives, a thread of its own watches the step it guards (a read
// that might never end, an open that might wait for ever): should the
// guard still live `seconds` after it was made, the test process ends at
// once, saying that `what` did not end, instead of hanging until ctest
// gives up on it. A safety net only, far longer than the step takes on a
// busy machine: the test's checks say what went wrong.
class HangGuard {
public:
    HangGuard(QByteArray what, int seconds)
    {
        watcher_ = std::thread([this, what = std::move(what), seconds] {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!ended_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; }))
                qFatal("%s did not end within %d s: it waits or reads for ever", what.constData(), seconds);
        });
    }
    ~HangGuard()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        ended_.notify_all();
        watcher_.join();
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread watcher_;
};

} // namespace orlev::test
