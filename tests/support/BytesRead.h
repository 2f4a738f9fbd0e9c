#pragma once

#include <QByteArray>
#include <QFile>

namespace orlev::test {

// How many bytes this process has read from files, pipes and the like so
// far, by every thread ("rchar" of /proc/self/io); -1 when unknown. The
// difference of two counts is what was read between them.
inline qint64 bytesReadSoFar()
{
    QFile counts(QStringLiteral("/proc/self/io"));
    if (!counts.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : counts.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

} // namespace orlev::test
