#pragma once

#include <cstddef>
#include <functional>

namespace orlev {

// Runs work(begin, end) over [0, count) in contiguous ranges, several at once
// when there is enough to share (each range at least `smallestRange` long),
// and returns when all are done. The calling thread takes the first range;
// the others go to a few long-lived worker threads, which keep what they
// loaded (fonts, measuring caches) from one call to the next. The ranges
// never overlap, so work that writes only the slots of its own range needs
// no locks. The first exception thrown in any range is thrown again here,
// after every range has ended. Called from a worker itself, it runs the
// whole range there.
void forEachRangeInParallel(std::size_t count, std::size_t smallestRange,
                            const std::function<void(std::size_t, std::size_t)>& work);

} // namespace orlev
