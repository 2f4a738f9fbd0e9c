#include "storage/BackgroundWriter.h"

#include "core/FailureGuard.h"
#include "document/TextChunks.h"
#include "platform/Platform.h"
#include "storage/AutosaveTemporaries.h"

#include <QMetaObject>
#include <QObject>
#include <QtGlobal>

#include <algorithm>
#include <exception>
#include <new>
#include <utility>

namespace orlev {

namespace {

// The writers of the ApplicationWriters that live, in the order they were
// made: the last one is the application's.
std::vector<BackgroundWriter*>& installedWriters()
{
    static std::vector<BackgroundWriter*> writers;
    return writers;
}

} // namespace

BackgroundWriter& BackgroundWriter::instance()
{
    const std::vector<BackgroundWriter*>& writers = installedWriters();
    if (writers.empty())
        qFatal("No background writer: the application object, or a test without one, holds an "
               "ApplicationWriter while documents live");
    return *writers.back();
}

BackgroundWriter::BackgroundWriter(FileWriting writeFile, Order order, TimeSource now)
    : writeFile_(std::move(writeFile)),
      order_(order),
      now_(now ? std::move(now) : TimeSource([] { return Clock::now(); })),
      receiver_(std::make_unique<QObject>())
{
    thread_ = std::thread([this] { runJobs(); });
}

BackgroundWriter::~BackgroundWriter()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    jobQueued_.notify_all();
    thread_.join();
}

void BackgroundWriter::write(const QString& path, const QByteArray& bytes, Outcome outcome)
{
    write(path, std::vector<QByteArray>{bytes}, std::move(outcome));
}

void BackgroundWriter::write(const QString& path, std::vector<QByteArray> pieces, Outcome outcome,
                             AfterWriting afterWriting)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A write with no path is a job of its own: it has no file whose
        // newest text could stand for it.
        const auto waiting =
            path.isEmpty() ? writes_.end()
                           : std::find_if(writes_.begin(), writes_.end(),
                                          [&](const Write& write) { return write.path == path; });
        if (waiting != writes_.end()) {
            // Comes due no sooner than the text it replaces: the worker need
            // not look again.
            waiting->pieces = std::move(pieces);
            waiting->outcome = std::move(outcome);
            waiting->afterWriting = std::move(afterWriting);
            waiting->newestHandedOver = jobsHandedOver_++;
            return;
        }
        const quint64 handedOver = jobsHandedOver_++;
        writes_.push_back(Write{path, std::move(pieces), std::move(outcome), handedOver, false,
                                std::move(afterWriting), now_(), handedOver});
    }
    jobQueued_.notify_one();
}

void BackgroundWriter::post(std::function<void()> work, std::function<void()> finished)
{
    postInSteps(
        [work = std::move(work)] {
            work();
            return false;
        },
        std::move(finished));
}

void BackgroundWriter::postInSteps(std::function<bool()> step, std::function<void()> finished)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        posted_.push_back(Posted{std::move(step), std::move(finished), jobsHandedOver_++});
    }
    jobQueued_.notify_one();
}

void BackgroundWriter::afterWrites(std::function<void()> finished)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        hurry(nullptr);
        Posted barrier{[] { return false; }, std::move(finished), jobsHandedOver_++};
        barrier.afterWrites = true;
        posted_.push_back(std::move(barrier));
    }
    jobQueued_.notify_one();
}

void BackgroundWriter::timeMoved()
{
    // Under the lock, so a worker about to wait cannot miss it.
    std::lock_guard<std::mutex> lock(mutex_);
    jobQueued_.notify_all();
}

void BackgroundWriter::hurry(const QString* path)
{
    for (Write& write : writes_) {
        if (!path || write.path == *path)
            write.hurried = true;
    }
}

void BackgroundWriter::finish(const QString& path)
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        hurry(&path);
        jobQueued_.notify_one();
        jobEnded_.wait(lock, [&] { return !isPending(path); });
    }
    runDue();
}

