#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

class QObject;

namespace orlev {

// The application's threads for work an edit should not wait for: one
// writes autosave files and does the file work beside them (making an
// autosave file and its lock, removing one let go), the other packs undo
// states (posted work). Each runs its jobs one at a time.
//
// Packing has a thread of its own so that the writes that bring the newest
// state to disk never wait behind it, however far it falls behind (a large
// document, a busy machine): what a crash can take never grows with how
// long packing takes. Packing, which holds states unpacked until it runs,
// in turn never waits behind a write.
//
// A file's write goes at once when the writing thread is free and the file
// was not just written: an edit after a pause reaches the disk one write
// after it. While edits keep coming, the writes of a file are spaced by
// their own cost: once a write ended, the file's next one waits
// kWaitPerWriteTime times as long as that one took, but never longer than
// kLongestSpacing, so one slow write (a busy disk's flush) cannot stretch
// the spacing. Meanwhile the texts handed over wait, a newer one for the
// same file replacing the one before (which is never written), and the
// newest goes when the spacing allows, the last of a burst too, with no
// pause to wait for. So an edit is on disk at most the write under way,
// the spacing and its own write after it was handed over (and the writes of
// other windows' files due at the same time).
//
// File work (make, runFileJob) goes as soon as the write under way, if
// any, has ended, ahead of the writes waiting: a file let go is removed,
// and a new one made, without waiting for anything else. Due writes run in
// the order they were handed over, and so does posted work.
//
// One thread writes for every window: the writes go to one disk, where
// parallel synced writes would only wait for each other; documents are
// edited one at a time; and waiting for "every write of this file" stays a
// question about one queue.
//
// A job's outcome comes back on the thread that made the writer (the UI
// thread), through its event loop, or at once when that thread waits for the
// worker (finish, finishAll). Every member is called from that thread. An
// outcome or finish that throws does not reach the event loop or the one
// waiting: the user is told, and the other outcomes still run.
//
// The application's writer lives as long as the application object: whoever
// owns that (the App in the program) holds an ApplicationWriter, below.
class BackgroundWriter {
public:
    // How a write ended: `reason` is the system's words when it failed.
    using Outcome = std::function<void(bool written, const QString& reason)>;
    // Writes a file's whole content safely; false, with the reason, when it
    // failed. Autosave::replaceContent in the program.
    using FileWriting =
        std::function<bool(const QString& path, const QByteArray& bytes, QString* reason)>;
    // What follows a write on the writing thread at once, before any other
    // job: for what must hold of the file as that write left it (`file`: the
    // file written, `written`: whether it succeeded), whatever is written
    // after it.
    using AfterWriting = std::function<void(const QString& file, bool written)>;
    // Makes a file on the writing thread: the path of the file made, or an
    // empty text when none could be made (also when it throws).
    using Making = std::function<QString()>;
    // On the UI thread, once a file was made: its path, empty when none was.
    using Made = std::function<void(const QString& made)>;

    // The application's writer: the one an ApplicationWriter installed. There
    // is none before the application object is made or after it has gone;
    // asking then is a fault of the program and stops it.
    static BackgroundWriter& instance();

    // Which job the writing thread takes next.
    enum class Order {
        Paced,        // the program's, as above
        // Every job in the order handed over on the one writing thread,
        // packing too, each write as soon as its turn comes: how the program
        // once ran, for the benchmark to compare.
        AsHandedOver,
    };

    using Clock = std::chrono::steady_clock;
    // Tells the time by which writes are spaced: the steady clock in the
    // program, one a test moves by hand (telling the writer through
    // timeMoved).
    using TimeSource = std::function<Clock::time_point()>;

    // While edits keep coming, a file's next write waits, after its last
    // one ended, this many times as long as that one took: the writes of a
    // burst take at most half of the writing thread's time, and the disk
    // gets no more than one whole state per two writes' time.
    static constexpr int kWaitPerWriteTime = 1;
    // ... and never longer than this, however long that write took: an edit
    // waits for the disk at most the write under way, this and its own
    // write.
    static constexpr std::chrono::milliseconds kLongestSpacing{500};

    explicit BackgroundWriter(FileWriting writeFile, Order order = Order::Paced, TimeSource now = {});
    // Finishes the jobs still queued and ends the threads; outcomes not yet
    // delivered are dropped.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    Order order() const { return order_; }

