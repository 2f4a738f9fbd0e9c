#pragma once

#include "storage/BackgroundWriter.h"

#include <atomic>
#include <chrono>
#include <memory>

namespace orlev::test {

// A time source for a background writer that moves only when the test moves
// it, so whether a write has come due never depends on how fast the machine
// runs the test.
class ManualClock {
public:
    using Clock = BackgroundWriter::Clock;

    // For the writer's constructor; it may outlive the clock object.
    BackgroundWriter::TimeSource source() const
    {
        return [ticks = ticks_] { return Clock::time_point(Clock::duration(ticks->load())); };
    }

    // Moves the time on and lets `writer` look again at what is due.
    void advance(std::chrono::milliseconds by, BackgroundWriter& writer)
    {
        advanceUnseen(by);
        writer.timeMoved();
    }

    // Moves the time on without telling any writer: one waiting for a write
    // to come due must notice by itself when that time has come.
    void advanceUnseen(std::chrono::milliseconds by)
    {
        ticks_->fetch_add(std::chrono::duration_cast<Clock::duration>(by).count());
    }

private:
    // Far from the clock's start, so time before it can still be told.
    std::shared_ptr<std::atomic<Clock::rep>> ticks_ = std::make_shared<std::atomic<Clock::rep>>(
        std::chrono::duration_cast<Clock::duration>(std::chrono::hours(24)).count());
};

} // namespace orlev::test
