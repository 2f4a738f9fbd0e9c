#pragma once

#include <cstddef>
#include <functional>

namespace orlev {

// Runs work(begin, end) over [0, count) in contiguous ranges, several at once
// when there is enough to share (each range at least `smallestRange` long),
// and returns when all are done. The calling thread takes the first range
// and then every range no worker has begun; a few long-lived worker threads
// take the others, and keep what they loaded (fonts, measuring caches) from
// one call to the next. So the work is done even when no worker thread can
// be started (memory or threads running out). The ranges never overlap, so
// work that writes only the slots of its own range needs no locks. An
// exception thrown in any range (out of memory included) is caught there and
// the first one is thrown again here, on the calling thread, after every
// range that began has ended; nothing of the call runs on after it returns.
// Called from a worker itself, it runs the whole range there.
void forEachRangeInParallel(std::size_t count, std::size_t smallestRange,
                            const std::function<void(std::size_t, std::size_t)>& work);

// For tests: called at the start of every range but the caller's first, with
// the range's number (1 and on), on the thread that runs it; it may throw,
// as work that runs out of memory does. An empty function: nothing is called.
// It may be set from any thread, also while ranges run: a range calls the
// hook that was set as it started.
void setRangeStartHookForTesting(std::function<void(std::size_t range)> hook);

} // namespace orlev