    // Queues `bytes` to replace the content of the file at `path`, written
    // safely (temporary file, flushed to disk, renamed into place), so the
    // file always holds one whole text handed over here. A write for the same
    // path still waiting in the queue is dropped for this one, keeping its
    // place: the newest text wins, and the dropped write's outcome never
    // runs. The write waits while the file was just written (see above), and
    // goes at once when someone waits for the file (finish, finishAll,
    // afterWrites) or the writer ends. A write with no path names no file:
    // it fails at once, takes no other's place, and its outcome says so.
    // Anything the writing throws makes it a failed write. `outcome`
    // (optional) runs on the UI thread once the write ended. A write for a
    // file whose making failed (make) is dropped, its outcome with it.
    void write(const QString& path, const QByteArray& bytes, Outcome outcome = {});
    // The same for a text handed over in pieces: they are joined on the
    // writing thread, so the thread that hands them over never copies the
    // text. `afterWriting` (optional) runs on the writing thread right after
    // this text's write; it goes with the text, so a newer text that takes
    // its place drops it, as it drops the outcome.
    void write(const QString& path, std::vector<QByteArray> pieces, Outcome outcome = {},
               AfterWriting afterWriting = {});

    // Makes the file that the writes for `path` go to: `making` runs on the
    // writing thread as file work (below), so ahead of every write for it,
    // and returns the path of the file it made, which may differ from `path`
    // where that name was taken on disk, or an empty text when it made none.
    // From then on the writes for `path`, queued before and handed over
    // after, go to the file made (fileOf), until `path` is let go (cancel);
    // where none was made they are dropped until then. `made` (optional)
    // runs on the UI thread with what was made (nothing, where `making`
    // threw), unless `path` was let go meanwhile.
    void make(const QString& path, Making making, Made made = {});
    // Runs `work` on the writing thread as soon as the write under way (if
    // any) and the file work handed over before have ended, ahead of the
    // writes waiting, then `finished` (optional) on the UI thread. When
    // `work` throws, `finished` does not run. For work on files that must
    // not wait for anything else (removing a file let go).
    void runFileJob(std::function<void()> work, std::function<void()> finished = {});

    // Runs `work` on the packing thread after the posted work queued before
    // it, then `finished` (optional) on the UI thread. When `work` throws,
    // `finished` does not run. `work` must not touch what the UI thread may
    // change meanwhile: hand it its own copies (QByteArray copies are cheap
    // and safe to read on both threads) and let `finished` install its
    // result. `work` never waits for the UI thread (which may be waiting for
    // the worker), and what it holds is let go on the packing thread.
    void post(std::function<void()> work, std::function<void()> finished = {});
    // The same for work done in steps: `step` runs until it returns false
    // (nothing left to do). Later posted work waits for the last step.
    void postInSteps(std::function<bool()> step, std::function<void()> finished = {});

    // The file the writes for `path` go to: the one made for it where the
    // making took another name (make), else `path`.
    QString fileOf(const QString& path) const;

    // Waits until every write queued for `path` has ended, writing the
    // waiting one at once, then runs the outcomes that are due.
    void finish(const QString& path);
    // Drops the writes queued for `path`, and its making not yet begun,
    // without waiting for the one under way: none of their outcomes runs,
    // that of the write or making under way neither. File work handed over
    // afterwards runs once that has ended, when nothing writes to the file
    // any more until a new write for it is queued: there the file may be
    // removed. So the UI thread never waits for a file it lets go (a save or
    // a close of the window that autosaved it).
    void cancel(const QString& path);
    // Waits until every queued job has run, each waiting write written at
    // once, then runs the outcomes that are due.
    void finishAll();
    // The same, each write going when it comes due rather than at once: for
    // a benchmark that times when the writes come.
    void finishAllWhenDue();
    // Lets every write waiting go at once, and runs `finished` on the UI
    // thread, through its event loop as any outcome, once they and the jobs
    // handed over before (on both threads) have ended: for waiting without
    // blocking the UI thread.
    void afterWrites(std::function<void()> finished);
    // Waits, at most `limit`, until the writing thread has nothing due: the
    // file work handed over has run and the writes due by now (by the time
    // source) are written; writes waiting for their spacing wait on, and
    // posted work is not waited for. False when the limit came first. Runs
    // no outcome. For tests that move the time by hand, and so must not wait
    // for a write that never comes due.
    bool waitUntilNoWriteIsDue(std::chrono::milliseconds limit);
    // The time source moved on (a test's clock): the writing thread looks
    // again at which writes are due.
    void timeMoved();

private:
    struct Write {
        QString path; // the file it replaces
        std::vector<QByteArray> pieces; // the text it writes, joined on the writing thread
        Outcome outcome;
        quint64 handedOver; // when, counted in jobs
        bool hurried = false;      // someone waits for the file: due at once
        AfterWriting afterWriting; // on the writing thread, right after the write
    };
    struct Job {
        std::function<bool()> step; // true while more is to be done
        std::function<void()> finished;
        quint64 handedOver;
        QString makes; // the path it makes the file for (make), else empty
        std::shared_ptr<QString> made; // what it made
    };
    struct Barrier { // afterWrites
        quint64 handedOver;
        std::function<void()> finished;
    };
    struct Written {                   // a file's last write
        Clock::time_point ended;
        Clock::duration took;
    };
    struct Due {
        QString path; // the file of a write or making, else empty
        std::function<void()> run;
    };
    // What one thread has under way.
    struct UnderWay {
        bool busy = false;
        quint64 handedOver = 0;
        QString path;           // the file written or made for, else empty
        bool cancelled = false; // its file was let go meanwhile (cancel)
    };

