#pragma once

#include <unistd.h>
#include <sys/types.h>

namespace orlev::test {

// The user "nobody" of Debian: no file of the tests is its.
constexpr uid_t kNobody = 65534;

// Only the superuser may give a file to another user (chown) or act as
// one (EffectiveUser): a row that needs either is skipped for any other
// user, with this reason.
inline bool mayActAsAnotherUser()
{
    return ::geteuid() == 0;
}
inline constexpr char kOnlyTheSuperuserActsAsAnother[] =
    "only the superuser may give files to another user or act as one";

// While it lives, this process acts as user `uid`: the files it makes are
// that user's, and permissions are checked as for that user (the superuser's
// right to pass over them is gone meanwhile). Only the superuser may change
// its user; active() says whether it did.
class EffectiveUser {
public:
    explicit EffectiveUser(uid_t uid) : before_(::geteuid())
    {
        active_ = before_ == 0 && uid != 0 && ::seteuid(uid) == 0;
    }
    ~EffectiveUser()
    {
        if (active_)
            static_cast<void>(::seteuid(before_));
    }
    EffectiveUser(const EffectiveUser&) = delete;
    EffectiveUser& operator=(const EffectiveUser&) = delete;

    bool active() const { return active_; }

private:
    uid_t before_;
    bool active_ = false;
};

} // namespace orlev::test
