#include "storage/AutosaveTemporaries.h"

#include "storage/Autosave.h"
#include "storage/DocumentXml.h"
#include "storage/LockOwner.h"
#include "storage/PrivateFiles.h"
#include "storage/RegularFile.h"
#include "storage/SaveFileCommit.h"
#include "storage/XmlSink.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <optional>

// Which files beside an autosave file are temporaries of it that a run of
// the program left is decided from what only the program does. A file is
// taken for one, and touched, only when all of this holds:
//
// - Its name is the form replaceContent gives its temporaries: the autosave
//   file's name, the marker ".ORLEV-writing-" and sixteen hexadecimal
//   digits. Nothing else names a file so: not Qt, not another writer of the
//   program, and not a user, who may well keep a "<autosave name>.backup"
//   or ".broken" copy beside it. A file of any other name is someone
//   else's, whoever wrote it, and is never touched or read as recovered
//   work.
// - It is a regular file, not a link.
// - The autosave file's lock is there, left by a process that no longer
//   runs. A window holds that lock from the autosave file's making until it
//   removes the file again (a save, a close), and a run that ends normally
//   closes its windows: a lock left behind means a run ended while one of
//   its windows held the file. It crashed or was killed, the one way a
//   temporary of it can be left. A lock a running process holds keeps
//   everything as it is: its temporary may be being written. A lock that
//   cannot be taken over (a full or read-only folder refuses QLockFile's
//   helper file) is not held by anyone: its files are settled as far as the
//   folder lets them be. A lock that names no owner at two looks a moment
//   apart is not being written either: its files are settled when a start
//   takes it over (Autosave::takeOverOwnerlessLocks).
// - The autosave file is there. replaceContent writes only while a window
//   holds the file, which is there from its window's first change until
//   its lock goes; it writes the temporary whole and flushes it before the
//   rename, so a kill leaves either a whole one, not yet renamed, or one
//   cut off.
//
// Such a file is then:
// - a whole document, not older than the autosave file and not the same
//   bytes: the run ended between the flush and the rename. It holds the
//   last steps autosaved (for a new document, its only ones), so the rename
//   is finished here; recovery reads it as the autosave file, which goes
//   only after a clean read, and is kept and told about otherwise;
// - the same bytes as the autosave file: the same state was written again.
//   It holds nothing the autosave file does not: it is removed;
// - cut off, and beginning as every text the program writes begins (its XML
//   declaration, or part of it): a write cut short. Nothing in it can be
//   recovered: it is removed;
// - anything else (an older document, a damaged one, a text the program
//   does not write): it is left alone, as is every file that misses one of
//   the marks above.