    void runWritingJobs();
    void runPostedWork();
    // With mutex_ held: the writing thread's next job, a write (`write`
    // set) or file work from fileJobs_; neither when none is due, and then
    // `wakeAt` is when a waiting write comes due.
    enum class Next { Write, FileJob, Neither };
    Next nextJob(std::deque<Write>::iterator& write, Clock::time_point& wakeAt);
    // When `write` may go: at once where its file was not just written, else
    // once its file's spacing is over.
    Clock::time_point dueAt(const Write& write) const;
    void runWrite(std::unique_lock<std::mutex>& lock, std::deque<Write>::iterator next);
    // Runs the first job of `queue` on the calling thread, as `underWay`.
    void runJob(std::unique_lock<std::mutex>& lock, std::deque<Job>& queue, UnderWay& underWay);
    // With mutex_ held: a making ended (made: its path, empty when none).
    void settleMaking(const QString& path, const QString& made);
    void hurry(const QString* path); // with mutex_ held; nullptr: every file
    void waitForEveryJob(bool hurried);
    std::function<void()> perform(Write& write) const;
    // Runs one step; `more` tells whether another is due.
    static std::function<void()> perform(Job& job, bool& more);
    QString resolved(const QString& path) const; // with mutex_ held
    bool isPending(const QString& path) const; // with mutex_ held
    bool handedOverBefore(quint64 barrier) const; // with mutex_ held: a job handed over before is left
    void releaseBarriers();                     // with mutex_ held
    void jobEnded(Due due); // with mutex_ held
    void queueDue(Due due);                    // with mutex_ held
    void runDue();

    const FileWriting writeFile_;
    const Order order_;
    const TimeSource now_;
    std::unique_ptr<QObject> receiver_; // lives on the UI thread; outcomes are posted to it
    mutable std::mutex mutex_;
    std::condition_variable writingQueued_;
    std::condition_variable postedQueued_;
    std::condition_variable jobEnded_;
    std::deque<Write> writes_;
    std::deque<Job> fileJobs_; // on the writing thread (and posted work, as handed over)
    std::deque<Job> posted_;   // on the packing thread
    std::deque<Barrier> barriers_;
    quint64 jobsHandedOver_ = 0;
    UnderWay writing_;
    UnderWay packing_;
    std::map<QString, Written> lastWrites_; // of the files not cancelled
    std::map<QString, QString> madeAs_;     // a path made under another name: that name
    std::set<QString> unmade_;              // paths whose making failed
    std::vector<Due> due_;
    bool stopping_ = false;
    std::thread writingThread_;
    std::thread packingThread_;
};

// Owns the application's writer and makes it the one instance() gives, for
// as long as it lives. Held by whatever owns the application object's
// lifetime (the App in the program; a test without an App holds its own),
// so the worker ends while QApplication still exists: on destruction every
// job still queued is done and the outcomes due are delivered, where the
// user can still be told, before the thread is joined. They nest: the writer
// made before comes back.
class ApplicationWriter {
public:
    // `writeFile` stands for the program's writing of autosave files (a
    // test's writing that fails its own way, a benchmark's that times it).
    explicit ApplicationWriter(BackgroundWriter::FileWriting writeFile = {},
                               BackgroundWriter::Order order = BackgroundWriter::Order::Paced,
                               BackgroundWriter::TimeSource now = {});
    ~ApplicationWriter();
    ApplicationWriter(const ApplicationWriter&) = delete;
    ApplicationWriter& operator=(const ApplicationWriter&) = delete;

    BackgroundWriter& writer() { return writer_; }

private:
    BackgroundWriter writer_;
};

} // namespace orlev
