#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <memory>

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

namespace orlev::test {

// `user` in words for a failing check: "user 0 (root)", "user 1000123456".
inline QString userInWords(uid_t user)
{
    const QString number = QStringLiteral("user %1").arg(qulonglong(user));
    const passwd* entry = ::getpwuid(user);
    return entry ? number + QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(entry->pw_name)) : number;
}

namespace detail {

// What a child that could not become its user writes before it ends, then
// the system's error number.
inline constexpr char kNotBecomeUser[] = "orlev-test: could not become the user, error ";
inline constexpr int kNotBecomeUserExit = 127;

} // namespace detail

// `process`, once started, runs as `user`: between fork and exec it drops
// this process's groups and becomes the user (only the superuser may).
// One that cannot never runs as this process's user: it writes why into
// its output and ends (whyNotRun tells).
inline void runAs(QProcess& process, uid_t user)
{
    process.setChildProcessModifier([user] {
        if (::setgroups(0, nullptr) == 0 && ::setgid(user) == 0 && ::setuid(user) == 0)
            return;
        // Between fork and exec only what is safe in a signal handler: the
        // error number as digits, by hand.
        const int error = errno;
        char digits[16];
        int at = sizeof digits;
        unsigned value = unsigned(error);
        do {
            digits[--at] = char('0' + value % 10);
            value /= 10;
        } while (value != 0 && at > 0);
        static_cast<void>(::write(STDERR_FILENO, detail::kNotBecomeUser, sizeof detail::kNotBecomeUser - 1));
        static_cast<void>(::write(STDERR_FILENO, digits + at, sizeof digits - at));
        static_cast<void>(::write(STDERR_FILENO, "\n", 1));
        ::_exit(detail::kNotBecomeUserExit);
    });
}

// Why `process` (which ran with its channels merged, and wrote `output`)
// did not run its program at all, in the system's words; empty when it
// ran. Its program could not be executed (missing, a folder on the way
// closed to its user, a file system that runs no programs), or it could
// not become the user runAs gave it.
inline QString whyNotRun(const QProcess& process, const QByteArray& output)
{
    if (process.error() == QProcess::FailedToStart)
        return process.errorString();
    const qsizetype mark = output.indexOf(detail::kNotBecomeUser);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != detail::kNotBecomeUserExit || mark < 0)
        return QString();
    const QByteArray number = output.mid(mark + qsizetype(sizeof detail::kNotBecomeUser - 1)).trimmed();
    return QStringLiteral("it could not become the user: ") + QString::fromLocal8Bit(std::strerror(number.toInt()));
}

// A folder that `user`, another user than this process's, may enter, for
// launching `program` as that user: a copy of the program, runnable by
// anyone, and a home folder of the user's own. The folder the program was
// built in, and this process's temporary folder, may be closed to that
// user (a clone made by `mktemp -d`, the superuser's own home, a private
// TMPDIR): the first of the machine's temporary folders from which the
// program does run as the user is taken (a short run that asks for its
// version tells). Where it runs from none, whyNot() says why, for each.
// Removed, with all it holds, when this goes.
class AnotherUsersPlace {
public:
    AnotherUsersPlace(uid_t user, const QString& program) : user_(user)
    {
        QStringList tried;
        for (const QString& base : candidates()) {
            QString reason;
            if (settleIn(base, program, reason))
                return;
            tried << QStringLiteral("from %1: %2").arg(base, reason);
        }
        whyNot_ = QStringLiteral("the program cannot run as %1 here (%2)")
                      .arg(userInWords(user), tried.join(QStringLiteral("; ")));
    }
    AnotherUsersPlace(const AnotherUsersPlace&) = delete;
    AnotherUsersPlace& operator=(const AnotherUsersPlace&) = delete;

    uid_t user() const { return user_; }
    // Why the program cannot run as the user anywhere here; empty when it
    // can, from this place.
    QString whyNot() const { return whyNot_; }
    // The folder itself (others may enter it), for what a test puts there.
    QString folder() const { return folder_ ? folder_->path() : QString(); }
    // The copy of the program.
    QString program() const { return QDir(folder()).filePath(QStringLiteral("program")); }
    // The user's home folder (mode 0700, the user's).
    QString home() const { return QDir(folder()).filePath(QStringLiteral("home")); }

private:
    static QStringList candidates()
    {
        QStringList bases;
        for (const QString& base : {QDir::tempPath(), QStringLiteral("/tmp"), QStringLiteral("/var/tmp"),
                                    QStringLiteral("/dev/shm")}) {
            const QString canonical = QFileInfo(base).canonicalFilePath();
            if (!canonical.isEmpty() && !bases.contains(canonical))
                bases << canonical;
        }
        return bases;
    }

    bool settleIn(const QString& base, const QString& program, QString& reason)
    {
        auto made = std::make_unique<QTemporaryDir>(QDir(base).filePath(QStringLiteral("orlev-launch-XXXXXX")));
        if (!made->isValid()) {
            reason = made->errorString();
            return false;
        }
        folder_ = std::move(made);
        const QFile::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                            | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        QFile copy(program);
        if (!QFile::setPermissions(folder(), everyone) || !copy.copy(this->program())
            || !QFile::setPermissions(this->program(), everyone)) {
            reason = QStringLiteral("the program could not be copied there: ") + copy.errorString();
        } else if (!QDir(folder()).mkdir(QStringLiteral("home"))
                   || ::chown(QFile::encodeName(home()).constData(), user_, user_) != 0) {
            reason = QStringLiteral("no home folder could be given to the user: ")
                     + QString::fromLocal8Bit(std::strerror(errno));
        }
        if (!reason.isEmpty()) {
            folder_.reset();
            return false;
        }
        QProcess trial;
        trial.setProcessChannelMode(QProcess::MergedChannels);
        trial.setWorkingDirectory(home());
        runAs(trial, user_);
        trial.start(this->program(), {QStringLiteral("--version")});
        trial.waitForFinished();
        reason = whyNotRun(trial, trial.readAll());
        if (reason.isEmpty())
            return true;
        folder_.reset();
        return false;
    }

    uid_t user_;
    std::unique_ptr<QTemporaryDir> folder_;
    QString whyNot_;
};

} // namespace orlev::test
