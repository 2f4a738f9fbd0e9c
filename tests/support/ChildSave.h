#pragma once

// A Save through a window's Save command in a child process of the test
// (the test program started again with kChildSaveOption), which meets a
// system of another kind (SystemCallTrap): one that makes no files without
// a name, refuses chosen calls, or ends the process by a kill at a chosen
// call. The child opens the document in a window of the application,
// changes it (its autosave write follows), and saves it; the test then
// looks at what the child left on disk and what its window told the user.

#include "app/App.h"
#include "document/AnalysisDocument.h"
#include "storage/BackgroundWriter.h"
#include "window/HandelseFonster.h"

#include "CommandWindow.h"
#include "SampleAnalysis.h"
#include "ScriptedPlatform.h"
#include "SystemCallTrap.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <cstdio>
#include <optional>
#include <sys/syscall.h>
#include <unistd.h>

namespace orlev::test {

inline const char* const kChildSaveOption = "--child-save";

struct ChildSave {
    // The first event's title in the child's save.
    static QString savedTitle() { return QStringLiteral("Written by the child"); }

    QString file;      // the document opened, changed and saved
    QString documents; // the child's Documents folder, for its autosave files
    // Where the save is killed: "fsync", the temporary written whole and
    // being flushed to disk, not yet named where it need not be; "rename",
    // the temporary whole and named, about to take the file's place. Empty:
    // the save is not cut off.
    QString killedAt;
    bool unnamedFilesRefused = false;
    QList<SystemCallTrap::Refusal> refused;
    // The system is of the other kind from the application's start, for its
    // autosave writes too; else only from the save on.
    bool fromTheStart = false;
};

struct ChildSaveOutcome {
    // Failed: the child could not open the document, or did not end in time.
    enum class Ending { Ended, Killed, NoTrap, Failed };
    Ending ending = Ending::Failed;
    QStringList messages; // what the child's window showed
    bool autosaved = false; // the autosave file held the change before the save
    bool saved = false;     // the document was no longer marked changed after it
};

namespace childsave {

// The child's exit code where no system call can be trapped.
constexpr int kNoTrap = 77;

// The system calls that rename a file, each of them.
inline QList<long> renameCalls()
{
    return {
#ifdef __NR_rename
        __NR_rename,
#endif
        __NR_renameat, __NR_renameat2};
}

inline QList<long> systemCallsOf(const QString& killedAt)
{
    if (killedAt == QLatin1String("fsync"))
        return {__NR_fsync, __NR_fdatasync};
    if (killedAt == QLatin1String("rename"))
        return renameCalls();
    return {};
}

inline QString refusalsText(const QList<SystemCallTrap::Refusal>& refused)
{
    QStringList parts;
    for (const SystemCallTrap::Refusal& refusal : refused)
        parts << QStringLiteral("%1:%2").arg(refusal.call).arg(refusal.error);
    return parts.join(QLatin1Char(','));
}

inline QList<SystemCallTrap::Refusal> refusalsOf(const QString& text)
{
    QList<SystemCallTrap::Refusal> refused;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        refused.append({part.section(QLatin1Char(':'), 0, 0).toLong(), part.section(QLatin1Char(':'), 1).toInt()});
    return refused;
}

// The child's part: ends by the kill where one is asked for, else prints
// what happened and ends at once, leaving its files as they are.
inline int runChild(const ChildSave& save)
{
    ScriptedPlatform platform;
    platform.installAsCurrent();
    platform.setDocumentsFolder(save.documents);
    std::optional<SystemCallTrap> trap;
    const auto takeTrap = [&trap, &save] {
        trap.emplace(systemCallsOf(save.killedAt), save.unnamedFilesRefused, save.refused);
        return trap->active();
    };
    if (save.fromTheStart && !takeTrap())
        return kNoTrap;
    App app;
    HandelseFonster* window = app.Event_OpenDocument(save.file);
    if (!window)
        return 2;
    retitleFirstEvent(*window, ChildSave::savedTitle());
    AnalysisDocument& doc = window->document();
    const bool autosaved = autosavedBytes(doc) == doc.undoState(doc.undoPoint()).toUtf8();
    // Every autosave write is done: a cut falls in the save.
    BackgroundWriter::instance().finishAll();
    if (!save.fromTheStart && !takeTrap())
        return kNoTrap;
    triggerCommand(*window, "FileSave");
    const QJsonObject outcome{{QStringLiteral("messages"), QJsonArray::fromStringList(platform.messages)},
                              {QStringLiteral("autosaved"), autosaved},
                              {QStringLiteral("saved"), !doc.isChanged()}};
    const QByteArray printed = QJsonDocument(outcome).toJson(QJsonDocument::Compact);
    std::fwrite(printed.constData(), 1, size_t(printed.size()), stdout);
    std::fflush(stdout);
    ::_exit(0);
}

} // namespace childsave

// Runs `save` in a child process and waits for its end.
inline ChildSaveOutcome runChildSave(const ChildSave& save)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kChildSaveOption), save.file, save.documents, save.killedAt,
                 save.unnamedFilesRefused ? QStringLiteral("1") : QStringLiteral("0"),
                 childsave::refusalsText(save.refused), save.fromTheStart ? QStringLiteral("1") : QStringLiteral("0")});
    ChildSaveOutcome outcome;
    // Far more than a save takes on a busy machine: a child that hangs
    // fails the test rather than holding it until ctest's limit.
    constexpr int kChildLimitMs = 120000;
    if (!child.waitForFinished(kChildLimitMs)) {
        child.kill();
        child.waitForFinished();
        return outcome;
    }
    if (child.exitStatus() == QProcess::CrashExit) {
        outcome.ending = ChildSaveOutcome::Ending::Killed;
        return outcome;
    }
    if (child.exitCode() == childsave::kNoTrap) {
        outcome.ending = ChildSaveOutcome::Ending::NoTrap;
        return outcome;
    }
    const QJsonObject printed = QJsonDocument::fromJson(child.readAllStandardOutput()).object();
    if (child.exitCode() != 0 || printed.isEmpty())
        return outcome;
    outcome.ending = ChildSaveOutcome::Ending::Ended;
    for (const QJsonValue& message : printed.value(QStringLiteral("messages")).toArray())
        outcome.messages << message.toString();
    outcome.autosaved = printed.value(QStringLiteral("autosaved")).toBool();
    outcome.saved = printed.value(QStringLiteral("saved")).toBool();
    return outcome;
}

// In the test program's main(), once its QApplication is made: the
// child's run when the program was started as one, else nothing (false).
inline bool runAsChildSave(int argc, char* argv[], int& exitCode)
{
    if (argc != 8 || qstrcmp(argv[1], kChildSaveOption) != 0)
        return false;
    ChildSave save;
    save.file = QString::fromLocal8Bit(argv[2]);
    save.documents = QString::fromLocal8Bit(argv[3]);
    save.killedAt = QString::fromLatin1(argv[4]);
    save.unnamedFilesRefused = qstrcmp(argv[5], "1") == 0;
    save.refused = childsave::refusalsOf(QString::fromLatin1(argv[6]));
    save.fromTheStart = qstrcmp(argv[7], "1") == 0;
    exitCode = childsave::runChild(save);
    return true;
}

} // namespace orlev::test
