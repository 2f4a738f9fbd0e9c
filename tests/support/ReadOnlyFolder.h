#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace orlev::test {

// While it lives, no new name can be made in `folder`, whoever this process
// runs as. Taking away the write permission stops an ordinary user; the
// superuser passes over permissions, so where that is not enough the folder
// is also marked immutable, which stops every user. active() says whether a
// new file was refused in the end.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder)
        : folder_(folder), permissions_(QFile::permissions(folder))
    {
        QFile::setPermissions(folder_, QFile::ReadOwner | QFile::ExeOwner);
        if (refusesNewFiles()) {
            active_ = true;
            return;
        }
        immutable_ = setImmutable(true);
        active_ = immutable_ && refusesNewFiles();
    }
    ~ReadOnlyFolder()
    {
        if (immutable_)
            setImmutable(false); // first: an immutable folder keeps its permissions too
        QFile::setPermissions(folder_, permissions_);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool active() const { return active_; }

private:
    bool refusesNewFiles() const
    {
        QFile probe(QDir(folder_).filePath(QStringLiteral(".probe")));
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        probe.close();
        probe.remove();
        return false;
    }

    bool setImmutable(bool on) const
    {
        const int fd = ::open(QFile::encodeName(folder_).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QString folder_;
    QFile::Permissions permissions_;
    bool immutable_ = false;
    bool active_ = false;
};

} // namespace orlev::test
