#include "core/BuildDate.h"

// Written by the build's configure step (the moment it ran).
#include "BuildTimestamp.h"

namespace orlev {

QDateTime GetBuildDate()
{
    static const QDateTime moment =
        QDateTime::fromString(QStringLiteral(ORLEV_BUILD_TIMESTAMP), Qt::ISODate).toLocalTime();
    return moment;
}

} // namespace orlev
