/*
 * Records whether the page grid is shown and, for Selection::Hide, clears the selected element's
 * mark; the destructor gives that mark back and writes the recorded grid state back.
 */
#include "diagram/OutputStateGuard.h"

#include "document/AnalysisDocument.h"
#include "model/QUORObjekt.h"

namespace orlev {

OutputStateGuard::OutputStateGuard(AnalysisDocument& document, Selection selection)
    : document_(document)
    , gridWasShown_(document.DokumentParametrar.visaUtskriftsYta())
{
    if (selection == Selection::Hide && document.valtElement()) {
        unmarked_ = document.valtElement();
        unmarked_->markeratElement = false;
    }
    // The grid state was read in the initializer list before this line turns it off, so the
    // destructor restores the earlier value rather than switching the grid on.
    document.DokumentParametrar.setBool(SettingKey::visaUtskriftsYta, false);
}

OutputStateGuard::~OutputStateGuard()
{
    if (unmarked_)
        unmarked_->markeratElement = true;
    document_.DokumentParametrar.setBool(SettingKey::visaUtskriftsYta, gridWasShown_);
}

} // namespace orlev
