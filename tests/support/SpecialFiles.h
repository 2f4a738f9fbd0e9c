#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace orlev::test {

// Names in a folder that are no regular files: a folder, a named pipe, a
// socket, or a device. The pipe has a writer waiting: whoever opens it for
// reading gets `pipeContent` and then the end of the data, so a program that
// reads the pipe goes on (and can be caught doing it) instead of hanging.
// Whatever nobody read is taken up when this goes, so the test never waits.
class SpecialFiles {
public:
    SpecialFiles(const QString& folder, QByteArray pipeContent)
        : folder_(folder), pipeContent_(std::move(pipeContent))
    {
    }
    ~SpecialFiles()
    {
        if (!writer_.joinable())
            return;
        // Nobody opened the pipe: pair the waiting writer with a reader of our own.
        const int reader = ::open(pipe_.constData(), O_RDONLY | O_NONBLOCK);
        writer_.join();
        if (reader >= 0)
            ::close(reader);
    }
    SpecialFiles(const SpecialFiles&) = delete;
    SpecialFiles& operator=(const SpecialFiles&) = delete;

    // Makes one of "folder", "pipe", "socket" or "device" and returns its
    // path, or an empty text when it could not be made.
    QString make(const QString& kind)
    {
        const QString path = QDir(folder_).filePath(kind + QStringLiteral(".quoh"));
        const QByteArray name = QFile::encodeName(path);
        if (kind == QLatin1String("folder"))
            return QDir(folder_).mkdir(kind + QStringLiteral(".quoh")) ? path : QString();
        if (kind == QLatin1String("device"))
            return QStringLiteral("/dev/null");
        if (kind == QLatin1String("socket"))
            return makeSocket(name) ? path : QString();
        if (kind == QLatin1String("pipe") && !writer_.joinable() && ::mkfifo(name.constData(), 0600) == 0) {
            pipe_ = name;
            writer_ = std::thread([this] { feedPipe(); });
            return path;
        }
        return {};
    }

private:
    static bool makeSocket(const QByteArray& name)
    {
        sockaddr_un address{};
        if (name.size() >= static_cast<int>(sizeof(address.sun_path)))
            return false;
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0)
            return false;
        const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        ::close(fd);
        return bound;
    }

    void feedPipe()
    {
        const int fd = ::open(pipe_.constData(), O_WRONLY); // waits for a reader
        if (fd < 0)
            return;
        const ssize_t written = ::write(fd, pipeContent_.constData(), static_cast<size_t>(pipeContent_.size()));
        (void)written;
        ::close(fd);
    }

    QString folder_;
    QByteArray pipeContent_;
    QByteArray pipe_;
    std::thread writer_;
};

} // namespace orlev::test
