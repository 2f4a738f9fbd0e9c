/*
 * Passes each logout step straight to the referenced QSessionManager; the wrapper neither owns the
 * manager nor keeps state of its own.
 */
#include "app/SessionEnd.h"

#include <QSessionManager>

namespace orlev {

SessionEnd::~SessionEnd() = default;

bool DesktopSessionEnd::allowsInteraction()
{
    return manager_.allowsInteraction();
}

void DesktopSessionEnd::cancel()
{
    manager_.cancel();
}

void DesktopSessionEnd::release()
{
    manager_.release();
}

} // namespace orlev
