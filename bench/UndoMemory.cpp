#include "UndoMemory.h"

#include "document/UndoStates.h"
#include "storage/BackgroundWriter.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orlev {

qint64 undoHistoryBytes(const UndoStates& history)
{
    // What the states hold once the worker has packed every chunk.
    BackgroundWriter::instance().finishAll();
    return history.heldBytes();
}

qint64 heapBytesInUse()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = mallinfo2();
    return static_cast<qint64>(info.uordblks + info.hblkhd);
#else
    return -1;
#endif
}

} // namespace orlev
