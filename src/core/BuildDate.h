#pragma once

#include <QDateTime>

namespace orlev {

// The moment this program was built: when the build last found one of its
// files changed (it honours SOURCE_DATE_EPOCH for reproducible builds).
// Shown by the About window and written into support mails.
QDateTime GetBuildDate();

} // namespace orlev
