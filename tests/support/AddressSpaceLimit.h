#pragma once

#include <QByteArray>
#include <QFile>

#include <sys/resource.h>

namespace orlev::test {

// While it lives, this process cannot map more than `headroom` bytes beyond
// what it holds now: a larger allocation fails as it would when memory runs
// out (Qt then throws std::bad_alloc). Keep its scope tight around the call
// under test; small allocations from memory already held still succeed.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(rlim_t headroom)
    {
        const rlim_t used = mappedBytes();
        getrlimit(RLIMIT_AS, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = used + headroom;
        active_ = used > 0 && setrlimit(RLIMIT_AS, &limited) == 0;
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &previous_); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

    bool active() const { return active_; }

private:
    // The process's mapped size ("VmSize"), in bytes; 0 when unknown.
    static rlim_t mappedBytes()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmSize:"))
                return static_cast<rlim_t>(line.mid(7).trimmed().split(' ').value(0).toULongLong())
                    * 1024;
        }
        return 0;
    }

    rlimit previous_{};
    bool active_ = false;
};

} // namespace orlev::test
