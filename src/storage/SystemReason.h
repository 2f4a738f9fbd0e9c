#pragma once

#include <QString>

#include <cstring>

namespace orlev {

// Why a call of the system failed, in the system's words ("No space left on
// device", "Permission denied", ...), for the error number `error`.
inline QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace orlev
