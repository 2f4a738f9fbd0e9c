#include "storage/OpenDocumentFiles.h"

#include "document/AnalysisDocument.h"
#include "storage/Autosave.h"
#include "storage/AutosaveFilesMade.h"
#include "storage/FileIdentity.h"
#include "storage/OutputFiles.h"
#include "strings/DynStrings.h"

#include <QList>
#include <QStringList>

namespace orlev::OpenDocumentFiles {

namespace {

QList<const AnalysisDocument*>& openDocuments()
{
    static QList<const AnalysisDocument*> documents;
    return documents;
}

// Whether `path` reaches the autosave file, or its lock, of an open document
// by a name that does not show it (a hard link under a plain name). Only
// `path` is looked up: what those files are is what the program noted as
// it made them, since the Documents folder may be slow or gone.
bool reachesAnOpenAutosaveFile(const QString& path)
{
    QStringList autosaves;
    for (const AnalysisDocument* document : openDocuments()) {
        if (!document->autosparfil.isEmpty())
            autosaves << document->autosparfil;
    }
    return Autosave::reachesMadeFile(path, autosaves);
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

bool reachesFileOf(const QString& path, const AnalysisDocument& document)
{
    // Looked up now: the document's own saves replace its file by another.
    return FileIdentity::reachOneFile(path, document.dokumentfil);
}

const AnalysisDocument* holderOtherThan(const QString& path, const AnalysisDocument* writer)
{
    for (const AnalysisDocument* document : openDocuments()) {
        if (document != writer && reachesFileOf(path, *document))
            return document;
    }
    return nullptr;
}

QString refusal(const QString& path, const AnalysisDocument* writer)
{
    if (Autosave::isAutosaveFile(path) || reachesAnOpenAutosaveFile(path))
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
