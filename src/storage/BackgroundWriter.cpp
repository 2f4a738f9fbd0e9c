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
#include <iterator>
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
    writingThread_ = std::thread([this] { runWritingJobs(); });
    packingThread_ = std::thread([this] { runPostedWork(); });
}

BackgroundWriter::~BackgroundWriter()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    writingQueued_.notify_all();
    postedQueued_.notify_all();
    packingThread_.join();
    writingThread_.join();
}

void BackgroundWriter::write(const QString& path, const QByteArray& bytes, Outcome outcome)
{
    write(path, std::vector<QByteArray>{bytes}, std::move(outcome));
}

void BackgroundWriter::write(const QString& given, std::vector<QByteArray> pieces, Outcome outcome,
                             AfterWriting afterWriting)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const QString path = resolved(given);
        if (unmade_.count(path))
            return; // no file to write: its making failed, as the one who asked is told
        // A write with no path is a job of its own: it has no file whose
        // newest text could stand for it.
        const auto waiting =
            path.isEmpty() ? writes_.end()
                           : std::find_if(writes_.begin(), writes_.end(),
                                          [&](const Write& write) { return write.path == path; });
        if (waiting != writes_.end()) {
            // Comes due no sooner than the text it replaces: the writing
            // thread need not look again.
            waiting->pieces = std::move(pieces);
            waiting->outcome = std::move(outcome);
            waiting->afterWriting = std::move(afterWriting);
            return;
        }
        writes_.push_back(Write{path, std::move(pieces), std::move(outcome), jobsHandedOver_++, false,
                                std::move(afterWriting)});
    }
    writingQueued_.notify_one();
}

void BackgroundWriter::make(const QString& path, Making making, Made made)
{
    const auto result = std::make_shared<QString>();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        fileJobs_.push_back(Job{[making = std::move(making), result] {
                                    // A making that throws (memory running
                                    // out) made no file: it fails as one that
                                    // made none, and whoever asked is told.
                                    runCatching([&] { *result = making(); }, [&](const QString&) { result->clear(); });
                                    return false;
                                },
                                made ? std::function<void()>([made = std::move(made), result] { made(*result); })
                                     : std::function<void()>(),
                                jobsHandedOver_++, path, result});
    }
    writingQueued_.notify_one();
}

void BackgroundWriter::runFileJob(std::function<void()> work, std::function<void()> finished)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        fileJobs_.push_back(Job{[work = std::move(work)] {
                                    work();
                                    return false;
                                },
                                std::move(finished), jobsHandedOver_++, {}, {}});
    }
    writingQueued_.notify_one();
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
    // As handed over, packing takes its turn with the writes, as it once did.
    const bool ownThread = order_ == Order::Paced;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        (ownThread ? posted_ : fileJobs_).push_back(Job{std::move(step), std::move(finished), jobsHandedOver_++, {}, {}});
    }
    (ownThread ? postedQueued_ : writingQueued_).notify_one();
}

void BackgroundWriter::afterWrites(std::function<void()> finished)
{
    std::lock_guard<std::mutex> lock(mutex_);
    hurry(nullptr);
    barriers_.push_back(Barrier{jobsHandedOver_++, std::move(finished)});
    releaseBarriers();
    writingQueued_.notify_one();
}

void BackgroundWriter::timeMoved()
{
    // Under the lock, so a thread about to wait cannot miss it.
    std::lock_guard<std::mutex> lock(mutex_);
    writingQueued_.notify_all();
    jobEnded_.notify_all();
}

void BackgroundWriter::hurry(const QString* path)
{
    for (Write& write : writes_) {
        if (!path || write.path == *path)
            write.hurried = true;
    }
}

QString BackgroundWriter::fileOf(const QString& path) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return resolved(path);
}

QString BackgroundWriter::resolved(const QString& path) const
{
    const auto made = madeAs_.find(path);
    return made == madeAs_.end() ? path : made->second;
}

void BackgroundWriter::finish(const QString& given)
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        const QString path = resolved(given);
        hurry(&path);
        writingQueued_.notify_one();
        jobEnded_.wait(lock, [&] { return !isPending(given); });
    }
    runDue();
}

