#include "app/AutosaveRecovery.h"

#include <QDir>
#include <QLockFile>

namespace orlev {

bool isAutosaveFileName(const QString& fileName)
{
    return fileName.startsWith(QLatin1String(kAutosavePrefix))
           && fileName.endsWith(QLatin1String(kAutosaveSuffix));
}

QString autosaveLockPath(const QString& autosavePath)
{
    return autosavePath + QStringLiteral(".lock");
}

bool isAutosaveHeld(const QString& autosavePath)
{
    QLockFile lock(autosaveLockPath(autosavePath));
    // A lock left by a process that no longer runs is stale: tryLock takes it
    // over. Only a live holder makes it fail.
    if (lock.tryLock(0)) {
        lock.unlock();
        return false;
    }
    return lock.error() == QLockFile::LockFailedError;
}

QStringList collectAutosaveFiles(const QString& folder)
{
    QStringList found;
    if (folder.isEmpty())
        return found;
    const QDir directory(folder);
    if (!directory.exists())
        return found;
    const QStringList names =
        directory.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        if (!isAutosaveFileName(name))
            continue;
        const QString path = directory.filePath(name);
        if (isAutosaveHeld(path))
            continue;
        found << path;
    }
    return found;
}

} // namespace orlev
