#pragma once

#include "document/TextChunks.h"

#include <functional>
#include <vector>

namespace orlev {

// Has new chunks of an undo state packed, on the background writer's
// packing thread. Every
// chunk goes through here, so where and when packing happens is decided in
// one place. The chunks made for the two newest states stay as written, so
// an Undo and a Redo after a change that rewrote many events (an insertion
// renumbers every later one) unpack nothing; older ones are handed to the
// packing thread, which packs them beside the autosave writes, so a write
// never waits behind them. Until the packed bytes are installed (back on the UI thread) a
// chunk reads as written. A chunk no state holds any more by then is simply
// not packed. Called on the UI thread only.
void scheduleCompression(std::vector<ChunkPtr> chunks);

// Runs `begins` on the packing thread as each step of the packing scheduled from now
// on begins, and `ends` (optional) as it ends. For tests and the benchmark;
// empty functions clear them.
void setPackingStepHookForTesting(std::function<void()> begins, std::function<void()> ends = {});

} // namespace orlev
