// The element commands the window's menus, toolbar and table start: each
// hands the command its document, itself as the dialogs' window, and its
// change tail.
#include "window/HandelseFonster.h"

#include "editing/ElementCommands.h"

namespace orlev {

namespace {

CommandContext commandContext(HandelseFonster& window)
{
    return {window.document(), &window, [&window] { window.refreshAfterChange(false); }};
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
