#include "document/UndoStates.h"

namespace orlev {

bool UndoStates::record(QByteArray packed)
{
    if (point_ >= 0 && point_ < count() && states_[static_cast<size_t>(point_)] == packed)
        return false;
    packed.squeeze(); // the packer's working room is not kept with the state
    states_.resize(static_cast<size_t>(point_ + 1));
    if (clean_ > point_)
        clean_ = -1; // the state the file holds is gone with the redo tail
    states_.push_back(std::move(packed));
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
    point_ = -1;
    clean_ = -1;
    emit changed();
}

} // namespace orlev
