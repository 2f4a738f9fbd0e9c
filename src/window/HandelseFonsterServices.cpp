// The document window's thin entry points to reading and writing its file,
// the printer set-up, closing, and refilling its table and picture; each
// hands the work to the session or the part that does it.
#include "window/HandelseFonster.h"

#include "diagram/PictureView.h"
#include "diagram/PrintSetup.h"
#include "document/AnalysisDocument.h"
#include "editing/DocumentSession.h"
#include "storage/Autosave.h"
#include "storage/DocumentFiles.h"
#include "storage/OpenDocumentFiles.h"
#include "window/EventTable.h"

#include <QScrollBar>

namespace orlev {

OpenOutcome HandelseFonster::ReadFile(const QString& path)
{
    const OpenOutcome outcome = session_->open(path);
    if (openGaveNothing(outcome))
        closeAfterFailedOpen();
    return outcome;
}

void HandelseFonster::closeAfterFailedOpen()
{
    // The window was made for the file and holds nothing of it: it goes
    // without asking, so no empty window is left titled like the file.
    document_->setChanged(false);
    close();
}

bool HandelseFonster::WriteToFile(const QString& path)
{
    return orlev::WriteToFile(*document_, path);
}

bool HandelseFonster::mFileSave()
{
    return orlev::mFileSave(*document_);
}

void HandelseFonster::SetupPrinterSetup()
{
    PrintSetup::SetupPrinterSetup(this, *document_);
    repaintPicture();
}

void HandelseFonster::Event_Close()
{
    // At a session's end with no question allowed, the work not saved stays
    // in its autosave file, which the next start recovers as after a crash:
    // its newest state goes to the file now (a write may be waiting for the
    // file's last one to be over long enough), before the lock goes with the
    // document.
    if (closing_.keepsWorkForNextStart())
        Autosave::finishWrites(*document_);
    else
        Autosave::discard(*document_);
    OpenDocumentFiles::release(*document_);
}

void HandelseFonster::FyllTabellen()
{
    eventTable_->FyllTabellen();
}

void HandelseFonster::repaintPicture()
{
    huvudbilden_->setOrigin(hScroll_->value(), vScroll_->value());
    huvudbilden_->update();
}

} // namespace orlev
