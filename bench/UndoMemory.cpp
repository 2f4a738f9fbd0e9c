#include "UndoMemory.h"

#include "document/UndoStates.h"

#include <set>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orlev {

qint64 undoHistoryBytes(const UndoStates& history)
{
    std::set<const char*> seen;
    qint64 bytes = 0;
    for (const QByteArray& state : history.states()) {
        if (seen.insert(state.constData()).second)
            bytes += state.capacity();
    }
    return bytes;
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
