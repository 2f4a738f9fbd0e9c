#include "storage/DocumentFiles.h"

#include "core/FileTypes.h"
#include "storage/OutputFiles.h"
#include "document/AnalysisDocument.h"
#include "platform/Platform.h"
#include "storage/Autosave.h"
#include "storage/DocumentXml.h"
#include "storage/RegularFile.h"
#include "storage/UndoHistory.h"
#include "strings/DynStrings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>

#include <new>
#include <utility>

namespace orlev {

namespace {

// The wait cursor while a file is written, when there is a screen to show it.
class WaitCursor {
public:
    WaitCursor()
        : active_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (active_)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor()
    {
        if (active_)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool active_;
};

// An autosave file's name is the program's own, not the user's: its work
// is shown as unsaved work from the moment it is read, also in the
// messages the read gives.
QString titleFor(const QString& path)
{
    if (Autosave::isAutosaveName(path))
        return DynStrings::strUntitled();
    return AnalysisDocument::RemoveSuffix(QFileInfo(path).fileName());
}

// What became of a file whose text was read as `read`.
OpenOutcome openOutcomeOf(ReadOutcome read, const QString& path)
{
    switch (read) {
    case ReadOutcome::Unreadable: return OpenOutcome::Unreadable;
    case ReadOutcome::Repaired: return OpenOutcome::Repaired;
    case ReadOutcome::Salvaged: return OpenOutcome::Salvaged;
    case ReadOutcome::ReadWithWarnings: return OpenOutcome::Warned;
    default:
        return Autosave::isAutosaveName(path) ? OpenOutcome::Recovered : OpenOutcome::Opened;
    }
}

} // namespace

OpenOutcome ReadFile(AnalysisDocument& doc, const QString& path,
                     const std::function<void()>& placeRead)
{
    if (path.isEmpty()) {
        doc.dokumentfil.clear();
        doc.notifyStateChanged();
        return OpenOutcome::NoFile;
    }
    QFile file(path);
    QString text;
    try {
        QByteArray bytes;
        QString notRead;
        if (!readWholeFile(file, Links::Followed, bytes, notRead)) {
            OutputFiles::reportFailure(doc.messageParent, DynStrings::strErrorOpenRead(), path, notRead);
            return OpenOutcome::FileError;
        }
        text = documentFileText(std::exchange(bytes, QByteArray()));
    } catch (const std::bad_alloc&) {
        Platform::instance().showMessage(doc.messageParent, DynStrings::strErrorMemory());
        return OpenOutcome::FileError;
    }
    const QDateTime lastWritten = file.fileTime(QFileDevice::FileModificationTime);
    file.close();

    const QString titleBefore = doc.title;
    doc.title = titleFor(path);
    const ReadOutcome read = DokFromXML(doc, text);
    if (read == ReadOutcome::ForeignProduct)
        return OpenOutcome::ForeignProduct;
    if (read == ReadOutcome::NotADocument) {
        doc.title = titleBefore;
        OutputFiles::reportFailure(doc.messageParent, DynStrings::strErrorOpenRead(), path,
                                   DynStrings::strErrorNotDocument());
        return OpenOutcome::NotADocument;
    }

    doc.DokumentParametrar.setText(SettingKey::utskriftsInstallning, QStringLiteral("nil"));
    doc.RenumberAll();
    doc.clearSelection();
    if (placeRead)
        placeRead();
    RestartUndoHistory(doc);

    const OpenOutcome outcome = openOutcomeOf(read, path);
    doc.dokumentfil = outcome == OpenOutcome::Opened ? path : QString();
    // Recovered work has not been saved anywhere yet: it is changed, and it
    // is handed to an autosave file of its own, keeping the time it was last
    // autosaved; the file it came from may go once that write has ended.
    // Salvaged work holds less than its file and is to be saved under a new
    // name. Only a clean read of an autosave file counts as recovered
    // (changed, no file): its file may then go, while a damaged one must stay.
    const bool recovered = outcome == OpenOutcome::Recovered;
    const bool salvagedDocument =
        outcome == OpenOutcome::Salvaged && !Autosave::isAutosaveName(path);
    doc.setChanged(recovered || salvagedDocument);
    if (recovered)
        AutosaveShownState(doc, lastWritten);
    doc.notifyStateChanged();
    return outcome;
}

bool openGaveNothing(OpenOutcome outcome)
{
    switch (outcome) {
    case OpenOutcome::Unreadable:
    case OpenOutcome::ForeignProduct:
    case OpenOutcome::NotADocument:
    case OpenOutcome::FileError:
        return true;
    case OpenOutcome::Opened:
    case OpenOutcome::Recovered:
    case OpenOutcome::Warned:
    case OpenOutcome::Repaired:
    case OpenOutcome::Salvaged:
    case OpenOutcome::NoFile:
        return false;
    }
    return false;
}

bool WriteToFile(AnalysisDocument& doc, const QString& path)
{
    if (path.isEmpty())
        return false;
    try {
        WaitCursor wait;
        // Written as the undo states are, so only changed events are written again.
        doc.history.lastWritten = writeDocumentChunks(doc, doc.history.lastWritten);
        if (!OutputFiles::writeBytes(doc.messageParent, path, doc.history.lastWritten.joined(), &doc))
            return false;
    } catch (const std::bad_alloc&) {
        Platform::instance().showMessage(doc.messageParent, DynStrings::strErrorMemory());
        return false;
    }
    doc.dokumentfil = path;
    doc.title = titleFor(path);
    doc.notifyStateChanged();
    return true;
}

bool mFileSave(AnalysisDocument& doc)
{
    QString target = doc.dokumentfil;
    if (target.isEmpty()) {
        target = Platform::instance().chooseSaveFile(
            doc.messageParent, DynStrings::strMenuFileSave(),
            doc.title + FileTypes::TextQuor().extensions.value(0, QStringLiteral(".quoh")),
            FileTypes::TextQuor().dialogFilter());
        if (target.isEmpty())
            return false;
    }
    if (!WriteToFile(doc, target))
        return false;
    markSaved(doc);
    return true;
}

void markSaved(AnalysisDocument& doc)
{
    doc.setChanged(false);
    Autosave::discard(doc);
}

} // namespace orlev
