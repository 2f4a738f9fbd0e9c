#pragma once

#include "core/ProgramVersion.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QSysInfo>

namespace orlev::test {

// Absolute path of a file under tests/data.
inline QString dataPath(const QString& name)
{
    return QStringLiteral(ORLEV_TEST_DATA_DIR "/") + name;
}

// The whole content of a file; empty when it cannot be read.
inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes `bytes` the whole content of the file at `path`; false when the file
// cannot be written.
inline bool writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Makes `bytes` the whole content of the file at `path`, last written at
// `written`; false when the file cannot be written or given that time.
inline bool writeFileBytes(const QString& path, const QByteArray& bytes, const QDateTime& written)
{
    QFile file(path);
    // Flushed before the time is set: a later write would set it again.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush()
           && file.setFileTime(written, QFileDevice::FileModificationTime);
}

// Leaves a lock file at `lockPath` as a run that ended without releasing it
// (killed, crashed) leaves it: in QLockFile's form, naming a process of this
// machine that no longer runs. False when it cannot be written.
inline bool leaveStaleLock(const QString& lockPath)
{
    return writeFileBytes(lockPath, "2147483646\norlev\n" + QSysInfo::machineHostName().toUtf8() + "\n");
}

// The documents under tests/data carry the version text below. Read through
// here, they are documents of the running version, whatever build number it
// was given, so they raise no version message.
inline QString asCurrentVersion(QString text)
{
    return text.replace(QStringLiteral("version=\"Version 1.0.0 Build 1 for Linux\""),
                        QStringLiteral("version=\"%1\"").arg(ProgrammetsVersion()));
}

// A file under tests/data as text of the running version.
inline QByteArray dataAsCurrentVersion(const QString& name)
{
    return asCurrentVersion(QString::fromUtf8(fileBytes(dataPath(name)))).toUtf8();
}

} // namespace orlev::test
