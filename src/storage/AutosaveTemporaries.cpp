#include "storage/AutosaveTemporaries.h"

#include "storage/Autosave.h"
#include "storage/DocumentXml.h"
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
#include <memory>
#include <new>
#include <optional>

// Which files beside an autosave file are the safe writer's temporaries of
// it, left by a run of the program, is decided from what the program can
// know. A file is taken for one, and touched, only when all of this holds:
//
// - Its name is the one the safe writer (QSaveFile) gives the temporary of
//   an autosave file that create() names: that name, a dot and six letters
//   (this Qt makes them of letters only).
// - It is a regular file, not a link.
// - The autosave file's lock is there, left by a process that no longer
//   runs. A window holds that lock from the autosave file's making until it
//   removes the file again (a save, a close), and a run that ends normally
//   closes its windows: a lock left behind means a run ended while one of
//   its windows held the file. It crashed or was killed, the one way a
//   temporary of it can be left. A lock a running process holds keeps
//   everything as it is: its temporary may be being written.
// - The autosave file is there. The safe writer makes a temporary only
//   beside the file it replaces, and an autosave file is there from its
//   window's first change until its lock goes. On Linux the writer writes
//   into an unnamed file and names it at the commit, once it is whole, just
//   before it renames it over the autosave file; where the file system has
//   no unnamed files it writes into a named one from the start, which a kill
//   can leave cut off.
//
// Such a file is then:
// - a whole document, newer than the autosave file and not the same bytes:
//   the run ended between naming it and renaming it. It holds the last steps
//   autosaved (for a new document, its only ones), so the rename is
//   finished here; recovery reads it as the autosave file, which goes only
//   after a clean read, and is kept and told about otherwise;
// - cut off, and beginning as every text the program writes begins (its XML
//   declaration, or part of it): a write cut short. Nothing in it can be
//   recovered: it is removed;
// - anything else (the same bytes as the autosave file, an older document,
//   a damaged one, a text the program does not write): it is left alone, as
//   is every file that misses one of the marks above.

namespace orlev::Autosave {

namespace {

// The name the safe writer gives the temporary of an autosave file that
// create() names: "autosaved_ORLEV-data_" + stamp + "_N" + ".quoh" + "." and
// six letters.
bool isTemporaryName(const QString& fileName)
{
    static const QRegularExpression pattern(
        QLatin1Char('^') + QRegularExpression::escape(kPrefix)
        + QStringLiteral("[0-9]{14}(?:_[0-9]+)?") + QRegularExpression::escape(kExtension)
        + QStringLiteral("\\.[A-Za-z]{6}$"));
    return pattern.match(fileName).hasMatch();
}

// The characters the safe writer adds to a name for its temporary.
constexpr qsizetype kTemporarySuffix = 7;

std::optional<QByteArray> contentOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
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
// by the rule above, holding that file's lock meanwhile.
void settleBeside(const QString& autosavePath, const QStringList& temporaries)
{
    if (!QFileInfo::exists(lockPathFor(autosavePath)))
        return; // no run ended while it held the autosave file
    std::unique_ptr<QLockFile> lock = lockOf(autosavePath);
    if (!lock->tryLock(0))
        return; // a running process holds it
    const auto release = qScopeGuard([&lock] { lock->unlock(); });
    const QFileInfo autosave(autosavePath);
    const std::optional<QByteArray> autosaved =
        autosave.isFile() && !autosave.isSymLink() ? contentOf(autosavePath) : std::nullopt;
    if (!autosaved)
        return;
    QString newest;
    QDateTime newestAt = autosave.lastModified();
    for (const QString& temporary : temporaries) {
        const std::optional<QByteArray> bytes = contentOf(temporary);
        if (!bytes || *bytes == *autosaved)
            continue;
        switch (readingOf(documentFileText(*bytes))) {
        case TextReading::Whole:
            if (const QDateTime at = QFileInfo(temporary).lastModified(); at > newestAt) {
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
    // Replaces the autosave file in one step, as the safe writer's commit does.
    if (!newest.isEmpty())
        std::rename(QFile::encodeName(newest).constData(), QFile::encodeName(autosavePath).constData());
}

} // namespace

void settleLeftBehindTemporaries(const QString& folder)
{
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    QMap<QString, QStringList> byAutosaveFile;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (isTemporaryName(name))
            byAutosaveFile[dir.filePath(name.chopped(kTemporarySuffix))] << dir.filePath(name);
    }
    for (auto it = byAutosaveFile.cbegin(); it != byAutosaveFile.cend(); ++it) {
        try {
            settleBeside(it.key(), it.value());
        } catch (const std::bad_alloc&) {
            // Too large to read now: left as it is, for a later start.
        }
    }
}

} // namespace orlev::Autosave
