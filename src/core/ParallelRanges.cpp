#include "core/ParallelRanges.h"

#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace orlev {

namespace {

constexpr std::size_t kMostParts = 8;

thread_local bool onRangeWorker = false;

// Never destroyed: its threads wait for work until the program ends, and
// nothing they hold needs tearing down.
QThreadPool& rangeWorkers()
{
    static QThreadPool* const pool = [] {
        auto* created = new QThreadPool;
        created->setExpiryTimeout(-1);
        created->setMaxThreadCount(static_cast<int>(kMostParts - 1));
        return created;
    }();
    return *pool;
}

std::size_t partsFor(std::size_t count, std::size_t smallestRange)
{
    const std::size_t cores =
        std::max<std::size_t>(1, std::min<std::size_t>(kMostParts, std::thread::hardware_concurrency()));
    return std::min(cores, count / std::max<std::size_t>(1, smallestRange));
}

} // namespace

void forEachRangeInParallel(std::size_t count, std::size_t smallestRange,
                            const std::function<void(std::size_t, std::size_t)>& work)
{
    const std::size_t parts = onRangeWorker ? 1 : partsFor(count, smallestRange);
    if (parts <= 1) {
        work(0, count);
        return;
    }
    std::vector<std::exception_ptr> failures(parts);
    std::mutex guard;
    std::condition_variable allDone;
    std::size_t running = parts - 1;
    const auto runPart = [&](std::size_t part) {
        try {
            work(count * part / parts, count * (part + 1) / parts);
        } catch (...) {
            failures[part] = std::current_exception();
        }
    };
    std::size_t started = 1;
    try {
        for (; started < parts; ++started) {
            rangeWorkers().start([&, part = started] {
                onRangeWorker = true;
                runPart(part);
                const std::lock_guard<std::mutex> lock(guard);
                if (--running == 0)
                    allDone.notify_one();
            });
        }
    } catch (...) {
        // No room for a task: what was not handed over runs here.
        for (std::size_t part = started; part < parts; ++part) {
            runPart(part);
            const std::lock_guard<std::mutex> lock(guard);
            --running;
        }
    }
    runPart(0);
    {
        std::unique_lock<std::mutex> lock(guard);
        allDone.wait(lock, [&] { return running == 0; });
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

} // namespace orlev
