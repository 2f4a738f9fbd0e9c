// The element commands the window's menus, toolbar and table start: each
// hands the command its document, itself as the dialogs' window, and its
// change tail.
#include "window/HandelseFonster.h"

#include "document/AnalysisDocument.h"
#include "editing/ElementCommands.h"
#include "window/EventTableHandlers.h"
#include "window/chpListbox.h"

namespace orlev {

namespace {

CommandContext commandContext(HandelseFonster& window)
{
    return {window.document(), &window, [&window] { window.refreshAfterChange(false); },
            [&window](const ChangeTail& tail) { window.refreshAfterChange(tail); },
            [&window](const QString& statement) { return window.confirmWarning(statement); }};
}

} // namespace

void HandelseFonster::mNyHandelse()
{
    orlev::mNyHandelse(commandContext(*this));
}

void HandelseFonster::RedigeraElement(QUORObjekt* element)
{
    orlev::RedigeraElement(commandContext(*this), element);
}

void HandelseFonster::RaderaValtElement()
{
    orlev::RaderaValtElement(commandContext(*this));
}

void HandelseFonster::mEditCut()
{
    orlev::mEditCut(commandContext(*this));
}

void HandelseFonster::KopieraValtElement()
{
    orlev::KopieraValtElement(commandContext(*this));
}

void HandelseFonster::mEditPaste()
{
    orlev::mEditPaste(commandContext(*this));
}

void HandelseFonster::PasteITabellen()
{
    tableHandlers_->PasteITabellen();
}

void HandelseFonster::mJusteraPositioner()
{
    orlev::mJusteraPositioner(commandContext(*this));
}

void HandelseFonster::mJusteraStorlek()
{
    orlev::mJusteraStorlek(commandContext(*this));
}

void HandelseFonster::mResetStorlek()
{
    orlev::mResetStorlek(commandContext(*this));
}

void HandelseFonster::mNyAvvikelse()
{
    orlev::mNyAvvikelse(commandContext(*this));
}

void HandelseFonster::mNyBarrier()
{
    orlev::mNyBarrier(commandContext(*this));
}

void HandelseFonster::mNyOrsak()
{
    orlev::mNyOrsak(commandContext(*this));
}

void HandelseFonster::mNyText()
{
    orlev::mNyText(commandContext(*this));
}

bool HandelseFonster::_ElementNyHandelse_Action()
{
    mNyHandelse();
    return true;
}

bool HandelseFonster::_EditCut_Action()
{
    mEditCut();
    return true;
}

bool HandelseFonster::_EditCopy_Action()
{
    KopieraValtElement();
    return true;
}

bool HandelseFonster::_EditPaste_Action()
{
    // An open cell editor keeps the focus while the toolbar button or the
    // menu item is chosen: the clipboard's text goes into that cell, as
    // typing would.
    if (huvudtabellen()->isEditingCell())
        PasteITabellen();
    else
        mEditPaste();
    return true;
}

bool HandelseFonster::_EditClear_Action()
{
    RaderaValtElement();
    return true;
}

bool HandelseFonster::_EditPasteUtseende_Action()
{
    pasteAppearance(commandContext(*this));
    return true;
}

bool HandelseFonster::_ElementJusteraPositioner_Action()
{
    mJusteraPositioner();
    return true;
}

bool HandelseFonster::_ElementJusteraStorlek_Action()
{
    mJusteraStorlek();
    return true;
}

bool HandelseFonster::_ElementNyAvvikelse_Action()
{
    mNyAvvikelse();
    return true;
}

bool HandelseFonster::_ElementNyBarriar_Action()
{
    mNyBarrier();
    return true;
}

bool HandelseFonster::_ElementNyOrsak_Action()
{
    mNyOrsak();
    return true;
}

bool HandelseFonster::_ElementNyText_Action()
{
    mNyText();
    return true;
}

} // namespace orlev
