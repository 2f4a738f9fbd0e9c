#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sched.h>
#include <sys/mount.h>

namespace orlev::test {

// Who sees a mount a test makes.
enum class MountSeenBy {
    // The whole system, every thread of the test included.
    Everyone,
    // Only the test: it lies in a mount namespace of the test's own, which
    // the thread that makes it enters on first use and the threads it starts
    // afterwards inherit (threads already running do not see it). Nothing
    // outlives the test, even a test that crashes.
    ThisTest,
};

// A file system mounted on `target` while this lives, where this process
// may mount one (the superuser may; not in every container). active() says
// whether it was mounted; a test skips where it was not.
class Mount {
public:
    // `source`, `type`, `flags` and `data` as mount(2) takes them; a bind
    // mount has MS_BIND in `flags` and no type.
    Mount(MountSeenBy seenBy, const QString& source, const QString& target, const char* type,
          unsigned long flags, const char* data = nullptr)
        : target_(QFile::encodeName(target))
    {
        active_ = (seenBy == MountSeenBy::Everyone || inOwnNamespace())
                  && ::mount(QFile::encodeName(source).constData(), target_.constData(), type, flags, data) == 0;
    }
    ~Mount()
    {
        if (active_)
            ::umount2(target_.constData(), MNT_DETACH);
    }
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;

    bool active() const { return active_; }

private:
    static bool inOwnNamespace()
    {
        // Mounts in the new namespace stay there: none is shared back.
        static const bool entered = ::unshare(CLONE_NEWNS) == 0
                                    && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        return entered;
    }

    QByteArray target_;
    bool active_ = false;
};

} // namespace orlev::test
