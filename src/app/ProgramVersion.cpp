/*
 * Builds the version text from the four version numbers the build defines, in one fixed English
 * pattern.
 */
#include "app/ProgramVersion.h"

namespace orlev {

QString ProgrammetsVersion()
{
    return QStringLiteral("Version %1.%2.%3 Build %4 for Linux")
        .arg(ORLEV_VERSION_MAJOR)
        .arg(ORLEV_VERSION_MINOR)
        .arg(ORLEV_VERSION_PATCH)
        .arg(ORLEV_BUILD_NUMBER);
}

} // namespace orlev
