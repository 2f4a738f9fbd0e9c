#include "storage/Autosave.h"

#include "document/AnalysisDocument.h"
#include "platform/Platform.h"
#include "storage/BackgroundWriter.h"
#include "strings/DynStrings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>

namespace orlev::Autosave {

namespace {

// How many "_N" suffixes are tried before giving up on a moment.
constexpr int kMaxSuffix = 1000;

// A lock that never goes stale by age: a document may stay open for days.
std::unique_ptr<QLockFile> makeLock(const QString& autosavePath)
{
    auto lock = std::make_unique<QLockFile>(lockPathFor(autosavePath));
    lock->setStaleLockTime(0);
    return lock;
}

// The temporary file the safe writer (QSaveFile) makes beside an autosave
// file that create() named while it replaces its content: the name, a dot
// and six characters, letters in this Qt and letters or digits in others.
bool isTemporaryOfAutosave(const QString& fileName)
{
    static const QRegularExpression pattern(
        QLatin1Char('^') + QRegularExpression::escape(kPrefix)
        + QStringLiteral("[0-9]{14}(?:_[0-9]+)?") + QRegularExpression::escape(kExtension)
        + QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    return pattern.match(fileName).hasMatch();
}

// The characters the safe writer adds to a name for its temporary file.
constexpr qsizetype kTemporarySuffix = 7;

// Deletes `path` (an autosave file or its temporary) while holding the lock
// of `autosavePath`, so no instance starts writing either meanwhile; false
// (nothing deleted) while a running process holds the lock.
bool removeUnderLock(const QString& autosavePath, const QString& path)
{
    std::unique_ptr<QLockFile> lock = makeLock(autosavePath);
    if (!lock->tryLock(0))
        return false;
    const bool removed = !QFile::exists(path) || QFile::remove(path);
    lock->unlock(); // removes the lock file
    return removed;
}

} // namespace

bool isAutosaveName(const QString& fileNameOrPath)
{
    const QString name = QFileInfo(fileNameOrPath).fileName();
    return name.startsWith(kPrefix) && name.endsWith(kExtension)
        && name.size() > kPrefix.size() + kExtension.size() - 1;
}

QString lockPathFor(const QString& autosavePath)
{
    return autosavePath + QStringLiteral(".lock");
}

bool isInUse(const QString& autosavePath)
{
    std::unique_ptr<QLockFile> lock = makeLock(autosavePath);
    if (lock->tryLock(0)) {
        lock->unlock();
        return false;
    }
    return lock->error() == QLockFile::LockFailedError;
}

QString create(const QString& folder, const QDateTime& moment,
               std::unique_ptr<QLockFile>& lock)
{
    const QString stamp = moment.toString(QStringLiteral("yyyyMMddHHmmss"));
    const QDir dir(folder);
    for (int n = 1; n <= kMaxSuffix; ++n) {
        const QString suffix = n == 1 ? QString() : QStringLiteral("_%1").arg(n);
        const QString path = dir.filePath(kPrefix + stamp + suffix + kExtension);
        std::unique_ptr<QLockFile> candidate = makeLock(path);
        if (!candidate->tryLock(0)) {
            if (candidate->error() == QLockFile::LockFailedError)
                continue; // another document holds this name
            return {};    // the folder does not let us make files
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue; // a file of that name exists (left behind, not yet recovered)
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

bool removeLeftBehind(const QString& autosavePath)
{
    return removeUnderLock(autosavePath, autosavePath);
}

void removeLeftBehindTemporaries(const QString& folder)
{
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::NoSymLinks)) {
        if (isTemporaryOfAutosave(name)) {
            const QString path = dir.filePath(name);
            removeUnderLock(path.chopped(kTemporarySuffix), path);
        }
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
