#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orlev::test {

// A named pipe, in a temporary folder of its own or at a path given, that
// notes whether anything opened it for reading, and never lets such a
// reader wait: a writer stands ready for every reader, opens, closes at
// once and so hands it the end of the data. A program that must not open
// the pipe is then seen to have opened it instead of hanging on it (and a
// program that reads what it opens goes on at once, however often it opens
// the pipe again). The pipe is watched whatever becomes of its name: it may
// be renamed or removed meanwhile.
class WatchedPipe {
public:
    WatchedPipe() : WatchedPipe(QString()) {}
    explicit WatchedPipe(const QString& path)
        : path_(QFile::encodeName(path.isEmpty() ? QDir(folder_.path()).filePath(QStringLiteral("pipe")) : path))
    {
        if ((path.isEmpty() && !folder_.isValid()) || ::mkfifo(path_.constData(), 0600) != 0)
            return;
        // The pipe itself, reached through this handle whatever its name.
        anchor_ = ::open(path_.constData(), O_PATH | O_CLOEXEC);
        if (anchor_ >= 0)
            writer_ = std::thread([this] { standReady(); });
    }
    ~WatchedPipe()
    {
        if (writer_.joinable()) {
            stop_ = true;
            // A reader of our own lets the writer's open return; it stays
            // open until the writer has gone, so a writer between two opens
            // finds it.
            const int reader = ::open(reached().constData(), O_RDONLY | O_NONBLOCK);
            writer_.join();
            if (reader >= 0)
                ::close(reader);
        }
        if (anchor_ >= 0)
            ::close(anchor_);
    }
    WatchedPipe(const WatchedPipe&) = delete;
    WatchedPipe& operator=(const WatchedPipe&) = delete;

    bool made() const { return writer_.joinable(); }
    QString path() const { return QFile::decodeName(path_); }
    // Whether anything but this watcher opened the pipe for reading.
    bool opened() const { return opened_; }

private:
    QByteArray reached() const { return "/proc/self/fd/" + QByteArray::number(anchor_); }

    void standReady()
    {
        for (;;) {
            const int writer = ::open(reached().constData(), O_WRONLY); // waits for a reader
            if (stop_) {
                if (writer >= 0)
                    ::close(writer);
                return;
            }
            if (writer < 0 && errno != EINTR)
                return;
            if (writer >= 0) {
                opened_ = true;
                ::close(writer);
            }
        }
    }

    QTemporaryDir folder_;
    QByteArray path_;
    int anchor_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<bool> opened_{false};
    std::thread writer_;
};

} // namespace orlev::test
