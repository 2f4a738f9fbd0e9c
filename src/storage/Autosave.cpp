#include "storage/Autosave.h"

#include "core/FailureGuard.h"
#include "core/GuardedHook.h"
#include "document/AnalysisDocument.h"
#include "platform/Platform.h"
#include "platform/PrivateFolders.h"
#include "storage/AutosaveFilesMade.h"
#include "storage/AutosaveTemporaries.h"
#include "storage/BackgroundWriter.h"
#include "storage/LockOwner.h"
#include "storage/PrivateFiles.h"
#include "storage/RegularFile.h"
#include "strings/DynStrings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QThread>

#include <cerrno>
#include <memory>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

namespace orlev::Autosave {

namespace {

// How many "_N" suffixes are tried before giving up on a moment.
constexpr int kMaxSuffix = 1000;

const QString kLockSuffix = QStringLiteral(".lock");

// Long enough for a running program to have written the lock it was making
// at the first look, short enough not to hold up the start.
constexpr unsigned long kSecondLookMs = 300;

// The autosave files in `folder` that have a lock file of their name
// (whether or not the autosave file is there), also where what bears that
// name is no file: a lock nobody can hold, which keeps the work beside it
// from being recovered until it goes.
QStringList lockedAutosavePaths(const QString& folder)
{
    QStringList paths;
    if (folder.isEmpty())
        return paths;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*") + kLockSuffix},
                                             QDir::AllEntries | QDir::System | QDir::Hidden
                                                 | QDir::NoDotAndDotDot)) {
        const QString autosavePath = dir.filePath(name.chopped(kLockSuffix.size()));
        if (isAutosaveName(autosavePath))
            paths << autosavePath;
    }
    return paths;
}

// Gives the file at `path` the moment `writtenAt` as its last write. Opens
// nothing: a name that no longer leads to the file (removed meanwhile, or a
// link put in its place) gets no new file and leads nowhere else.
void showAsWrittenAt(const QString& path, const QDateTime& writtenAt)
{
    const qint64 ms = writtenAt.toMSecsSinceEpoch();
    const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(ms / 1000), long(ms % 1000) * 1000000L}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

// Whether the file name `name` has the autosave prefix and extension, in
// the case given.
bool hasAutosaveForm(const QString& name, Qt::CaseSensitivity sensitivity)
{
    return name.startsWith(kPrefix, sensitivity) && name.endsWith(kExtension, sensitivity)
        && name.size() > kPrefix.size() + kExtension.size() - 1;
}

// A look at the lock of `autosavePath` when it names no owner that can be
// read (an unreadable lock names none either); nothing when it names one,
// or is not there.
std::optional<LockFileLook> ownerlessLock(const QString& autosavePath)
{
    std::optional<LockFileLook> look = lookAtLock(lockPathFor(autosavePath));
    if (look && namesAnOwner(*look))
        return std::nullopt;
    return look;
}

} // namespace

