#pragma once

#include <QSemaphore>

#include <chrono>
#include <functional>
#include <memory>

namespace orlev::test {

// A gate that the program's own threads stop at, as at a file system that
// is slow to answer, until the test opens it; once open it stays open, so
// every thread that comes later goes through. Opened on destruction at the
// latest, so a failing test does not leave a thread stuck for the next one.
class ThreadGate {
public:
    ThreadGate() = default;
    ~ThreadGate() { open(); }
    ThreadGate(const ThreadGate&) = delete;
    ThreadGate& operator=(const ThreadGate&) = delete;

    // What a thread runs to stop at the gate: it says it came, then waits
    // until the gate is open. It owns its share of the gate, so it may
    // still be leaving when the gate has gone.
    std::function<void()> stop() const
    {
        return [shared = shared_] {
            shared->entered.release();
            shared->open.acquire();
            shared->open.release();
        };
    }
    // Waits until `count` threads have come to the gate since the last
    // such wait; false when they did not within `limit`.
    [[nodiscard]] bool reached(int count, std::chrono::milliseconds limit)
    {
        return shared_->entered.tryAcquire(count, int(limit.count()));
    }
    void open()
    {
        if (!opened_)
            shared_->open.release();
        opened_ = true;
    }

private:
    struct Shared {
        QSemaphore entered;
        QSemaphore open;
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    bool opened_ = false;
};

} // namespace orlev::test
