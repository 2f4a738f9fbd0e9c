/*
 * Supplies the three contact addresses, each fixed at build time by a preprocessor define, falling
 * back to a placeholder when the build sets none.
 */
#include "app/SupportSettings.h"

#ifndef ORLEV_TECHNICAL_SUPPORT_MAIL
// Used only when the build defines no address of its own.
#define ORLEV_TECHNICAL_SUPPORT_MAIL "support@orlev.example"
#endif
#ifndef ORLEV_USER_SUPPORT_MAIL
#define ORLEV_USER_SUPPORT_MAIL "support@orlev.example"
#endif
#ifndef ORLEV_WEB_ADDRESS
#define ORLEV_WEB_ADDRESS "https://orlev.example"
#endif

namespace orlev {

QString technicalSupportAddress()
{
    return QStringLiteral(ORLEV_TECHNICAL_SUPPORT_MAIL);
}

QString userSupportAddress()
{
    return QStringLiteral(ORLEV_USER_SUPPORT_MAIL);
}

QString makerWebAddress()
{
    return QStringLiteral(ORLEV_WEB_ADDRESS);
}

} // namespace orlev
