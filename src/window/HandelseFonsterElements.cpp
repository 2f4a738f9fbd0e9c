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

bool HandelseFonster::_ElementNyHandelse_Action()
{
    mNyHandelse();
    return true;
}

} // namespace orlev
