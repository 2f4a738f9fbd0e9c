// The document window's thin entry points to the document, storage and
// diagram operations, and the tail every change runs.
#include "window/HandelseFonster.h"

#include "document/AnalysisDocument.h"
#include "storage/DocumentXml.h"

#include <QFile>

namespace orlev {

void HandelseFonster::RenumberAll()
{
    document_->RenumberAll();
}

QString HandelseFonster::DokToXML() const
{
    return QString::fromUtf8(documentXmlText(*document_));
}

bool HandelseFonster::DokFromXML(const QString& xml)
{
    const ReadOutcome outcome = orlev::DokFromXML(*document_, xml);
    return outcome == ReadOutcome::Read || outcome == ReadOutcome::Repaired;
}

void HandelseFonster::ReadFile(const QString&)
{
    // INTERIM
}

bool HandelseFonster::WriteToFile(const QString& path)
{
    // INTERIM
    document_->dokumentfil = path;
    document_->setChanged(false);
    return true;
}

void HandelseFonster::UndoSaveState()
{
    // INTERIM
    document_->setChanged(true);
}

void HandelseFonster::UndoPrevState() {}
void HandelseFonster::UndoNextState() {}

void HandelseFonster::JusteraAllasPositioner() {}

void HandelseFonster::AnpassaPositionSetYtterstaPunkten()
{
    // INTERIM
    document_->ytterstaPunkten[0] = document_->DokumentParametrar.distans();
    document_->ytterstaPunkten[1] = document_->DokumentParametrar.gridSize();
}

void HandelseFonster::SetAllRitaPara() {}
void HandelseFonster::SetupPrinterSetup() {}

void HandelseFonster::Event_Close()
{
    if (!document_->autosparfil.isEmpty())
        QFile::remove(document_->autosparfil);
}

void HandelseFonster::refreshAfterChange(bool structuralChange)
{
    if (structuralChange)
        RenumberAll();
    FyllTabellen();
    JusteraAllasPositioner();
    SetScrollValues();
    UndoSaveState();
}

void HandelseFonster::repaintPicture()
{
    huvudbilden_->update();
}

} // namespace orlev
