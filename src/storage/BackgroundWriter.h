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
#include <thread>
#include <vector>

class QObject;

namespace orlev {

// The one worker thread of the application for work an edit should not wait
// for: writing autosave files and packing undo states. Jobs run one at a
// time.
//
// A file's write goes at once when the worker is free and the file was not
// just written: an edit after a pause reaches the disk one write after it.
// While edits keep coming, the writes of a file are spaced by their own
// cost: once a write ended, the file's next one waits kWaitPerWriteTime
// times as long as that one took. Meanwhile the texts handed over wait, a
// newer one for the same file replacing the one before (which is never
// written), and the newest goes when the spacing allows, the last of a
// burst too, with no pause to wait for. So the writes of a burst take a
// bounded share of the time however slow the machine makes each write, and
// an edit is on disk at most (kWaitPerWriteTime + 2) writes' time and one
// step of posted work after it was handed over: the write under way, the
// spacing, the step that takes its turn after a write, its own write (and
// the writes of other windows' files due at the same time).
//
// A write that is due goes ahead of posted work, since the autosave file is
// what a crash leaves of the user's work; but after a write, posted work
// waiting gets its turn before the next one, so packing, which holds states
// unpacked until it runs, never waits behind more than one write. Posted
// work may be done in steps, a due write running between two of them, so a
// write waits for at most the step under way, however much packing is
// queued. Due writes run in the order they were handed over, and so does
// posted work.
//
// One thread serves every window: the writes go to one disk, where parallel
// synced writes would only wait for each other; documents are edited one at
// a time; and waiting for "every write of this file" stays a question about
// one queue.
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
    // What follows a write on the worker at once, before any other job: for
    // what must hold of the file as that write left it (`written`: whether
    // it succeeded), whatever is written after it.
    using AfterWriting = std::function<void(bool written)>;

    // The application's writer: the one an ApplicationWriter installed. There
    // is none before the application object is made or after it has gone;
    // asking then is a fault of the program and stops it.
    static BackgroundWriter& instance();

    // Which job the worker takes next.
    enum class Order {
        Paced,        // the program's, as above
        // Every job in the order handed over, each write as soon as its turn
        // comes: how the program once ran, for the benchmark to compare.
        AsHandedOver,
    };

    using Clock = std::chrono::steady_clock;
    // Tells the time by which writes are spaced: the steady clock in the
    // program, one a test moves by hand (telling the writer through
    // timeMoved).
    using TimeSource = std::function<Clock::time_point()>;

    // While edits keep coming, a file's next write waits, after its last
    // one ended, this many times as long as that one took: the writes of a
    // burst take at most half of the worker's time, and packing, which
    // holds states unpacked until it runs, has the rest. An edit waits for
    // the disk at most three writes' time and a step of packing (the write
    // under way, the spacing, the step, its own write): well within a
    // second for a document of some megabytes, whose write takes a tenth of
    // a second or so; where one write takes longer than a third of a second
    // (tens of megabytes, or a loaded machine and disk), more than a second
    // of edits may wait.
    static constexpr int kWaitPerWriteTime = 1;

    // While edits keep coming and posted work (packing) handed over before
    // the newest text of a file waits, the file's write that the spacing
    // allows still lets that work go first, until the oldest text it stands
    // for has waited this long, or kPackingFirstPerWriteTime times as long
    // as the file's last write took where that is longer. Packing holds a
    // state unpacked until it runs, a write makes and hands the disk a whole
    // state: where packing falls behind (a large document, a busy machine),
    // a burst's writes come once its edits have waited this long rather
    // than after every edit, and take a sixth or less of the worker's time,
    // so a large document writes about as few whole states as when packing
    // always went first, while a small one, whose writes are quick, waits
    // no more than kPackingFirst. A text handed over once the spacing after
    // its file's last write is over (an edit after a pause) is written at
    // once all the same.
    static constexpr std::chrono::milliseconds kPackingFirst{500};
    static constexpr int kPackingFirstPerWriteTime = 5;

    explicit BackgroundWriter(FileWriting writeFile, Order order = Order::Paced, TimeSource now = {});
    // Finishes the jobs still queued and ends the thread; outcomes not yet
    // delivered are dropped.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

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
    // (optional) runs on the UI thread once the write ended.
    void write(const QString& path, const QByteArray& bytes, Outcome outcome = {});
    // The same for a text handed over in pieces: they are joined on the
    // worker, so the thread that hands them over never copies the text.
    // `afterWriting` (optional) runs on the worker right after this text's
    // write; it goes with the text, so a newer text that takes its place
    // drops it, as it drops the outcome.
    void write(const QString& path, std::vector<QByteArray> pieces, Outcome outcome = {},
               AfterWriting afterWriting = {});

