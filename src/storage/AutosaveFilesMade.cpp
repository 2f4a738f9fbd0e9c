#include "storage/AutosaveFilesMade.h"

#include "storage/Autosave.h"

#include <QFile>
#include <QHash>

#include <mutex>
#include <optional>

#include <sys/stat.h>

namespace orlev::Autosave {

namespace {

// Which file a name reaches now, where it reaches one.
struct FileNumbers {
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const FileNumbers& a, const FileNumbers& b)
    {
        return a.device == b.device && a.inode == b.inode;
    }
};

std::optional<FileNumbers> numbersOf(const QString& path)
{
    struct stat status {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileNumbers{status.st_dev, status.st_ino};
}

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
    const MadeFiles files{numbersOf(autosavePath), numbersOf(lockPathFor(autosavePath))};
    Made& known = made();
    const std::lock_guard<std::mutex> lock(known.mutex);
    known.byAutosavePath.insert(autosavePath, files);
}

void noteReplaced(const QString& autosavePath)
{
    const std::optional<FileNumbers> file = numbersOf(autosavePath);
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
    const std::optional<FileNumbers> wanted = numbersOf(path);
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