namespace orlev::Autosave {

namespace {

const QString kTemporaryMarker = QStringLiteral(".ORLEV-writing-");

// The autosave file's name when `fileName` is the name of one of its
// temporaries (replaceContent's), else an empty text.
QString autosaveNameOfTemporary(const QString& fileName)
{
    static const QRegularExpression unique(QStringLiteral("^[0-9a-f]{%1}$").arg(kTemporaryUniqueDigits));
    const qsizetype marker = fileName.lastIndexOf(kTemporaryMarker);
    if (marker < 0 || !unique.match(fileName.mid(marker + kTemporaryMarker.size())).hasMatch())
        return {};
    const QString autosave = fileName.left(marker);
    return isAutosaveName(autosave) ? autosave : QString();
}

std::optional<QByteArray> contentOf(const QString& path)
{
    QFile file(path);
    QString notRead;
    QByteArray bytes;
    if (!readWholeFile(file, Links::NotFollowed, bytes, notRead))
        return std::nullopt;
    return bytes;
}

// True when `bytes` begin as every document text the program writes (its
// XML declaration), or are a beginning of that, cut off sooner.
bool beginsAsWrittenText(const QByteArray& bytes)
{
    const QByteArray declaration(kXmlDeclaration);
    const qsizetype shared = std::min(bytes.size(), declaration.size());
    return bytes.left(shared) == declaration.left(shared);
}

// Settles the temporaries found beside the autosave file at `autosavePath`
// by the rule above, for a caller that holds its lock, or the lock a run
// that ended left for it.
void settleHeld(const QString& autosavePath, const QStringList& temporaries)
{
    const QFileInfo autosave(autosavePath);
    const std::optional<QByteArray> autosaved =
        autosave.isFile() && !autosave.isSymLink() ? contentOf(autosavePath) : std::nullopt;
    if (!autosaved)
        return;
    QString newest;
    QDateTime newestAt = autosave.lastModified();
    for (const QString& temporary : temporaries) {
        const std::optional<QByteArray> bytes = contentOf(temporary);
        if (!bytes)
            continue;
        if (*bytes == *autosaved) {
            QFile::remove(temporary);
            continue;
        }
        switch (readingOf(documentFileText(*bytes))) {
        case TextReading::Whole:
            // Not older: a time as fine as this one reads can be the same
            // for the temporary and the file renamed before it.
            if (const QDateTime at = QFileInfo(temporary).lastModified(); at >= newestAt) {
                newest = temporary;
                newestAt = at;
            }
            break;
        case TextReading::CutOff:
            if (beginsAsWrittenText(*bytes))
                QFile::remove(temporary);
            break;
        case TextReading::Other:
            break;
        }
    }
    // Replaces the autosave file in one step, as replaceContent does.
    if (!newest.isEmpty())
        std::rename(QFile::encodeName(newest).constData(), QFile::encodeName(autosavePath).constData());
}

// Settles the temporaries found beside the autosave file at `autosavePath`
// by the rule above, holding that file's lock meanwhile where it can be
// taken.
void settleBeside(const QString& autosavePath, const QStringList& temporaries)
{
    if (!QFileInfo::exists(lockPathFor(autosavePath)))
        return; // no run ended while it held the autosave file
    std::unique_ptr<QLockFile> lock = lockOf(autosavePath);
    if (const QLockFile::LockError refused = tryLockNow(*lock);
        refused != QLockFile::NoError && (refused != QLockFile::LockFailedError || lockOwnerRuns(*lock)))
        return; // a running process holds it
    const auto release = qScopeGuard([&lock] { lock->unlock(); });
    settleHeld(autosavePath, temporaries);
}

// The temporaries in `folder`, by the name of the autosave file they belong to.
QMap<QString, QStringList> temporariesIn(const QDir& folder)
{
    QMap<QString, QStringList> byAutosaveName;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (const QString autosave = autosaveNameOfTemporary(name); !autosave.isEmpty())
            byAutosaveName[autosave] << folder.filePath(name);
    }
    return byAutosaveName;
}

// Runs `settle`, leaving what is too large to read now as it is, for a
// later start.
void settleIfMemoryAllows(const std::function<void()>& settle)
{
    try {
        settle();
    } catch (const std::bad_alloc&) {
    }
}

} // namespace

bool replaceContent(const QString& path, const QByteArray& bytes, QString* reason)
{
    QString notAFile;
    if (!isRegularFileKind(path, notAFile)) {
        if (reason)
            *reason = notAFile;
        return false;
    }
    // Unsaved work stays the user's alone, also where an older autosave
    // file was readable by others.
    return replaceThroughTemporary(path, bytes, path + kTemporaryMarker, reason, kOwnerOnlyMode);
}

void settleLeftBehindTemporaries(const QString& folder)
{
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    const QMap<QString, QStringList> byAutosaveName = temporariesIn(dir);
    for (auto it = byAutosaveName.cbegin(); it != byAutosaveName.cend(); ++it)
        settleIfMemoryAllows([&] { settleBeside(dir.filePath(it.key()), it.value()); });
}

void settleTemporariesOf(const QString& autosavePath)
{
    const QFileInfo autosave(autosavePath);
    const QStringList temporaries = temporariesIn(autosave.dir()).value(autosave.fileName());
    if (!temporaries.isEmpty())
        settleIfMemoryAllows([&] { settleHeld(autosavePath, temporaries); });
}

} // namespace orlev::Autosave