bool isAutosaveName(const QString& fileNameOrPath)
{
    return hasAutosaveForm(QFileInfo(fileNameOrPath).fileName(), Qt::CaseSensitive);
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
    // In any case: a folder that ignores case (FAT or exFAT through FUSE)
    // reaches the file by every spelling of its name, each with an inode of
    // its own.
    for (const QString& name : names) {
        const bool lock = name.endsWith(kLockSuffix, Qt::CaseInsensitive);
        if (hasAutosaveForm(lock ? name.chopped(kLockSuffix.size()) : name, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

LockOwner holderOf(const QString& autosavePath)
{
    std::unique_ptr<QLockFile> lock = lockOf(autosavePath);
    const QLockFile::LockError refused = tryLockNow(*lock);
    if (refused == QLockFile::NoError) {
        lock->unlock();
        return {};
    }
    // A folder that lets no file be made refuses the lock, not its owner:
    // who holds one that is there is read from it all the same.
    if (refused != QLockFile::LockFailedError && !QFileInfo::exists(lock->fileName()))
        return {};
    return ownerOfRefusedLock(*lock);
}

bool isInUse(const QString& autosavePath)
{
    return holderOf(autosavePath).kind != LockOwner::Kind::None;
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
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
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

namespace {

QString nameFor(const QString& folder, const QString& stamp, int n)
{
    const QString suffix = n == 1 ? QString() : QStringLiteral("_%1").arg(n);
    return QDir(folder).filePath(kPrefix + stamp + suffix + kExtension);
}

QString stampOf(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("yyyyMMddHHmmss"));
}

// What the writing thread made for a document's autosave file: filled
// there, read on the UI thread once the making's outcome arrives, or by the
// removal of a file let go before that (discard), which runs after it.
struct Making {
    QString path;
    std::unique_ptr<QLockFile> lock;
    QString reason;
};

GuardedHook beforeMaking;

// The makings whose outcome has not arrived, by the name the document
// asked for. Only the UI thread touches it.
QHash<QString, std::shared_ptr<Making>>& makingsUnderWay()
{
    static QHash<QString, std::shared_ptr<Making>> makings;
    return makings;
}

// Makes `folder` where it is missing; the system's reason when it cannot.
bool makeFolder(const QString& folder, QString* reason)
{
    errno = 0;
    if (makePrivateFolders(folder))
        return true;
    if (reason && errno != 0)
        *reason = qt_error_string(errno);
    return false;
}

} // namespace

QString create(const QString& folder, const QDateTime& moment, const QString& asked,
               std::unique_ptr<QLockFile>& lock, QString* reason)
{
    if (!makeFolder(folder, reason))
        return {};
    const QString stamp = stampOf(moment);
    for (int n = 0; n <= kMaxSuffix; ++n) {
        // The name asked for first, held for the document already; then the
        // others of its moment that no document of the program holds.
        const QString path = n == 0 ? asked : nameFor(folder, stamp, n);
        if (n > 0 && (path == asked || !reserveName(path)))
            continue;
        const auto giveUp = [&] {
            if (n > 0)
                releaseName(path);
        };
        std::unique_ptr<QLockFile> candidate = lockOf(path);
        if (const QLockFile::LockError refused = tryLockNow(*candidate); refused != QLockFile::NoError) {
            giveUp();
            if (refused == QLockFile::LockFailedError)
                continue; // another run holds this name
            // The folder does not let us make files.
            if (reason)
                *reason = reasonNoLockCanBeMade(candidate->fileName());
            return {};
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly)) {
            giveUp();
            if (nameIsTaken(path))
                continue; // a file of that name exists (left behind, not yet recovered)
            if (reason)
                *reason = file.errorString();
            return {};
        }
        // The mask may have left the owner less than reading and writing.
        ::fchmod(file.handle(), kOwnerOnlyMode);
        file.close();
        lock = std::move(candidate);
        noteMade(path, asked);
        return path;
    }
    return {};
}

void setBeforeMakingHookForTesting(std::function<void()> hook)
{
    beforeMaking.set(std::move(hook));
}

bool begin(AnalysisDocument& document, const QString& folder, const QDateTime& moment)
{
    const QString stamp = stampOf(moment);
    QString asked;
    for (int n = 1; n <= kMaxSuffix && asked.isEmpty(); ++n) {
        if (const QString path = nameFor(folder, stamp, n); reserveName(path))
            asked = path;
    }
    if (asked.isEmpty()) {
        tellNotAutosaved(document, folder);
        return false;
    }
    document.autosparfil = asked;
    const auto making = std::make_shared<Making>();
    makingsUnderWay().insert(asked, making);
    BackgroundWriter::instance().make(
        asked,
        [folder, moment, asked, making] {
            // Memory running out here is a failed making like any other,
            // told with its reason.
            runCatching(
                [&] {
                    beforeMaking.call();
                    making->path = create(folder, moment, asked, making->lock, &making->reason);
                },
                [&](const QString& failure) {
                    making->path.clear();
                    making->reason = failure;
                });
            return making->path;
        },
        [of = document.lifetime(), folder, asked, making](const QString& made) {
            makingsUnderWay().remove(asked);
            const std::shared_ptr<AnalysisDocument> doc = of.lock();
            // Gone (what was made stays, as the file of a document that
            // ended does), or let go meanwhile (its removal has it).
            if (!doc || doc->autosparfil != asked)
                return;
            if (made.isEmpty()) {
                doc->autosparfil.clear();
                BackgroundWriter::instance().cancel(asked);
                releaseName(asked);
                tellNotAutosaved(*doc, making->reason.isEmpty() ? folder
                                                                : folder + QLatin1Char('\n') + making->reason);
                return;
            }
            doc->autosparfil = made;
            doc->autosaveLock = std::move(making->lock);
        });
    return true;
}

void write(AnalysisDocument& document, const std::vector<QByteArray>& text, const QDateTime& writtenAt)
{
    const QString path = document.autosparfil;
    BackgroundWriter::instance().write(
        path, text,
        [of = document.lifetime(), path](bool written, const QString& reason) {
            const std::shared_ptr<AnalysisDocument> doc = of.lock();
            // The document has gone, or its file was discarded meanwhile.
            BackgroundWriter& writer = BackgroundWriter::instance();
            if (!doc || doc->autosparfil.isEmpty() || writer.fileOf(doc->autosparfil) != writer.fileOf(path))
                return;
            if (written) {
                doc->autosaveFailureTold = false;
                dropKeptFile(*doc);
                return;
            }
            tellNotAutosaved(*doc, writer.fileOf(path) + QLatin1Char('\n') + reason);
        },
        [writtenAt](const QString& file, bool written) {
            noteReplaced(file);
            if (written && writtenAt.isValid())
                showAsWrittenAt(file, writtenAt);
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

void tellNotAutosaved(AnalysisDocument& document, const QString& details)
{
    const bool toldBefore = document.autosaveFailureTold;
    tellFailureOnce(document, details);
    // Recovered work that no autosave file of its own holds yet: the start
    // that recovered it did not wait for this write.
    if (!toldBefore && !document.keptAutosaveFile.isEmpty())
        tellRecoveredWorkKept(document);
}

void tellRecoveredWorkKept(AnalysisDocument& document)
{
    Platform::instance().showMessage(document.messageParent,
                                     DynStrings::strRecoveredNotAutosaved() + QLatin1Char(' ')
                                         + QDir::toNativeSeparators(document.keptAutosaveFile));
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
    bool removed = false;
    const auto remove = [&] { removed = !QFile::exists(autosavePath) || QFile::remove(autosavePath); };
    std::unique_ptr<QLockFile> lock = lockOf(autosavePath);
    const QLockFile::LockError refused = tryLockNow(*lock);
    if (refused == QLockFile::NoError) {
        remove();
        lock->unlock(); // removes the lock file
        return removed;
    }
    // A lock of a run that ended which QLockFile cannot take over goes
    // under the system's lock on it, which keeps it from being taken.
    if (refused == QLockFile::LockFailedError && !lockOwnerRuns(*lock))
        removeUnheldLock(lock->fileName(), remove);
    return removed;
}

void removeLocksWithoutTheirFile(const QString& folder)
{
    for (const QString& autosavePath : lockedAutosavePaths(folder)) {
        if (!nameIsTaken(autosavePath))
            removeLeftBehind(autosavePath);
    }
}

void pauseBeforeSecondLook()
{
    QThread::msleep(kSecondLookMs);
}

QList<OwnerlessLock> takeOverOwnerlessLocks(const QString& folder, const std::function<void()>& pause)
{
    QList<std::pair<QString, LockFileLook>> firstLook;
    for (const QString& autosavePath : lockedAutosavePaths(folder)) {
        if (std::optional<LockFileLook> look = ownerlessLock(autosavePath))
            firstLook.append({autosavePath, *look});
    }
    QList<OwnerlessLock> kept;
    if (firstLook.isEmpty())
        return kept;
    pause();
    for (const auto& [autosavePath, look] : firstLook) {
        // Named meanwhile, changed, or gone: it is being written or was taken.
        if (ownerlessLock(autosavePath) != look)
            continue;
        QString reason;
        const LockRemoval removal = removeUnheldLock(
            lockPathFor(autosavePath), [&] { settleTemporariesOf(autosavePath); }, &reason);
        // An empty autosave file holds no work to tell of.
        if (removal == LockRemoval::Refused && QFileInfo(autosavePath).size() > 0)
            kept.append({autosavePath, reason});
    }
    return kept;
}

void dropKeptFile(AnalysisDocument& document)
{
    const QString kept = std::exchange(document.keptAutosaveFile, QString());
    if (kept.isEmpty())
        return;
    const auto removed = std::make_shared<bool>(false);
    BackgroundWriter::instance().runFileJob([kept, removed] { *removed = removeLeftBehind(kept); },
                                            [kept, removed, of = document.lifetime()] {
                                                const std::shared_ptr<AnalysisDocument> doc = of.lock();
                                                if (!*removed && doc && doc->keptAutosaveFile.isEmpty())
                                                    doc->keptAutosaveFile = kept;
                                            });
}

void discard(AnalysisDocument& document)
{
    const QString path = std::exchange(document.autosparfil, QString());
    const std::shared_ptr<QLockFile> lock(std::move(document.autosaveLock));
    // Made, or being made, with no word of it to the document yet: the
    // making has what it made.
    const std::shared_ptr<Making> making = makingsUnderWay().take(path);
    if (!path.isEmpty() || lock) {
        BackgroundWriter& writer = BackgroundWriter::instance();
        if (!path.isEmpty())
            writer.cancel(path);
        // Runs once the write under way has ended, after the making.
        writer.runFileJob([path, lock, making] {
            const QString file = making ? making->path : path;
            if (!file.isEmpty()) {
                QFile::remove(file);
                forgetMade(file);
            }
            releaseName(path);
            if (lock)
                lock->unlock();
            if (making && making->lock)
                making->lock->unlock();
        });
    }
    dropKeptFile(document);
}

} // namespace orlev::Autosave
