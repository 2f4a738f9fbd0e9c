#include "storage/PrivateFiles.h"

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orlev {

namespace {

// A thread whose file-system state (current folder, file-mode mask) is its
// own copy, with a mask that keeps every file it makes from all but the
// user. It is started once and kept for the run: a lock is made at every
// first change after a save, and a thread started and ended as often would
// each time leave its memory pool idle behind it.
class MaskedThread {
public:
    // The thread of this process; nullptr when none can be started now.
    static MaskedThread* instance()
    {
        // Left for the end of the run, as its thread is.
        static MaskedThread* current = nullptr;
        // A child process made by fork() has only the thread that forked.
        if (current && current->process_ == ::getpid())
            return current;
        try {
            auto made = std::unique_ptr<MaskedThread>(new MaskedThread);
            std::thread(&MaskedThread::serve, made.get()).detach();
            current = made.release();
        } catch (const std::exception&) {
            // No room for a thread's stack, or no more threads allowed.
            return nullptr;
        }
        return current;
    }

    // Runs `step` on the thread and waits for it; what it throws is thrown
    // again here.
    void run(const std::function<void()>& step)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        step_ = &step;
        changed_.notify_all();
        changed_.wait(lock, [this] { return step_ == nullptr; });
        if (std::exception_ptr failure = std::exchange(failure_, nullptr))
            std::rethrow_exception(failure);
    }

private:
    MaskedThread() = default;

    void serve()
    {
        // Where the system keeps the state shared, the mask stays the
        // program's: the caller sets the mode of what was made.
        if (::unshare(CLONE_FS) == 0)
            ::umask(S_IRWXG | S_IRWXO);
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return step_ != nullptr; });
            try {
                (*step_)();
            } catch (...) {
                failure_ = std::current_exception();
            }
            step_ = nullptr;
            changed_.notify_all();
        }
    }

    const pid_t process_ = ::getpid();
    std::mutex mutex_;
    std::condition_variable changed_;
    const std::function<void()>* step_ = nullptr;
    std::exception_ptr failure_;
};

} // namespace

void makePrivateFiles(const std::function<void()>& step)
{
    static std::mutex oneAtATime;
    const std::lock_guard<std::mutex> lock(oneAtATime);
    if (MaskedThread* thread = MaskedThread::instance())
        thread->run(step);
    else
        step();
}

} // namespace orlev
