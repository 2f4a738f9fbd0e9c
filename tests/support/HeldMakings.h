#pragma once

#include "storage/Autosave.h"

#include "WorkerGate.h"

#include <QSemaphore>

#include <functional>
#include <memory>
#include <utility>

namespace orlev::test {

// Runs `then` on the writing thread as each autosave file's making begins,
// before the folder is touched, for as long as it lives: what `then` throws,
// the making throws.
class MakingHook {
public:
    explicit MakingHook(std::function<void()> then) { Autosave::setBeforeMakingHookForTesting(std::move(then)); }
    ~MakingHook() { Autosave::setBeforeMakingHookForTesting({}); }
    MakingHook(const MakingHook&) = delete;
    MakingHook& operator=(const MakingHook&) = delete;
};

// Holds every autosave file's making inside the writer as it begins, as a
// Documents folder that is slow to answer does, until released (on
// destruction at the latest, so a failing test does not leave the writer
// stuck). Meanwhile the making is under way: a Save or a close lets go of
// a file still being made.
class HeldMakings {
public:
    HeldMakings()
        : hook_([entered = entered_, open = open_] {
              entered->release();
              open->acquire();
              open->release(); // every later making goes through too
          })
    {
    }
    ~HeldMakings() { release(); }
    HeldMakings(const HeldMakings&) = delete;
    HeldMakings& operator=(const HeldMakings&) = delete;

    // Waits until a making is held; false when none came within the
    // writer's wait limit.
    [[nodiscard]] bool oneIsHeld()
    {
        return entered_->tryAcquire(1, int(std::chrono::milliseconds(kWriterWaitLimit).count()));
    }
    void release()
    {
        if (!released_)
            open_->release();
        released_ = true;
    }

private:
    // The making owns its share: it may still be leaving acquire() when
    // this has gone.
    std::shared_ptr<QSemaphore> entered_ = std::make_shared<QSemaphore>();
    std::shared_ptr<QSemaphore> open_ = std::make_shared<QSemaphore>();
    MakingHook hook_;
    bool released_ = false;
};

} // namespace orlev::test
