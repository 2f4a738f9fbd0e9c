#pragma once

#include <functional>

namespace orlev {

// Runs `work` on a thread started for it alone and returns when that thread
// has ended; an exception the work throws is thrown again here, on the
// calling thread. Qt keeps fonts, their engines, glyph caches and FreeType's
// faces per thread and lets them go when the thread ends, so work run here
// leaves the calling thread's fonts exactly as they were. When no thread can
// be started (threads or memory running out), the work runs on the calling
// thread instead: it is done either way.
void runOnFreshThread(const std::function<void()>& work);

} // namespace orlev
