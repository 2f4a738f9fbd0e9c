#include "storage/BackgroundWriter.h"

#include "storage/SaveFileCommit.h"

#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <exception>
#include <new>

namespace orlev {

BackgroundWriter& BackgroundWriter::instance()
{
    static BackgroundWriter writer;
    return writer;
}

BackgroundWriter::BackgroundWriter()
    : receiver_(std::make_unique<QObject>())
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
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto waiting = std::find_if(queue_.begin(), queue_.end(),
                                          [&](const Job& job) { return job.path == path; });
        if (waiting != queue_.end()) {
            waiting->bytes = bytes;
            waiting->outcome = std::move(outcome);
            return;
        }
        queue_.push_back(Job{path, bytes, std::move(outcome), {}, {}});
    }
    jobQueued_.notify_one();
}

void BackgroundWriter::post(std::function<void()> work, std::function<void()> finished)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(Job{QString(), QByteArray(), {}, std::move(work), std::move(finished)});
    }
    jobQueued_.notify_one();
}

void BackgroundWriter::finish(const QString& path)
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        jobEnded_.wait(lock, [&] { return !isPending(path); });
    }
    runDue();
}

void BackgroundWriter::cancel(const QString& path)
{
    std::unique_lock<std::mutex> lock(mutex_);
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                                [&](const Job& job) { return job.path == path; }),
                 queue_.end());
    jobEnded_.wait(lock, [&] { return !isPending(path); });
    due_.erase(std::remove_if(due_.begin(), due_.end(),
                              [&](const Due& due) { return due.path == path; }),
               due_.end());
}

void BackgroundWriter::finishAll()
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        jobEnded_.wait(lock, [&] { return queue_.empty() && !busy_; });
    }
    runDue();
}

bool BackgroundWriter::isPending(const QString& path) const
{
    if (busy_ && busyPath_ == path)
        return true;
    return std::any_of(queue_.begin(), queue_.end(),
                       [&](const Job& job) { return job.path == path; });
}

void BackgroundWriter::runJobs()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        jobQueued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty())
            return; // stopping, and every job has run
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        busyPath_ = job.path;
        lock.unlock();
        std::function<void()> outcome = perform(job);
        const QString path = job.path;
        job = Job(); // the texts are let go here, not under the lock
        lock.lock();
        busy_ = false;
        busyPath_.clear();
        if (outcome)
            queueDue(Due{path, std::move(outcome)});
        jobEnded_.notify_all();
    }
}

std::function<void()> BackgroundWriter::perform(Job& job)
{
    if (job.work) {
        try {
            job.work();
        } catch (...) {
            // Out of memory, most likely: the UI thread keeps what it had.
            return {};
        }
        return std::move(job.finished);
    }
    bool written = false;
    QString reason;
    try {
        written = writeBytesSafely(job.path, job.bytes, &reason);
    } catch (const std::bad_alloc&) {
        reason = QStringLiteral("Out of memory");
    }
    if (!job.outcome)
        return {};
    return [outcome = std::move(job.outcome), written, reason] { outcome(written, reason); };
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
    for (Due& each : due)
        each.run();
}

} // namespace orlev
