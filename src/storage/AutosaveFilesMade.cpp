#include "storage/AutosaveFilesMade.h"

#include "storage/Autosave.h"
#include "storage/FileIdentity.h"

#include <QFile>
#include <QHash>

#include <mutex>
#include <optional>


namespace orlev::Autosave {

namespace {

struct MadeFiles {
    std::optional<FileNumbers> file;
    std::optional<FileNumbers> lock;
};

struct Made {
    std::mutex mutex;
    QHash<QString, MadeFiles> byAutosavePath;
};

Made& made()
{
    static Made known;
    return known;
}

} // namespace

void noteMade(const QString& autosavePath)
{
    const MadeFiles files{fileNumbersOf(autosavePath), fileNumbersOf(lockPathFor(autosavePath))};
    Made& known = made();
    const std::lock_guard<std::mutex> lock(known.mutex);
    known.byAutosavePath.insert(autosavePath, files);
}

void noteReplaced(const QString& autosavePath)
{
    const std::optional<FileNumbers> file = fileNumbersOf(autosavePath);
    Made& known = made();
    const std::lock_guard<std::mutex> lock(known.mutex);
    known.byAutosavePath[autosavePath].file = file;
}

void forgetMade(const QString& autosavePath)
{
    Made& known = made();
    const std::lock_guard<std::mutex> lock(known.mutex);
    known.byAutosavePath.remove(autosavePath);
}

bool reachesMadeFile(const QString& path, const QStringList& autosavePaths)
{
    const std::optional<FileNumbers> wanted = fileNumbersOf(path);
    if (!wanted)
        return false; // a file made there would be a new one
    Made& known = made();
    const std::lock_guard<std::mutex> lock(known.mutex);
    for (const QString& autosavePath : autosavePaths) {
        const auto it = known.byAutosavePath.constFind(autosavePath);
        if (it != known.byAutosavePath.constEnd() && (it->file == wanted || it->lock == wanted))
            return true;
    }
    return false;
}

} // namespace orlev::Autosave
