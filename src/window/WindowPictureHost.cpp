#include "window/WindowPictureHost.h"

#include "editing/ElementClipboard.h"
#include "document/AnalysisDocument.h"
#include "editing/DocumentSession.h"
#include "editing/ElementCommands.h"
#include "model/QUORObjekt.h"
#include "window/EventTable.h"
#include "window/HandelseFonster.h"
#include "window/chpListbox.h"

#include <QScrollBar>

namespace orlev {

WindowPictureHost::WindowPictureHost(HandelseFonster& window)
    : window_(window)
{
}

AnalysisDocument& WindowPictureHost::document()
{
    return window_.document();
}

PictureView& WindowPictureHost::picture()
{
    return *window_.huvudbilden();
}

QPoint WindowPictureHost::scrollOrigin() const
{
    return {window_.hScroll()->value(), window_.vScroll()->value()};
}

QPoint WindowPictureHost::scrollLineSteps() const
{
    return {window_.hScroll()->singleStep(), window_.vScroll()->singleStep()};
}

void WindowPictureHost::scrollBy(int dx, int dy)
{
    // Vertical first, then sideways; each bar keeps within its range and
    // repaints the picture when its value changes.
    if (dy != 0)
        window_.vScroll()->setValue(window_.vScroll()->value() + dy);
    if (dx != 0)
        window_.hScroll()->setValue(window_.hScroll()->value() + dx);
}

void WindowPictureHost::closeCellEditor()
{
    window_.huvudtabellen()->endCellEdit();
}

void WindowPictureHost::showSelectionInTable()
{
    window_.eventTable().SetTabellSelection();
}

void WindowPictureHost::walkSelection(bool backwards)
{
    if (backwards)
        window_.eventTable().ForegaendeElement();
    else
        window_.eventTable().NastaElement();
}

void WindowPictureHost::runCommand(PictureCommand command)
{
    switch (command) {
    case PictureCommand::EditPart:
        RedigeraElement(window_.commandContext(), window_.document().valtElement());
        return;
    case PictureCommand::NewEvent:
        mNyHandelse(window_.commandContext());
        return;
    case PictureCommand::Copy:
        KopieraValtElement(window_.commandContext());
        return;
    case PictureCommand::Paste:
        mEditPaste(window_.commandContext());
        return;
    case PictureCommand::Clear:
        RaderaValtElement(window_.commandContext());
        return;
    case PictureCommand::NewDeviation:
        mNyAvvikelse(window_.commandContext());
        return;
    case PictureCommand::NewBarrier:
        mNyBarrier(window_.commandContext());
        return;
    case PictureCommand::NewCause:
        mNyOrsak(window_.commandContext());
        return;
    case PictureCommand::NewTextBox:
        mNyText(window_.commandContext());
        return;
    case PictureCommand::Cut:
        mEditCut(window_.commandContext());
        return;
    case PictureCommand::ResetSize:
        mResetStorlek(window_.commandContext());
        return;
    }
}

bool WindowPictureHost::hasCopiedElement() const
{
    return copiedElement() != nullptr;
}

void WindowPictureHost::pasteAppearance()
{
    QUORObjekt* selected = window_.document().valtElement();
    const QUORObjekt* copied = copiedElement();
    if (!selected || !copied)
        return;
    selected->SetSammaUtseende(*copied);
    finishChange(PictureTail::ScrollAndUndo);
}

void WindowPictureHost::finishChange(PictureTail tail)
{
    // The session's one tail; its layout leaves a moved text box where it
    // was put, since a text box lies relative to its event.
    ChangeTail change;
    change.structural = tail == PictureTail::Structure;
    change.refillTable = tail == PictureTail::Structure;
    window_.session().finishChange(change);
    window_.repaintPicture();
}

} // namespace orlev
