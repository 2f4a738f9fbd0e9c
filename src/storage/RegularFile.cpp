#include "storage/RegularFile.h"

#include "strings/DynStrings.h"

#include <QFileInfo>

namespace orlev {

bool isRegularFileKind(const QString& path, QString& reason)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        reason = DynStrings::strErrorNotAFile();
        return false;
    }
    return true;
}

bool nameIsTaken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString pathPastLinks(const QString& path)
{
    // As many links in a row as the system follows.
    constexpr int kMaxLinks = 40;
    QFileInfo info(path);
    for (int followed = 0; info.isSymLink(); ++followed) {
        if (followed == kMaxLinks)
            return path;
        info.setFile(info.symLinkTarget());
    }
    return info.filePath();
}

} // namespace orlev
