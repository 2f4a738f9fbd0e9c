#include "storage/OpenDocumentFiles.h"

#include "document/AnalysisDocument.h"
#include "storage/Autosave.h"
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

QString refusal(const QString& path, const AnalysisDocument* writer)
{
    if (Autosave::isAutosaveFile(path))
        return DynStrings::strErrorAutosaveName();
    if (holderOtherThan(path, writer))
        return DynStrings::strErrorOpenDocumentFile();
    return {};
}

bool mayWrite(QWidget* parent, const QString& path, const AnalysisDocument* writer)
{
    const QString reason = refusal(path, writer);
    if (reason.isEmpty())
        return true;
    OutputFiles::reportFailure(parent, DynStrings::strErrorOutputWrite(), path, reason);
    return false;
}

} // namespace orlev::OpenDocumentFiles
