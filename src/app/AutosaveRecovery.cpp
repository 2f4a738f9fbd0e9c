/*
 * Finds the autosave files in a folder together with who holds each lock, narrows them to those no
 * process holds, and builds the two texts a start shows: how many documents came back and from
 * when, and which files stayed where they are and why. The folder scan feeds both
 * collectAutosaveFiles and the not-opened text.
 */
#include "app/AutosaveRecovery.h"

#include "storage/Autosave.h"
#include "strings/DynStrings.h"

#include <QDir>
#include <QMap>

#include <algorithm>

namespace orlev {

QList<LeftAutosaveFile> autosaveFilesIn(const QString& folder)
{
    QList<LeftAutosaveFile> found;
    if (folder.isEmpty())
        return found;
    const QDir directory(folder);
    if (!directory.exists())
        return found;
    // Hidden and system entries are listed too, so an autosave file with such attributes is still
    // found, and QDir::Name makes the result follow the names.
    const QStringList names =
        directory.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        if (!Autosave::isAutosaveName(name))
            continue;
        const QString path = directory.filePath(name);
        // Each file's lock holder is asked for once here; callers decide by its kind.
        found.append({path, Autosave::holderOf(path)});
    }
    return found;
}

QStringList collectAutosaveFiles(const QString& folder)
{
    QStringList found;
    for (const LeftAutosaveFile& file : autosaveFilesIn(folder)) {
        // A window of a running instance still holds the others.
        if (file.holder.kind == LockOwner::Kind::None)
            found << file.path;
    }
    return found;
}

QString recoverySummary(const QList<QDateTime>& lastWritten)
{
    QString when;
    if (!lastWritten.isEmpty()) {
        // With one entry both iterators point at it; two moments within the same minute, such as
        // 09:05:10 and 09:05:50, format alike and show as one.
        const auto [oldest, newest] = std::minmax_element(lastWritten.cbegin(), lastWritten.cend());
        const QString format = QStringLiteral("yyyy-MM-dd HH:mm");
        when = oldest->toString(format);
        const QString last = newest->toString(format);
        if (last != when)
            when += QStringLiteral(" – ") + last;
    }
    // An empty list gives a count of 0 and no time after the second string.
    return DynStrings::strRecovered1() + QString::number(lastWritten.size()) + QLatin1Char('\n')
           + DynStrings::strRecovered2() + when;
}

QString notOpenedText(const QList<LeftAutosaveFile>& left,
                      const QList<Autosave::OwnerlessLock>& ownerless)
{
    // Keyed by path, so the lines come out in path order, and a path in both lists keeps only the
    // later-inserted ownerless reason.
    QMap<QString, QString> why; // by path
    for (const LeftAutosaveFile& file : left) {
        if (file.holder.kind == LockOwner::Kind::OtherComputer)
            why.insert(file.path, DynStrings::strRecoveryHeldElsewhere() + file.holder.host);
    }
    for (const Autosave::OwnerlessLock& lock : ownerless)
        why.insert(lock.autosavePath, DynStrings::strRecoveryLockNoOwner() + lock.reason);
    if (why.isEmpty())
        return {};
    QString text = DynStrings::strRecoveryNotOpened();
    for (auto it = why.cbegin(); it != why.cend(); ++it)
        text += QLatin1Char('\n') + QDir::toNativeSeparators(it.key()) + QLatin1Char('\n') + it.value();
    return text;
}

} // namespace orlev
