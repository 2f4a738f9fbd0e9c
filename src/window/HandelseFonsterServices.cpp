// The document window's thin entry points to the document, storage and
// diagram operations, and the tail every change runs.
#include "window/HandelseFonster.h"

#include "diagram/DisplaySettings.h"
#include "diagram/Layout.h"
#include "diagram/Sizing.h"
#include "diagram/PictureView.h"
#include "diagram/PrintSetup.h"
#include "document/AnalysisDocument.h"
#include "editing/ElementCommands.h"
#include "storage/Autosave.h"
#include "storage/DocumentFiles.h"
#include "storage/DocumentXml.h"
#include "storage/UndoHistory.h"

#include <QScrollBar>
#include <QTimer>

namespace orlev {

void HandelseFonster::RenumberAll()
{
    // Boxes show their identifiers: a changed one can change a box's lines.
    RenumberAndFitHeights(*document_);
}

QString HandelseFonster::DokToXML() const
{
    return QString::fromUtf8(documentXmlText(*document_));
}

bool HandelseFonster::DokFromXML(const QString& xml)
{
    const ReadOutcome outcome = orlev::DokFromXML(*document_, xml);
    if (outcome == ReadOutcome::ForeignProduct)
        closeAfterForeignDocument();
    return outcome == ReadOutcome::Read || outcome == ReadOutcome::Repaired;
}

void HandelseFonster::ReadFile(const QString& path)
{
    if (orlev::ReadFile(*document_, path) == OpenOutcome::ForeignProduct)
        closeAfterForeignDocument();
}

void HandelseFonster::closeAfterForeignDocument()
{
    // Nothing of it was kept: the window goes without asking.
    document_->setChanged(false);
    QTimer::singleShot(0, this, &QWidget::close);
}

bool HandelseFonster::WriteToFile(const QString& path)
{
    return orlev::WriteToFile(*document_, path);
}

bool HandelseFonster::mFileSave()
{
    return orlev::mFileSave(*document_);
}

void HandelseFonster::UndoSaveState()
{
    orlev::UndoSaveState(*document_);
}

void HandelseFonster::UndoPrevState()
{
    orlev::UndoPrevState(*document_);
}

void HandelseFonster::UndoNextState()
{
    orlev::UndoNextState(*document_);
}

void HandelseFonster::JusteraAllasPositioner()
{
    orlev::JusteraAllasPositioner(*document_);
}

void HandelseFonster::JusteraAllasStorlek()
{
    orlev::JusteraAllasStorlek(*document_);
}

void HandelseFonster::AnpassaPositionSetYtterstaPunkten()
{
    orlev::AnpassaPositionSetYtterstaPunkten(*document_);
}

void HandelseFonster::SetAllRitaPara()
{
    orlev::SetAllRitaPara(*document_);
}

void HandelseFonster::SetupPrinterSetup()
{
    PrintSetup::SetupPrinterSetup(this, *document_);
    repaintPicture();
}

void HandelseFonster::Event_Close()
{
    Autosave::discard(*document_);
}

void HandelseFonster::refreshAfterChange(bool structuralChange)
{
    ChangeSteps steps;
    steps.structural = structuralChange;
    refreshAfterChange(steps);
}

void HandelseFonster::refreshAfterChange(const ChangeSteps& steps)
{
    if (steps.structural)
        RenumberAll();
    if (steps.refillTable)
        FyllTabellen();
    if (steps.layout)
        JusteraAllasPositioner();
    SetScrollValues();
    UndoSaveState();
}

void HandelseFonster::repaintPicture()
{
    huvudbilden_->setOrigin(hScroll_->value(), vScroll_->value());
    huvudbilden_->update();
}

} // namespace orlev
