#include "core/BuildDate.h"

// Written by the build when it finds a file of the program changed.
#include "BuildTimestamp.h"

namespace orlev {

QDateTime GetBuildDate()
{
    static const QDateTime moment =
        QDateTime::fromString(QStringLiteral(ORLEV_BUILD_TIMESTAMP), Qt::ISODate).toLocalTime();
    return moment;
}

} // namespace orlev
