#include "storage/Autosave.h"

#include "document/AnalysisDocument.h"
#include "platform/Platform.h"
#include "storage/BackgroundWriter.h"
#include "storage/LockOwner.h"
#include "storage/RegularFile.h"
#include "strings/DynStrings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace orlev::Autosave {

namespace {

// How many "_N" suffixes are tried before giving up on a moment.
constexpr int kMaxSuffix = 1000;

const QString kLockSuffix = QStringLiteral(".lock");

} // namespace

bool isAutosaveName(const QString& fileNameOrPath)
{
    const QString name = QFileInfo(fileNameOrPath).fileName();
    return name.startsWith(kPrefix) && name.endsWith(kExtension)
        && name.size() > kPrefix.size() + kExtension.size() - 1;
}

QString lockPathFor(const QString& autosavePath)
{
    return autosavePath + kLockSuffix;
}

bool isAutosaveFile(const QString& path)
{
    const QFileInfo info(path);
    QStringList names{info.fileName()};
    // A link that leads nowhere yet would still be written through.
    if (info.isSymLink())
        names << QFileInfo(info.symLinkTarget()).fileName();
    if (const QString canonical = info.canonicalFilePath(); !canonical.isEmpty())
        names << QFileInfo(canonical).fileName();
    for (const QString& name : names) {
        const bool lock = name.endsWith(kLockSuffix);
        if (isAutosaveName(lock ? name.chopped(kLockSuffix.size()) : name))
            return true;
    }
    return false;
}

bool isInUse(const QString& autosavePath)
{
    std::unique_ptr<QLockFile> lock = lockOf(autosavePath);
    if (lock->tryLock(0)) {
        lock->unlock();
        return false;
    }
    return lock->error() == QLockFile::LockFailedError && lockOwnerRuns(*lock);
}

namespace {

// Why the lock file at `lockPath` could not be made, in the system's words:
// QLockFile gives only a kind of error. A file of the lock's name and kind
// is made, written and removed again; should the run end meanwhile, what is
// left is a lock of an ended process without its autosave file, which the
// next start removes.
QString reasonNoLockCanBeMade(const QString& lockPath)
{
    QFile probe(lockPath);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return probe.errorString();
    const QByteArray owner = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    QString reason;
    if (probe.write(owner) != owner.size() || !probe.flush())
        reason = probe.errorString();
    probe.close();
    probe.remove();
    return reason;
}

} // namespace

QString create(const QString& folder, const QDateTime& moment,
               std::unique_ptr<QLockFile>& lock, QString* reason)
{
    const QString stamp = moment.toString(QStringLiteral("yyyyMMddHHmmss"));
    const QDir dir(folder);
    for (int n = 1; n <= kMaxSuffix; ++n) {
        const QString suffix = n == 1 ? QString() : QStringLiteral("_%1").arg(n);
        const QString path = dir.filePath(kPrefix + stamp + suffix + kExtension);
        std::unique_ptr<QLockFile> candidate = lockOf(path);
        if (!candidate->tryLock(0)) {
            if (candidate->error() == QLockFile::LockFailedError)
                continue; // another document holds this name
            // The folder does not let us make files.
            if (reason)
                *reason = reasonNoLockCanBeMade(candidate->fileName());
            return {};
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (nameIsTaken(path))
                continue; // a file of that name exists (left behind, not yet recovered)
            if (reason)
                *reason = file.errorString();
            return {};
        }
        file.close();
        lock = std::move(candidate);
        return path;
    }
    return {};
}

void write(AnalysisDocument& document, const std::vector<QByteArray>& text)
{
    const QString path = document.autosparfil;
    BackgroundWriter::instance().write(
        path, text, [of = document.lifetime(), path](bool written, const QString& reason) {
            const std::shared_ptr<AnalysisDocument> doc = of.lock();
            // The document has gone, or its file was discarded meanwhile.
            if (!doc || doc->autosparfil != path)
                return;
            if (written) {
                doc->autosaveFailureTold = false;
                return;
            }
            tellFailureOnce(*doc, path + QLatin1Char('\n') + reason);
        });
}

void tellFailureOnce(AnalysisDocument& document, const QString& details)
{
    if (document.autosaveFailureTold)
        return;
    document.autosaveFailureTold = true;
    Platform::instance().showMessage(document.messageParent,
                                     DynStrings::strErrorAutosave() + QLatin1Char('\n') + details);
}

void finishWrites(AnalysisDocument& document)
{
    if (!document.autosparfil.isEmpty())
        BackgroundWriter::instance().finish(document.autosparfil);
}

std::unique_ptr<QLockFile> lockOf(const QString& autosavePath)
{
    auto lock = std::make_unique<QLockFile>(lockPathFor(autosavePath));
    lock->setStaleLockTime(0);
    return lock;
}

bool removeLeftBehind(const QString& autosavePath)
{
    // Under the file's lock, so no instance starts writing it meanwhile.
    std::unique_ptr<QLockFile> lock = lockOf(autosavePath);
    if (!lock->tryLock(0))
        return false;
    const bool removed = !QFile::exists(autosavePath) || QFile::remove(autosavePath);
    lock->unlock(); // removes the lock file
    return removed;
}

void removeLocksWithoutTheirFile(const QString& folder)
{
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*") + kLockSuffix},
                                             QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        const QString autosavePath = dir.filePath(name.chopped(kLockSuffix.size()));
        if (!isAutosaveName(autosavePath) || nameIsTaken(autosavePath))
            continue;
        // Taking it over removes a lock whose owner has ended; letting it go
        // removes the one taken.
        std::unique_ptr<QLockFile> lock = lockOf(autosavePath);
        if (lock->tryLock(0))
            lock->unlock();
    }
}

void discard(AnalysisDocument& document)
{
    if (!document.autosparfil.isEmpty()) {
        BackgroundWriter::instance().cancel(document.autosparfil);
        QFile::remove(document.autosparfil);
    }
    document.autosparfil.clear();
    document.autosaveLock.reset();
}

} // namespace orlev::Autosave