void BackgroundWriter::cancel(const QString& path)
{
    std::lock_guard<std::mutex> lock(mutex_);
    writes_.erase(std::remove_if(writes_.begin(), writes_.end(),
                                 [&](const Write& write) { return write.path == path; }),
                  writes_.end());
    // The write under way ends by itself; the worker drops its outcome.
    if (busy_ && busyWriting_ && busyPath_ == path)
        busyWriteCancelled_ = true;
    lastWrites_.erase(path);
    due_.erase(std::remove_if(due_.begin(), due_.end(),
                              [&](const Due& due) { return due.ofWrite && due.path == path; }),
               due_.end());
}

void BackgroundWriter::finishAll()
{
    waitForEveryJob(true);
}

void BackgroundWriter::finishAllWhenDue()
{
    waitForEveryJob(false);
}

void BackgroundWriter::waitForEveryJob(bool hurried)
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (hurried) {
            hurry(nullptr);
            jobQueued_.notify_one();
        }
        jobEnded_.wait(lock, [&] { return writes_.empty() && posted_.empty() && !busy_; });
    }
    runDue();
}

bool BackgroundWriter::isPending(const QString& path) const
{
    if (busy_ && busyWriting_ && busyPath_ == path)
        return true;
    return std::any_of(writes_.begin(), writes_.end(),
                       [&](const Write& write) { return write.path == path; });
}

BackgroundWriter::Clock::time_point BackgroundWriter::dueAt(const Write& write, bool postedWaitsBefore) const
{
    if (write.hurried || stopping_ || write.path.isEmpty() || order_ == Order::AsHandedOver)
        return Clock::time_point::min();
    // At once when the file was not just written; else once its last write
    // has been over for its own cost's share of the time.
    const auto last = lastWrites_.find(write.path);
    if (last == lastWrites_.end())
        return Clock::time_point::min();
    const Clock::time_point spaced = last->second.ended + kWaitPerWriteTime * last->second.took;
    // A text handed over once that was over (an edit after a pause) goes
    // then all the same.
    if (!postedWaitsBefore || write.firstWaiting >= spaced)
        return spaced;
    const Clock::duration patience =
        std::max<Clock::duration>(kPackingFirst, kPackingFirstPerWriteTime * last->second.took);
    return std::max(spaced, write.firstWaiting + patience);
}

bool BackgroundWriter::postedMayGo() const
{
    if (posted_.empty())
        return false;
    const Posted& next = posted_.front();
    return !next.afterWrites || std::none_of(writes_.begin(), writes_.end(), [&](const Write& write) {
        return write.handedOver < next.handedOver;
    });
}

BackgroundWriter::Next BackgroundWriter::nextJob(std::deque<Write>::iterator& write, Clock::time_point& wakeAt)
{
    const bool posted = postedMayGo();
    if (order_ == Order::AsHandedOver) {
        write = writes_.begin();
        if (write != writes_.end() && (!posted || write->handedOver < posted_.front().handedOver))
            return Next::Write;
        return posted ? Next::Posted : Next::Neither;
    }
    const Clock::time_point now = now_();
    wakeAt = Clock::time_point::max();
    write = writes_.end();
    for (auto each = writes_.begin(); each != writes_.end(); ++each) {
        const Clock::time_point due =
            dueAt(*each, posted && posted_.front().handedOver < each->newestHandedOver);
        if (due <= now) {
            write = each;
            break;
        }
        wakeAt = std::min(wakeAt, due);
    }
    // After a write, posted work waiting has its turn before the next one.
    if (write != writes_.end() && !(posted && lastWasWrite_))
        return Next::Write;
    return posted ? Next::Posted : Next::Neither;
}

