#pragma once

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

// A named pipe, in a temporary folder of its own, that notes whether
// anything opened it for reading, and never lets such a reader wait: a
// writer stands ready for every reader, opens, closes at once and so hands
// it the end of the data. A program that must not open the pipe is then
// seen to have opened it instead of hanging on it (and a program that reads
// what it opens goes on at once, however often it opens the pipe again).
class WatchedPipe {
public:
    WatchedPipe()
        : path_(QFile::encodeName(QDir(folder_.path()).filePath(QStringLiteral("pipe"))))
    {
        if (folder_.isValid() && ::mkfifo(path_.constData(), 0600) == 0)
            writer_ = std::thread([this] { standReady(); });
    }
    ~WatchedPipe()
    {
        if (!writer_.joinable())
            return;
        stop_ = true;
        // A reader of our own lets the writer's open return; it stays open
        // until the writer has gone, so a writer between two opens finds it.
        const int reader = ::open(path_.constData(), O_RDONLY | O_NONBLOCK);
        writer_.join();
        if (reader >= 0)
            ::close(reader);
    }
    WatchedPipe(const WatchedPipe&) = delete;
    WatchedPipe& operator=(const WatchedPipe&) = delete;

    bool made() const { return writer_.joinable(); }
    QString path() const { return QFile::decodeName(path_); }
    // Whether anything but this watcher opened the pipe for reading.
    bool opened() const { return opened_; }

private:
    void standReady()
    {
        for (;;) {
            const int writer = ::open(path_.constData(), O_WRONLY); // waits for a reader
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
    std::atomic<bool> stop_{false};
    std::atomic<bool> opened_{false};
    std::thread writer_;
};

} // namespace orlev::test
