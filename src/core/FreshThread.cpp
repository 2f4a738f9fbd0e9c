/*
 * Runs the work on a new QThread and waits for it; a failure caught there is carried back as an
 * exception_ptr and thrown again here.
 */
#include "core/FreshThread.h"

#include <QThread>

#include <atomic>
#include <exception>
#include <memory>

namespace orlev {

void runOnFreshThread(const std::function<void()>& work)
{
    std::atomic<bool> started{false};
    std::exception_ptr failure;
    const std::unique_ptr<QThread> thread(QThread::create([&] {
        started = true;
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    thread->start();
    thread->wait();
    // The flag stays false when the thread never ran, so the work runs here instead.
    if (!started) {
        work();
        return;
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace orlev
