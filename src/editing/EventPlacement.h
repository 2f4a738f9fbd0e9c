#pragma once

namespace orlev {

// Where in the event list a place chosen in the placement dialog inserts,
// `follow` being the selected event's number + 1 (1 with nothing selected):
// First at the start, Before at the selected event, After behind it, Last
// (and any other answer) at the end. Always within 0..eventCount.
int insertionIndex(int place, int follow, int eventCount);

} // namespace orlev
