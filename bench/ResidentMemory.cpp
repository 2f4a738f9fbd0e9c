/*
 * Reads Linux's /proc files; where one cannot be opened, the zeros the result starts with are
 * returned.
 */
#include "ResidentMemory.h"

#include <QByteArray>
#include <QFile>
#include <QList>

namespace orlev {

Resident resident()
{
    Resident result;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return result;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The value is in kB after the label, so dividing by 1024 gives MiB: "VmRSS: 204800 kB" is
        // 200.
        const double mb = line.mid(7).trimmed().split(' ').value(0).toDouble() / 1024.0;
        if (line.startsWith("VmRSS:"))
            result.now = mb;
        else if (line.startsWith("VmHWM:"))
            result.peak = mb;
    }
    return result;
}

bool restartPeakResident()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    // Writing "5" asks the kernel to reset the peak; success needs the open and all one byte
    // written.
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

} // namespace orlev
