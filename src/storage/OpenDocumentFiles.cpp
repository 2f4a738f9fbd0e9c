#include "storage/OpenDocumentFiles.h"

#include "document/AnalysisDocument.h"
#include "storage/OutputFiles.h"
#include "strings/DynStrings.h"

#include <QDir>
#include <QFileInfo>
#include <QList>

namespace orlev::OpenDocumentFiles {

namespace {

QList<const AnalysisDocument*>& openDocuments()
{
    static QList<const AnalysisDocument*> documents;
    return documents;
}

// One spelling for one file: the file's own path when it exists (links and
// "." or ".." resolved), else the absolute path, cleaned. A document whose
// file was removed while open still holds its name.
QString fileKey(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

void hold(const AnalysisDocument& document)
{
    if (!openDocuments().contains(&document))
        openDocuments().append(&document);
}

void release(const AnalysisDocument& document)
{
    openDocuments().removeAll(&document);
}

const AnalysisDocument* holderOtherThan(const QString& path, const AnalysisDocument* writer)
{
    if (path.isEmpty())
        return nullptr;
    const QString wanted = fileKey(path);
    for (const AnalysisDocument* document : openDocuments()) {
        if (document != writer && !document->dokumentfil.isEmpty() && fileKey(document->dokumentfil) == wanted)
            return document;
    }
    return nullptr;
}

bool mayWrite(QWidget* parent, const QString& path, const AnalysisDocument* writer)
{
    if (!holderOtherThan(path, writer))
        return true;
    OutputFiles::reportFailure(parent, DynStrings::strErrorOutputWrite(), path,
                               DynStrings::strErrorOpenDocumentFile());
    return false;
}

} // namespace orlev::OpenDocumentFiles
