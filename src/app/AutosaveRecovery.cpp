#include "app/AutosaveRecovery.h"

#include "storage/Autosave.h"

#include <QDir>

namespace orlev {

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
        if (!Autosave::isAutosaveName(name))
            continue;
        const QString path = directory.filePath(name);
        // A window of a running instance still holds this one.
        if (Autosave::isInUse(path))
            continue;
        found << path;
    }
    return found;
}

} // namespace orlev
