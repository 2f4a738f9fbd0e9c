#pragma once

class QWidget;

namespace orlev {

// Brings `window` (restored when minimised) to the front and makes it the
// active window, where the keys go.
void bringToFront(QWidget& window);

} // namespace orlev
