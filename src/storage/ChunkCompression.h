#pragma once

#include "document/TextChunks.h"

#include <vector>

namespace orlev {

// Has new chunks of an undo state packed, on the background worker. Every
// chunk goes through here, so where and when packing happens is decided in
// one place; until the packed bytes are installed (back on the UI thread) a
// chunk reads as written, so an Undo that comes first uses those bytes. A
// chunk no state holds any more by then is simply not packed. Called on the
// UI thread only.
void scheduleCompression(std::vector<ChunkPtr> chunks);

} // namespace orlev
