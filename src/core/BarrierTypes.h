#pragma once

#include <QString>

namespace orlev {

// Barrier types as a barrier's `typ` holds them.
enum BarrierType : int {
    BarrierFunctional = 0,
    BarrierBroken = 1,
    BarrierLacking = 2,
};

// The barrier type a text names, compared case-insensitively with the
// localised type names and with fixed English and Swedish words and the
// digits "1" to "3". Any other text, the empty one too, names a broken barrier.
int BarrierTypeFromText(const QString& text);

// The localised name of a barrier type; a value outside 0..2 gives the
// localised "Error: Barrier Type".
QString BarrierTypeToText(int type);

} // namespace orlev
