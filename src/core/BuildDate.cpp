#include "core/BuildDate.h"

#ifndef ORLEV_BUILD_TIMESTAMP
#define ORLEV_BUILD_TIMESTAMP "2026-01-01T00:00:00Z"
#endif

namespace orlev {

QDateTime GetBuildDate()
{
    static const QDateTime moment =
        QDateTime::fromString(QStringLiteral(ORLEV_BUILD_TIMESTAMP), Qt::ISODate).toLocalTime();
    return moment;
}

} // namespace orlev
