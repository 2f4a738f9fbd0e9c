/*
 * Formats the version text from four numbers; the running program's text takes them from
 * build-time macros.
 */
#include "core/ProgramVersion.h"

namespace orlev {

QString composeVersionText(int major, int minor, int bug, int build)
{
    return QStringLiteral("Version %1.%2.%3 Build %4 for Linux")
        .arg(major)
        .arg(minor)
        .arg(bug)
        .arg(build);
}

QString ProgrammetsVersion()
{
    return composeVersionText(ORLEV_VERSION_MAJOR, ORLEV_VERSION_MINOR, ORLEV_VERSION_PATCH,
                              ORLEV_BUILD_NUMBER);
}

} // namespace orlev
