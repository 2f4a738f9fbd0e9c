#pragma once

#include "storage/Autosave.h"

#include "ThreadGate.h"
#include "WorkerGate.h"

#include <functional>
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
    HeldMakings() : hook_(gate_.stop()) {}
    HeldMakings(const HeldMakings&) = delete;
    HeldMakings& operator=(const HeldMakings&) = delete;

    // Waits until a making is held; false when none came within the
    // writer's wait limit.
    [[nodiscard]] bool oneIsHeld() { return gate_.reached(1, kWriterWaitLimit); }
    void release() { gate_.open(); }

private:
    ThreadGate gate_;
    MakingHook hook_; // goes first: no making stops at the gate once it has gone
};

} // namespace orlev::test
