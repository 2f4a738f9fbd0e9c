/*
 * Keeps whole-document states in a vector with the index shown and the index saved; record cuts
 * the vector after the shown index before appending, while undo and redo only move that index.
 */
#include "document/UndoStates.h"

#include <unordered_set>

namespace orlev {

bool UndoStates::record(ChunkedText state)
{
    if (point_ >= 0 && point_ < count() && states_[static_cast<size_t>(point_)].sameTextAs(state))
        return false;
    state.chunks.shrink_to_fit();
    // With five states and point 2, the vector is cut to three and the new state becomes point 3;
    // with point -1 it is emptied.
    states_.resize(static_cast<size_t>(point_ + 1));
    if (clean_ > point_)
        clean_ = -1; // the state the file holds is gone with the redo tail
    states_.push_back(std::move(state));
    point_ += 1;
    emit changed();
    return true;
}

bool UndoStates::undo()
{
    if (!canUndo())
        return false;
    point_ -= 1;
    emit changed();
    return true;
}

bool UndoStates::redo()
{
    if (!canRedo())
        return false;
    point_ += 1;
    emit changed();
    return true;
}

void UndoStates::restart()
{
    states_.clear();
    columnWidthsAside.clear();
    point_ = -1;
    clean_ = -1;
    emit changed();
}

qint64 UndoStates::heldBytes() const
{
    std::unordered_set<const TextChunk*> counted;
    qint64 held = 0;
    for (const ChunkedText& state : states_) {
        held += static_cast<qint64>(state.chunks.capacity() * sizeof(ChunkPtr));
        for (const ChunkPtr& chunk : state.chunks) {
            // insert reports false for a chunk met in an earlier state, so a shared chunk is added
            // once.
            if (counted.insert(chunk.get()).second)
                held += chunk->heldBytes();
        }
    }
    return held;
}

} // namespace orlev
