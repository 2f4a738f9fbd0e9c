#pragma once

#include <QtGlobal>

namespace orlev {

class UndoStates;

// Bytes the undo history holds: the allocated size of every stored buffer,
// each distinct buffer counted once however many states share it. This is
// the one place the benchmarks look inside the history's storage; when the
// states' form changes, this function follows it.
qint64 undoHistoryBytes(const UndoStates& history);

// Bytes in use on the heap now (glibc), -1 where that cannot be asked. The
// growth across recording a history is a second view of what it holds,
// independent of the history's form.
qint64 heapBytesInUse();

} // namespace orlev
