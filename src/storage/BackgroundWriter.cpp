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

BackgroundWriter::BackgroundWriter(FileWriting writeFile)
    : writeFile_(std::move(writeFile)), receiver_(std::make_unique<QObject>())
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

void BackgroundWriter::write(const QString& path, std::vector<QByteArray> pieces, Outcome outcome)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A write with no path is a job of its own: it has no file whose
        // newest text could stand for it.
        const auto waiting =
            path.isEmpty() ? queue_.end()
                           : std::find_if(queue_.begin(), queue_.end(),
                                          [&](const Job& job) { return job.writes(path); });
        if (waiting != queue_.end()) {
            waiting->pieces = std::move(pieces);
            waiting->outcome = std::move(outcome);
            return;
        }
        queue_.push_back(Job{path, std::move(pieces), std::move(outcome), {}, {}});
    }
    jobQueued_.notify_one();
}

void BackgroundWriter::post(std::function<void()> work, std::function<void()> finished)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(Job{QString(), {}, {}, std::move(work), std::move(finished)});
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
                                [&](const Job& job) { return job.writes(path); }),
                 queue_.end());
    jobEnded_.wait(lock, [&] { return !isPending(path); });
    due_.erase(std::remove_if(due_.begin(), due_.end(),
                              [&](const Due& due) { return due.ofWrite && due.path == path; }),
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
    if (busy_ && busyWriting_ && busyPath_ == path)
        return true;
    return std::any_of(queue_.begin(), queue_.end(),
                       [&](const Job& job) { return job.writes(path); });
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
        busyWriting_ = !job.work;
        busyPath_ = job.path;
        lock.unlock();
        std::function<void()> outcome = perform(job);
        const QString path = job.path;
        const bool wrote = !job.work;
        job = Job(); // the texts are let go here, not under the lock
        lock.lock();
        busy_ = false;
        busyWriting_ = false;
        busyPath_.clear();
        if (outcome)
            queueDue(Due{path, wrote, std::move(outcome)});
        jobEnded_.notify_all();
    }
}

std::function<void()> BackgroundWriter::perform(Job& job) const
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
    // Nothing thrown leaves the worker, which would end the program: the
    // write failed, and its outcome says why like any other failed write.
    runCatching(
        [&] {
            try {
                if (job.path.isEmpty())
                    reason = QStringLiteral("No file name specified");
                else
                    written = writeFile_(job.path, joinPieces(job.pieces), &reason);
            } catch (const std::bad_alloc&) {
                reason = QStringLiteral("Out of memory");
            }
        },
        [&](const QString& failure) { reason = failure; });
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
    // An outcome that throws is told like a failing event handler; the
    // others still run, and nothing reaches the event loop or the caller
    // waiting for the worker.
    for (Due& each : due)
        runCatching(each.run, [](const QString& failure) { Platform::instance().showMessage(nullptr, failure); });
}

ApplicationWriter::ApplicationWriter(BackgroundWriter::FileWriting writeFile)
    : writer_(writeFile ? std::move(writeFile) : BackgroundWriter::FileWriting(Autosave::replaceContent))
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