    // Runs `work` on the worker after the posted work queued before it,
    // taking turns with the writes that are due (after a write, posted work
    // waiting goes first), then `finished` (optional) on the UI thread. When
    // `work` throws, `finished` does not run. `work` must not touch what the
    // UI thread may change meanwhile: hand it its own copies (QByteArray
    // copies are cheap and safe to read on both threads) and let `finished`
    // install its result. `work` never waits for the UI thread (which may be
    // waiting for the worker), and what it holds is let go on the worker.
    void post(std::function<void()> work, std::function<void()> finished = {});
    // The same for work done in steps: `step` runs until it returns false
    // (nothing left to do), and the writes that come due meanwhile run
    // between two steps. Later posted work waits for the last step.
    void postInSteps(std::function<bool()> step, std::function<void()> finished = {});

    // Waits until every write queued for `path` has ended, writing the
    // waiting one at once, then runs the outcomes that are due.
    void finish(const QString& path);
    // Drops the writes queued for `path`, without waiting for the one under
    // way: none of their outcomes runs, that of the write under way neither.
    // Work posted afterwards runs once that write has ended, when nothing
    // writes to `path` any more until a new write for it is queued: there
    // the file may be removed. So the UI thread never waits for a file it
    // lets go (a save or a close of the window that autosaved it).
    // Posted work is never a write for a path, not even for an empty one.
    void cancel(const QString& path);
    // Waits until every queued job has run, each waiting write written at
    // once, then runs the outcomes that are due.
    void finishAll();
    // The same, each write going when it comes due rather than at once: for
    // a benchmark that times when the writes come.
    void finishAllWhenDue();
    // Lets every write waiting go at once, and runs `finished` on the UI
    // thread, through its event loop as any outcome, once they and the jobs
    // handed over before have ended: for waiting without blocking the UI
    // thread.
    void afterWrites(std::function<void()> finished);
    // The time source moved on (a test's clock): the worker looks again at
    // which writes are due.
    void timeMoved();

private:
    struct Write {
        QString path; // the file it replaces
        std::vector<QByteArray> pieces; // the text it writes, joined on the worker
        Outcome outcome;
        quint64 handedOver; // when, counted in jobs
        bool hurried = false;      // someone waits for the file: due at once
        AfterWriting afterWriting; // on the worker, right after the write
        Clock::time_point firstWaiting; // when the oldest text it stands for was handed over
        quint64 newestHandedOver = 0;   // when its own text was, counted in jobs
    };
    struct Posted {
        std::function<bool()> step; // true while more is to be done
        std::function<void()> finished;
        quint64 handedOver;
        bool afterWrites = false; // waits for every write handed over before it
    };
    struct Written {                   // a file's last write
        Clock::time_point ended;
        Clock::duration took;
    };
    struct Due {
        QString path;
        bool ofWrite; // else the finish of posted work
        std::function<void()> run;
    };

    void runJobs();
    // With mutex_ held: the job the worker takes now; neither when none is
    // due, and then `wakeAt` is when a waiting write comes due.
    enum class Next { Write, Posted, Neither };
    Next nextJob(std::deque<Write>::iterator& write, Clock::time_point& wakeAt);
    // When `write` may go: once its file's spacing is over, and, where
    // posted work handed over before its newest text waits
    // (`postedWaitsBefore`) and its text came within that spacing, once
    // that work has had its time to go first.
    Clock::time_point dueAt(const Write& write, bool postedWaitsBefore) const;
    bool postedMayGo() const; // with mutex_ held
    void hurry(const QString* path); // with mutex_ held; nullptr: every file
    void waitForEveryJob(bool hurried);
    std::function<void()> perform(Write& write) const;
    // Runs one step; `more` tells whether another is due.
    static std::function<void()> perform(Posted& posted, bool& more);
    bool isPending(const QString& path) const; // with mutex_ held
    void queueDue(Due due);                    // with mutex_ held
    void runDue();

    const FileWriting writeFile_;
    const Order order_;
    const TimeSource now_;
    std::unique_ptr<QObject> receiver_; // lives on the UI thread; outcomes are posted to it
    mutable std::mutex mutex_;
    std::condition_variable jobQueued_;
    std::condition_variable jobEnded_;
    std::deque<Write> writes_;
    std::deque<Posted> posted_;
    quint64 jobsHandedOver_ = 0;
    bool busy_ = false;
    bool busyWriting_ = false; // the job under way is a write (of busyPath_)
    bool busyWriteCancelled_ = false; // its file was let go meanwhile (cancel)
    bool lastWasWrite_ = false; // the job that ran last
    std::map<QString, Written> lastWrites_; // of the files not cancelled
    QString busyPath_;
    std::vector<Due> due_;
    bool stopping_ = false;
    std::thread thread_;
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
