/*
 * Keeps one process-wide record, guarded by a single mutex, of the names held for documents, of
 * each made file's and lock's identity (FileNumbers), and of which asked-for name was made under
 * another. noteMade and noteReplaced read identities from disk before taking the mutex.
 * reachesMadeFile compares one path's identity against that record, and forgetMade clears a made
 * path together with every name that led to it.
 */
#include "storage/AutosaveFilesMade.h"

#include "storage/Autosave.h"
#include "storage/FileIdentity.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <mutex>
#include <optional>


namespace orlev::Autosave {

namespace {

// Either may be empty when fileNumbersOf found nothing; an empty one never matches, since
// reachesMadeFile returns first when the path itself has none.
struct MadeFiles {
    std::optional<FileNumbers> file;
    std::optional<FileNumbers> lock;
};

// The mutex guards all three containers; each function takes it for its whole update.
struct Made {
    std::mutex mutex;
    QHash<QString, MadeFiles> byAutosavePath;
    QHash<QString, QString> madeFor; // a name asked for: the file made instead
    QSet<QString> reserved;
};

Made& made()
{
    static Made known;
    return known;
}

} // namespace

bool reserveName(const QString& autosavePath)
{
    Made& known = made();
    const std::lock_guard<std::mutex> lock(known.mutex);
    if (known.reserved.contains(autosavePath))
        return false;
    known.reserved.insert(autosavePath);
    return true;
}

void releaseName(const QString& autosavePath)
{
    Made& known = made();
    const std::lock_guard<std::mutex> lock(known.mutex);
    known.reserved.remove(autosavePath);
}

void noteMade(const QString& autosavePath, const QString& askedFor)
{
    const MadeFiles files{fileNumbersOf(autosavePath), fileNumbersOf(lockPathFor(autosavePath))};
    Made& known = made();
    const std::lock_guard<std::mutex> lock(known.mutex);
    known.byAutosavePath.insert(autosavePath, files);
    if (!askedFor.isEmpty() && askedFor != autosavePath)
        known.madeFor.insert(askedFor, autosavePath);
}

void noteReplaced(const QString& autosavePath)
{
    const std::optional<FileNumbers> file = fileNumbersOf(autosavePath);
    Made& known = made();
    const std::lock_guard<std::mutex> lock(known.mutex);
    // operator[] adds an entry with no lock identity when the path was never noted as made.
    known.byAutosavePath[autosavePath].file = file;
}

void forgetMade(const QString& autosavePath)
{
    Made& known = made();
    const std::lock_guard<std::mutex> lock(known.mutex);
    known.byAutosavePath.remove(autosavePath);
    known.reserved.remove(autosavePath);
    // Example: "a" was asked for and made as "a_1"; forgetMade("a_1") erases madeFor["a"] and lets
    // go of both "a" and "a_1".
    for (auto it = known.madeFor.begin(); it != known.madeFor.end();) {
        if (it.value() != autosavePath) {
            ++it;
            continue;
        }
        known.reserved.remove(it.key());
        it = known.madeFor.erase(it);
    }
}

bool reachesMadeFile(const QString& path, const QStringList& autosavePaths)
{
    const std::optional<FileNumbers> wanted = fileNumbersOf(path);
    if (!wanted)
        return false; // a file made there would be a new one
    Made& known = made();
    const std::lock_guard<std::mutex> lock(known.mutex);
    for (const QString& autosavePath : autosavePaths) {
        // An asked-for name maps to the file made for it; any other name maps to itself.
        const auto it = known.byAutosavePath.constFind(known.madeFor.value(autosavePath, autosavePath));
        if (it != known.byAutosavePath.constEnd() && (it->file == wanted || it->lock == wanted))
            return true;
    }
    return false;
}

} // namespace orlev::Autosave
