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

} // namespace orlev
