#include "core/ParallelRanges.h"

#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace orlev {

namespace {

constexpr std::size_t kMostParts = 8;

thread_local bool onRangeWorker = false;

using RangeStartHook = std::function<void(std::size_t)>;

// A test may set the hook while ranges of another call run on the workers:
// each range takes its own reference under the lock, so a hook replaced
// meanwhile stays whole until the ranges that took it have called it.
std::mutex rangeStartHookGuard;
std::shared_ptr<const RangeStartHook> rangeStartHookSet;

std::shared_ptr<const RangeStartHook> rangeStartHook()
{
    const std::lock_guard<std::mutex> lock(rangeStartHookGuard);
    return rangeStartHookSet;
}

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

// One call's ranges, shared by the calling thread and the tasks handed to
// the workers. A task may start only after the call has returned (the pool
// was busy) or never (its thread could not be started), so the tasks hold
// this by a shared pointer and touch the work only for a range they took
// while the call still waited for it.
class Ranges {
public:
    Ranges(std::size_t count, std::size_t parts, const std::function<void(std::size_t, std::size_t)>& work)
        : count_(count), parts_(parts), work_(&work)
    {
    }

    // Runs ranges not yet taken until none is left.
    void runWhatIsLeft()
    {
        std::size_t part = 0;
        while (take(part))
            run(part);
    }

    // Runs the first range, which no one else takes.
    void runFirst()
    {
        {
            const std::lock_guard<std::mutex> lock(guard_);
            ++running_;
        }
        run(0);
    }

    // Waits until every range has been taken and has ended; then throws the
    // first failure, if any.
    void finish()
    {
        runWhatIsLeft();
        std::unique_lock<std::mutex> lock(guard_);
        ended_.wait(lock, [this] { return running_ == 0; });
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    bool take(std::size_t& part)
    {
        const std::lock_guard<std::mutex> lock(guard_);
        if (next_ >= parts_)
            return false;
        part = next_++;
        ++running_;
        return true;
    }

    void run(std::size_t part)
    {
        std::exception_ptr failure;
        try {
            if (part > 0) {
                if (const std::shared_ptr<const RangeStartHook> hook = rangeStartHook())
                    (*hook)(part);
            }
            (*work_)(count_ * part / parts_, count_ * (part + 1) / parts_);
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard<std::mutex> lock(guard_);
        if (failure && !failure_)
            failure_ = std::move(failure);
        if (--running_ == 0)
            ended_.notify_all();
    }

    const std::size_t count_;
    const std::size_t parts_;
    const std::function<void(std::size_t, std::size_t)>* const work_;
    std::mutex guard_;
    std::condition_variable ended_;
    std::size_t next_ = 1; // the first range is the caller's
    std::size_t running_ = 0;
    std::exception_ptr failure_;
};

} // namespace

void forEachRangeInParallel(std::size_t count, std::size_t smallestRange,
                            const std::function<void(std::size_t, std::size_t)>& work)
{
    const std::size_t parts = onRangeWorker ? 1 : partsFor(count, smallestRange);
    if (parts <= 1) {
        work(0, count);
        return;
    }
    const auto ranges = std::make_shared<Ranges>(count, parts, work);
    try {
        for (std::size_t task = 1; task < parts; ++task) {
            rangeWorkers().start([ranges] {
                onRangeWorker = true;
                ranges->runWhatIsLeft();
            });
        }
    } catch (...) {
        // No room for another task: the ranges not handed over are run here.
    }
    ranges->runFirst();
    ranges->finish();
}

void setRangeStartHookForTesting(std::function<void(std::size_t range)> hook)
{
    std::shared_ptr<const RangeStartHook> set;
    if (hook)
        set = std::make_shared<const RangeStartHook>(std::move(hook));
    const std::lock_guard<std::mutex> lock(rangeStartHookGuard);
    rangeStartHookSet.swap(set);
    // The hook replaced goes after the lock, when its last range lets it go.
}

} // namespace orlev
