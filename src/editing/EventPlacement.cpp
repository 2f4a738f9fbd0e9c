/*
 * Turns the placement dialog's answer into an index in the event list.
 */
#include "editing/EventPlacement.h"

#include "editors/SetEventPlaceFonster.h"

#include <algorithm>

namespace orlev {

int insertionIndex(int place, int follow, int eventCount)
{
    int index = eventCount;
    switch (place) {
    case SetEventPlaceFonster::First:
        index = 0;
        break;
    case SetEventPlaceFonster::Before:
        // With follow 4 (third event selected), Before gives 2 and After gives 3; with follow 1,
        // Before gives -1, which is clamped to 0.
        index = follow - 2;
        break;
    case SetEventPlaceFonster::After:
        index = follow - 1;
        break;
    default:
        break;
    }
    return std::clamp(index, 0, eventCount);
}

} // namespace orlev
