#pragma once

#include <functional>

namespace orlev {

// Runs `work` on a thread started for it alone and returns when that thread
// has ended; an exception the work throws is thrown again here, on the
// calling thread. Qt keeps fonts, their engines, glyph caches and FreeType's
// faces per thread and lets them go when the thread ends, so work run here
// leaves the calling thread's fonts exactly as they were. When the thread
// cannot be started (no room for its stack, or no more threads allowed),
// the work runs on the calling thread instead. Only when memory is too short
// for the thread object itself is the work not run: the std::bad_alloc of
// that allocation reaches the caller, as a failure of the work would.
void runOnFreshThread(const std::function<void()>& work);

} // namespace orlev
