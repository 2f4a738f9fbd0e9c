#include "app/AutosaveRecovery.h"

#include "storage/Autosave.h"
#include "strings/DynStrings.h"

#include <QDir>
#include <QFile>

#include <algorithm>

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

void carryOverWrittenTime(const QDateTime& lastWritten, const QString& to)
{
    QFile file(to);
    if (lastWritten.isValid() && file.open(QIODevice::ReadWrite))
        file.setFileTime(lastWritten, QFileDevice::FileModificationTime);
}

QString recoverySummary(const QList<QDateTime>& lastWritten)
{
    QString when;
    if (!lastWritten.isEmpty()) {
        const auto [oldest, newest] = std::minmax_element(lastWritten.cbegin(), lastWritten.cend());
        const QString format = QStringLiteral("yyyy-MM-dd HH:mm");
        when = oldest->toString(format);
        const QString last = newest->toString(format);
        if (last != when)
            when += QStringLiteral(" – ") + last;
    }
    return DynStrings::strRecovered1() + QString::number(lastWritten.size()) + QLatin1Char('\n')
           + DynStrings::strRecovered2() + when;
}

} // namespace orlev
