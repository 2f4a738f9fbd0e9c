#include "storage/ChunkCompression.h"

namespace orlev {

void scheduleCompression(ChunkPtr chunk)
{
    chunk->pack();
}

} // namespace orlev
