#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace orlev::test {

// A user's runtime folder as a login session makes it: /run/user/<uid>,
// private to the user, found by launches that name no runtime folder. Run by
// the superuser, the test takes a user of its own that no one else has (from
// its process id) and makes that user's folder, removed again when this
// goes: the folders of the machine's users, and those of other tests running
// at once, are never touched. The test then acts as that user while it
// listens (EffectiveUser) and launches the program as that user. Run by
// another user, it is that user's own folder where a session made one.
// isValid() is false where neither can be had.
class SessionRuntimeFolder {
public:
    SessionRuntimeFolder()
    {
        if (::geteuid() == 0) {
            // Far above the users a system gives out; a file system with no
            // such user refuses the folder's owner, and nothing is made.
            user_ = uid_t(1000000000) + uid_t(::getpid());
            made_ = ::mkdir(native().constData(), S_IRWXU) == 0;
            valid_ = made_ && ::chown(native().constData(), user_, user_) == 0;
        } else {
            user_ = ::geteuid();
            struct stat status {};
            valid_ = ::lstat(native().constData(), &status) == 0 && S_ISDIR(status.st_mode)
                     && status.st_uid == user_ && (status.st_mode & 0777) == S_IRWXU;
        }
    }
    ~SessionRuntimeFolder()
    {
        if (made_)
            QDir(path()).removeRecursively();
    }
    SessionRuntimeFolder(const SessionRuntimeFolder&) = delete;
    SessionRuntimeFolder& operator=(const SessionRuntimeFolder&) = delete;

    bool isValid() const { return valid_; }
    // The user whose folder it is.
    uid_t user() const { return user_; }
    QString path() const { return QStringLiteral("/run/user/%1").arg(qulonglong(user_)); }

private:
    QByteArray native() const { return QFile::encodeName(path()); }

    uid_t user_ = 0;
    bool made_ = false;
    bool valid_ = false;
};

} // namespace orlev::test
