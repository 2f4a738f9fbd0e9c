#include "editing/DocumentSession.h"

#include "diagram/DisplaySettings.h"
#include "diagram/Layout.h"
#include "diagram/Sizing.h"
#include "document/AnalysisDocument.h"
#include "model/QUORObjekt.h"
#include "storage/EventFingerprints.h"
#include "storage/UndoHistory.h"

namespace orlev {

DocumentSession::DocumentSession(AnalysisDocument& document, QObject* parent)
    : QObject(parent), document_(document)
{
    document_.hooks.stateChanged = [this] {
        // Whatever path changed the selection (a click, a read, an undo
        // that took the selected element away), it is told once here.
        if (document_.valtElement() != lastSelected_) {
            lastSelected_ = document_.valtElement();
            emit selectionChanged();
        }
        emit stateChanged();
    };
}

DocumentSession::~DocumentSession()
{
    document_.hooks.stateChanged = nullptr;
}

void DocumentSession::finishChange(const ChangeTail& tail)
{
    if (tail.structural)
        RenumberAndFitHeights(document_);
    switch (tail.fit) {
    case ChangeTail::Fit::None:
        break;
    case ChangeTail::Fit::Selected:
        if (QUORObjekt* selected = document_.valtElement())
            selected->JusteraMinStorlek();
        break;
    case ChangeTail::Fit::All:
        // New elements carry their constructors' field flags; the document's
        // own flags decide what each box shows, so they go in before the
        // sizing, or boxes would be sized for other lines than those drawn.
        SetAllRitaPara(document_);
        JusteraAllasStorlek(document_);
        break;
    }
    if (tail.layout)
        layOutWithinMargins(document_);
    else
        AnpassaPositionSetYtterstaPunkten(document_);
    // The change is made: the table refill and the undo record share one
    // computation of the event fingerprints.
    const DocumentHoldsStill still(document_);
    emit changed(tail);
    UndoSaveState(document_);
}

void DocumentSession::select(QUORObjekt* element)
{
    document_.setSelection(element);
}

} // namespace orlev
