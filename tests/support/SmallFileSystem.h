#pragma once

#include "Mount.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>

namespace orlev::test {

// While it lives, `folder` (empty) is a file system of its own of `bytes`
// bytes in memory, where this process may mount one (the superuser may);
// what was in the folder is out of sight meanwhile. fill() takes up every
// byte left, so from then on a write fails as on a full disk while empty
// files can still be made. active() says whether it was mounted.
class SmallFileSystem {
public:
    SmallFileSystem(const QString& folder, qint64 bytes)
        : folder_(folder),
          mount_(MountSeenBy::Everyone, QStringLiteral("tmpfs"), folder, "tmpfs", MS_NOSUID | MS_NODEV,
                 ("size=" + QByteArray::number(bytes) + ",mode=0700").constData())
    {
    }

    bool active() const { return mount_.active(); }

    // Writes a file named `name` until no byte more fits. True once the
    // file system refused a write for want of room.
    bool fill(const QString& name = QStringLiteral("filler"))
    {
        QFile filler(QDir(folder_).filePath(name));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'x');
        while (filler.write(block) > 0) {
        }
        // What was left after the last whole block, one byte at a time.
        while (filler.write("x", 1) == 1) {
        }
        return filler.error() == QFileDevice::ResourceError;
    }

    // What the system says when a write finds no room ("No space left on device").
    static QString systemReason() { return QString::fromLocal8Bit(std::strerror(ENOSPC)); }

private:
    QString folder_;
    Mount mount_;
};

} // namespace orlev::test
