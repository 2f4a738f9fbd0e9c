#pragma once

#include <QString>

namespace orlev {

// Where users reach the makers. Set when the build is configured
// (ORLEV_TECHNICAL_SUPPORT_MAIL, ORLEV_USER_SUPPORT_MAIL, ORLEV_WEB_ADDRESS).
QString technicalSupportAddress();
QString userSupportAddress();
QString makerWebAddress();

} // namespace orlev