void BackgroundWriter::cancel(const QString& given)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const QString path = resolved(given);
    const auto ofFile = [&](const QString& file) { return !file.isEmpty() && (file == path || file == given); };
    writes_.erase(std::remove_if(writes_.begin(), writes_.end(), [&](const Write& write) { return ofFile(write.path); }),
                  writes_.end());
    fileJobs_.erase(std::remove_if(fileJobs_.begin(), fileJobs_.end(), [&](const Job& job) { return ofFile(job.makes); }),
                    fileJobs_.end());
    // The write or making under way ends by itself; its outcome is dropped.
    if (writing_.busy && ofFile(writing_.path))
        writing_.cancelled = true;
    lastWrites_.erase(path);
    for (auto made = madeAs_.begin(); made != madeAs_.end();)
        made = made->first == given || made->second == path ? madeAs_.erase(made) : std::next(made);
    unmade_.erase(given);
    unmade_.erase(path);
    due_.erase(std::remove_if(due_.begin(), due_.end(), [&](const Due& due) { return ofFile(due.path); }),
               due_.end());
    releaseBarriers();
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
            writingQueued_.notify_one();
        }
        jobEnded_.wait(lock, [&] {
            return writes_.empty() && fileJobs_.empty() && posted_.empty() && !writing_.busy && !packing_.busy;
        });
    }
    runDue();
}

bool BackgroundWriter::waitUntilNoWriteIsDue(std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return jobEnded_.wait_for(lock, limit, [&] {
        if (!fileJobs_.empty() || writing_.busy)
            return false;
        const Clock::time_point now = now_();
        return std::none_of(writes_.begin(), writes_.end(), [&](const Write& write) { return dueAt(write) <= now; });
    });
}

bool BackgroundWriter::isPending(const QString& given) const
{
    // Its writes go to the file made for it once that is made.
    const QString path = resolved(given);
    const auto ofFile = [&](const QString& file) { return file == path || file == given; };
    if (writing_.busy && ofFile(writing_.path))
        return true;
    return std::any_of(writes_.begin(), writes_.end(), [&](const Write& write) { return ofFile(write.path); })
        || std::any_of(fileJobs_.begin(), fileJobs_.end(), [&](const Job& job) { return ofFile(job.makes); });
}

bool BackgroundWriter::handedOverBefore(quint64 barrier) const
{
    const auto before = [barrier](const auto& job) { return job.handedOver < barrier; };
    return (writing_.busy && writing_.handedOver < barrier) || (packing_.busy && packing_.handedOver < barrier)
        || std::any_of(writes_.begin(), writes_.end(), before)
        || std::any_of(fileJobs_.begin(), fileJobs_.end(), before)
        || std::any_of(posted_.begin(), posted_.end(), before);
}

void BackgroundWriter::releaseBarriers()
{
    // Each waits for no less than the one before it.
    while (!barriers_.empty() && !handedOverBefore(barriers_.front().handedOver)) {
        if (barriers_.front().finished)
            queueDue(Due{QString(), std::move(barriers_.front().finished)});
        barriers_.pop_front();
    }
}

BackgroundWriter::Clock::time_point BackgroundWriter::dueAt(const Write& write) const
{
    if (write.hurried || stopping_ || write.path.isEmpty() || order_ == Order::AsHandedOver)
        return Clock::time_point::min();
    // At once when the file was not just written; else once its last write
    // has been over for its own cost's share of the time, or for the
    // longest spacing where that write was slow.
    const auto last = lastWrites_.find(write.path);
    if (last == lastWrites_.end())
        return Clock::time_point::min();
    const Clock::duration spacing =
        std::min<Clock::duration>(kWaitPerWriteTime * last->second.took, kLongestSpacing);
    return last->second.ended + spacing;
}

BackgroundWriter::Next BackgroundWriter::nextJob(std::deque<Write>::iterator& write, Clock::time_point& wakeAt)
{
    wakeAt = Clock::time_point::max();
    write = writes_.begin();
    if (order_ == Order::AsHandedOver) {
        if (write != writes_.end() && (fileJobs_.empty() || write->handedOver < fileJobs_.front().handedOver))
            return Next::Write;
        return fileJobs_.empty() ? Next::Neither : Next::FileJob;
    }
    // File work goes first: it is short, and a file let go or a file to be
    // written first has to be made waits for nothing else.
    if (!fileJobs_.empty())
        return Next::FileJob;
    const Clock::time_point now = now_();
    for (; write != writes_.end(); ++write) {
        const Clock::time_point due = dueAt(*write);
        if (due <= now)
            return Next::Write;
        wakeAt = std::min(wakeAt, due);
    }
    return Next::Neither;
}

