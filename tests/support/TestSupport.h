#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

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

} // namespace orlev::test
