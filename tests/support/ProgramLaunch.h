#pragma once

#include "AnotherUsersPlace.h"
#include "ProgramPatience.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <optional>
#include <utility>

#include <unistd.h>

namespace orlev::test {

// How long a test waits for what comes at once (a connection, an answer,
// files handed over): only a fault lets the time run out, however busy the
// machine is, and the test then fails with its reason. Less than a launch
// waits for the running copy's answer (kProgramPatience), so a test that
// sees a launch end within it knows the launch did not wait that out.
constexpr int kPatienceMilliseconds = 20000;
static_assert(std::chrono::milliseconds(kPatienceMilliseconds) < kProgramPatience);

// A launch of the program itself, as the desktop or a terminal starts it
// (with the patience of a test program: ProgramPatience.h),
// with `arguments` (mostly the files it asks for), with `changed` variables
// of this process's environment set (an empty value removes one), in
// `folder` (this process's current folder when empty). Where `place` is
// given, it runs as that place's user, from its copy of the program, with
// the place's home (only the superuser may give another user); otherwise
// as this process's user. It runs while this thread's event loop turns, so
// an instance in this process answers it. A launch that found no instance
// to take its files runs on as a copy of its own: it is ended when the
// time is up, and the Documents folder and settings it used are those of a
// home folder of its own, never the user's.
struct ProgramLaunch {
    // It could not be started at all: why, as whom and from where, in
    // words; empty when it started.
    QString notStarted;
    // It ended by itself, as a launch ends once the running instance took
    // its files.
    bool handedOver = false;
    // It ended by itself, and the exit code it ended with.
    bool ended = false;
    int exitCode = -1;
    // What it wrote, for the message of a failed check.
    QByteArray output;

    // How it ended and what it wrote, in words for a failing check.
    QString told() const
    {
        const QString how = !notStarted.isEmpty() ? notStarted
                            : handedOver          ? QStringLiteral("handed its files over")
                            : ended               ? QStringLiteral("ended with exit code %1").arg(exitCode)
                                                  : QStringLiteral("still ran when the time was up (a copy of its own)");
        return output.isEmpty() ? how : how + QStringLiteral(", writing: ") + QString::fromLocal8Bit(output);
    }
};

inline ProgramLaunch launchProgram(const QStringList& arguments,
                                   const QList<std::pair<QString, QString>>& changed = {},
                                   const QString& folder = QString(), const AnotherUsersPlace* place = nullptr)
{
    // Longer than the launch waits for an answer, however late it comes;
    // one still running then runs on its own.
    constexpr int kLaunchMilliseconds = int(std::chrono::milliseconds(kProgramPatience).count()) + 10000;
    std::optional<QTemporaryDir> ownHome;
    const QDir own(place ? place->home() : ownHome.emplace().path());
    const QString program = place ? place->program() : QStringLiteral(ORLEV_PATIENT_LAUNCH_PATH);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), own.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), own.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), own.filePath(QStringLiteral(".local/share")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), own.filePath(QStringLiteral(".cache")));
    // Qt makes a stand-in runtime folder in the temporary folder for a
    // launch that names none; one of another user's stays in its home.
    if (place)
        environment.insert(QStringLiteral("TMPDIR"), own.path());
    for (const auto& [name, value] : changed) {
        if (value.isEmpty())
            environment.remove(name);
        else
            environment.insert(name, value);
    }
    QProcess launched;
    launched.setProcessEnvironment(environment);
    launched.setProcessChannelMode(QProcess::MergedChannels);
    // Another user's launch starts where that user may be.
    launched.setWorkingDirectory(folder.isEmpty() && place ? own.path() : folder);
    if (place)
        runAs(launched, place->user());
    launched.start(program, arguments);
    ProgramLaunch launch;
    const bool ended =
        QTest::qWaitFor([&launched] { return launched.state() == QProcess::NotRunning; }, kLaunchMilliseconds);
    if (!ended) {
        launched.kill();
        launched.waitForFinished();
    }
    launch.output = launched.readAll();
    if (const QString why = whyNotRun(launched, launch.output); !why.isEmpty()) {
        launch.notStarted = QStringLiteral("could not be started as %1 from %2: %3")
                                .arg(userInWords(place ? place->user() : ::geteuid()), program, why);
        return launch;
    }
    launch.ended = ended && launched.exitStatus() == QProcess::NormalExit;
    launch.exitCode = launch.ended ? launched.exitCode() : -1;
    launch.handedOver = launch.ended && launch.exitCode == 0;
    return launch;
}

// Whether the files of a launch that ended reached the running copy, whose
// `received` watches what it was handed, within kPatienceMilliseconds: the
// launch ends once the running copy has answered, which hands them on just
// after.
[[nodiscard]] inline bool filesArrive(QSignalSpy& received)
{
    return received.count() > 0 || received.wait(kPatienceMilliseconds);
}

} // namespace orlev::test