void BackgroundWriter::runJobs()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        jobQueued_.wait(lock, [&] { return stopping_ || !writes_.empty() || !posted_.empty(); });
        if (writes_.empty() && posted_.empty())
            return; // stopping, and every job has run
        std::deque<Write>::iterator next;
        Clock::time_point wakeAt;
        const Next job = nextJob(next, wakeAt);
        if (job == Next::Neither) {
            // Only writes waiting for their files' spacing: until the first
            // comes due, or anything changes.
            if (wakeAt != Clock::time_point::max())
                jobQueued_.wait_for(lock, wakeAt - now_());
            else
                jobQueued_.wait(lock);
            continue;
        }
        std::function<void()> done;
        QString path;
        const bool wrote = job == Next::Write;
        busy_ = true;
        busyWriting_ = wrote;
        if (wrote) {
            Write write = std::move(*next);
            writes_.erase(next);
            path = write.path;
            busyPath_ = path;
            const Clock::time_point started = now_();
            lock.unlock();
            done = perform(write);
            write = Write(); // the text is let go here, not under the lock
            lock.lock();
            const Clock::time_point ended = now_();
            if (std::exchange(busyWriteCancelled_, false))
                done = {}; // its file was let go meanwhile
            else if (!path.isEmpty())
                lastWrites_[path] = Written{ended, ended - started};
        } else {
            Posted posted = std::move(posted_.front());
            posted_.pop_front();
            lock.unlock();
            bool more = false;
            done = perform(posted, more);
            if (!more)
                posted = Posted(); // what it held is let go here, not under the lock
            lock.lock();
            // Unfinished work takes its place again at the head of the
            // posted work, so what was posted after it still waits for it.
            if (more)
                posted_.push_front(std::move(posted));
        }
        busy_ = false;
        busyWriting_ = false;
        lastWasWrite_ = wrote;
        busyPath_.clear();
        if (done)
            queueDue(Due{path, wrote, std::move(done)});
        jobEnded_.notify_all();
    }
}

std::function<void()> BackgroundWriter::perform(Posted& posted, bool& more)
{
    try {
        more = posted.step();
    } catch (...) {
        // Out of memory, most likely: the UI thread keeps what it had.
        more = false;
        return {};
    }
    return more ? std::function<void()>() : std::move(posted.finished);
}

std::function<void()> BackgroundWriter::perform(Write& write) const
{
    bool written = false;
    QString reason;
    // Nothing thrown leaves the worker, which would end the program: the
    // write failed, and its outcome says why like any other failed write.
    runCatching(
        [&] {
            try {
                if (write.path.isEmpty())
                    reason = QStringLiteral("No file name specified");
                else
                    written = writeFile_(write.path, joinPieces(write.pieces), &reason);
            } catch (const std::bad_alloc&) {
                reason = QStringLiteral("Out of memory");
            }
        },
        [&](const QString& failure) { reason = failure; });
    if (write.afterWriting)
        runCatching([&] { write.afterWriting(written); }, [](const QString&) {});
    if (!write.outcome)
        return {};
    return [outcome = std::move(write.outcome), written, reason] { outcome(written, reason); };
}

void BackgroundWriter::queueDue(Due due)
{
    const bool first = due_.empty();
    due_.push_back(std::move(due));
    // One call delivers everything due by then; later ones find the list empty.
    if (first)
        QMetaObject::invokeMethod(receiver_.get(), [this] { runDue(); }, Qt::QueuedConnection);
}

void BackgroundWriter::runDue()
{
    std::vector<Due> due;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        due.swap(due_);
    }
    // An outcome that throws is told like a failing event handler; the
    // others still run, and nothing reaches the event loop or the caller
    // waiting for the worker.
    for (Due& each : due)
        runCatching(each.run, [](const QString& failure) { Platform::instance().showMessage(nullptr, failure); });
}

ApplicationWriter::ApplicationWriter(BackgroundWriter::FileWriting writeFile, BackgroundWriter::Order order,
                                     BackgroundWriter::TimeSource now)
    : writer_(writeFile ? std::move(writeFile) : BackgroundWriter::FileWriting(Autosave::replaceContent),
              order, std::move(now))
{
    installedWriters().push_back(&writer_);
}

ApplicationWriter::~ApplicationWriter()
{
    // Every write handed over ends, and is told, before the writer goes.
    writer_.finishAll();
    std::vector<BackgroundWriter*>& writers = installedWriters();
    writers.erase(std::remove(writers.begin(), writers.end(), &writer_), writers.end());
}

} // namespace orlev
