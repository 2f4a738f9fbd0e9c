#include "storage/SaveFileCommit.h"

#include <QSaveFile>

namespace orlev {

bool commitSaveFile(QSaveFile& file, QString* reason)
{
    if (!file.flush()) {
        if (reason)
            *reason = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (file.commit())
        return true;
    if (reason)
        *reason = file.errorString();
    return false;
}

} // namespace orlev
