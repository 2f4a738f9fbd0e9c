#pragma once

#include "document/TextChunks.h"

namespace orlev {

// Has a new chunk of an undo state packed. Every chunk goes through here, so
// where and when packing happens is decided in one place; until it is done
// the chunk reads as written, so an Undo that comes first uses those bytes.
void scheduleCompression(ChunkPtr chunk);

} // namespace orlev
