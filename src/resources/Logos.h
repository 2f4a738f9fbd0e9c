#pragma once

#include <QPixmap>

namespace orlev {

// The product logo (70 x 70): three event boxes on a time line with a cause
// tree above the middle one. Drawn on first use and kept for the whole run.
const QPixmap& productLogo();

// The makers' logo for the About window's strip (150 x 42).
const QPixmap& makerLogo();

} // namespace orlev
