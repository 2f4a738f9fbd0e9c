#pragma once

// Document files in a folder of a test's own, named as long as the folder
// allows or nearly: such a name leaves no room beside it for a temporary
// named after it. The folder is listed whole, so a test sees whatever a
// write left beside the file.

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <unistd.h>

namespace orlev::test {

// The folder at `path`, made where it is missing: a folder of the test's
// own, away from the autosave files of the Documents folder.
inline QDir madeFolder(const QString& path)
{
    const QDir folder(path);
    folder.mkpath(QStringLiteral("."));
    return folder;
}

// Writes the complete sample document as the file at `path`; `path`.
inline QString completeDocumentAt(const QString& path)
{
    writeFileBytes(path, dataAsCurrentVersion(QStringLiteral("documents/complete.quoh")));
    return path;
}

// The complete sample document as a file in `folder` whose name is
// `shortOfTheLimit` bytes shorter than the longest the folder allows.
inline QString documentAtTheLimit(const QDir& folder, int shortOfTheLimit = 0,
                                  const QString& extension = QStringLiteral(".quoh"))
{
    const long nameMax = ::pathconf(QFile::encodeName(folder.path()).constData(), _PC_NAME_MAX);
    const QString name = QString(int(nameMax) - shortOfTheLimit - extension.size(), QLatin1Char('n')) + extension;
    return completeDocumentAt(folder.filePath(name));
}

// Everything in `folder`, hidden entries too, by name.
inline QStringList folderEntries(const QDir& folder)
{
    return folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace orlev::test