void BackgroundWriter::runWritingJobs()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        writingQueued_.wait(lock, [&] { return stopping_ || !writes_.empty() || !fileJobs_.empty(); });
        if (writes_.empty() && fileJobs_.empty())
            return; // stopping, and every job has run
        std::deque<Write>::iterator next;
        Clock::time_point wakeAt;
        switch (nextJob(next, wakeAt)) {
        case Next::Write:
            runWrite(lock, next);
            break;
        case Next::FileJob:
            runJob(lock, fileJobs_, writing_);
            break;
        case Next::Neither:
            // Only writes waiting for their files' spacing: until the first
            // comes due, or anything changes.
            if (wakeAt != Clock::time_point::max())
                writingQueued_.wait_for(lock, wakeAt - now_());
            else
                writingQueued_.wait(lock);
            break;
        }
    }
}

void BackgroundWriter::runPostedWork()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        postedQueued_.wait(lock, [&] { return stopping_ || !posted_.empty(); });
        if (posted_.empty())
            return; // stopping, and all posted work has run
        runJob(lock, posted_, packing_);
    }
}

void BackgroundWriter::runWrite(std::unique_lock<std::mutex>& lock, std::deque<Write>::iterator next)
{
    Write write = std::move(*next);
    writes_.erase(next);
    const QString path = write.path;
    writing_ = UnderWay{true, write.handedOver, path, false};
    const Clock::time_point started = now_();
    lock.unlock();
    std::function<void()> done = perform(write);
    write = Write(); // the text is let go here, not under the lock
    lock.lock();
    const Clock::time_point ended = now_();
    if (writing_.cancelled)
        done = {}; // its file was let go meanwhile
    else if (!path.isEmpty())
        lastWrites_[path] = Written{ended, ended - started};
    writing_ = UnderWay();
    jobEnded(Due{path, std::move(done)});
}

void BackgroundWriter::runJob(std::unique_lock<std::mutex>& lock, std::deque<Job>& queue, UnderWay& underWay)
{
    Job job = std::move(queue.front());
    queue.pop_front();
    underWay = UnderWay{true, job.handedOver, job.makes, false};
    lock.unlock();
    bool more = false;
    std::function<void()> done = perform(job, more);
    const std::shared_ptr<QString> made = job.made;
    if (!more)
        job = Job(); // what it held is let go here, not under the lock
    lock.lock();
    // Unfinished work takes its place again at the head of its queue, so
    // what was handed over after it still waits for it.
    if (more)
        queue.push_front(std::move(job));
    const QString makes = underWay.path;
    if (underWay.cancelled)
        done = {};
    else if (made)
        settleMaking(makes, *made);
    underWay = UnderWay();
    jobEnded(Due{makes, std::move(done)});
}

void BackgroundWriter::settleMaking(const QString& path, const QString& made)
{
    if (made.isEmpty()) {
        unmade_.insert(path);
        writes_.erase(std::remove_if(writes_.begin(), writes_.end(),
                                     [&](const Write& write) { return write.path == path; }),
                      writes_.end());
        return;
    }
    if (made == path)
        return;
    madeAs_[path] = made;
    for (Write& write : writes_) {
        if (write.path == path)
            write.path = made;
    }
}

void BackgroundWriter::jobEnded(Due due)
{
    if (due.run)
        queueDue(std::move(due));
    releaseBarriers();
    jobEnded_.notify_all();
}

std::function<void()> BackgroundWriter::perform(Job& job, bool& more)
{
    try {
        more = job.step();
    } catch (...) {
        // Out of memory, most likely: the UI thread keeps what it had.
        more = false;
        return {};
    }
    return more ? std::function<void()>() : std::move(job.finished);
}

std::function<void()> BackgroundWriter::perform(Write& write) const
{
    bool written = false;
    QString reason;
    // Nothing thrown leaves the writing thread, which would end the program:
    // the write failed, and its outcome says why like any other failed write.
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
        runCatching([&] { write.afterWriting(write.path, written); }, [](const QString&) {});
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
