#include "editing/DocumentSession.h"

#include "core/FailureGuard.h"
#include "diagram/DisplaySettings.h"
#include "diagram/Layout.h"
#include "diagram/Sizing.h"
#include "document/AnalysisDocument.h"
#include "model/QUORObjekt.h"
#include "model/TranslatedIdentifiers.h"
#include "storage/EventFingerprints.h"
#include "platform/Platform.h"
#include "storage/DocumentFiles.h"
#include "storage/UndoHistory.h"

#include <utility>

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

ChangeTail tailFor(ChangeKind kind)
{
    ChangeTail tail;
    switch (kind) {
    case ChangeKind::Edited:
    case ChangeKind::Added:
        break;
    case ChangeKind::Restructured:
        tail.structural = true;
        break;
    case ChangeKind::CellEdited:
        tail.fit = ChangeTail::Fit::Selected;
        break;
    case ChangeKind::Resized:
    case ChangeKind::Spaced:
        tail.refillTable = false;
        break;
    case ChangeKind::PlacedAlone:
        tail.refillTable = false;
        tail.layout = false;
        break;
    case ChangeKind::Restyled:
    case ChangeKind::Imported:
        tail.fit = ChangeTail::Fit::All;
        break;
    }
    return tail;
}

bool DocumentSession::apply(ChangeKind kind, const std::function<bool()>& change)
{
    bool changedSomething = false;
    return runGuarded([&] {
               changedSomething = change();
               if (changedSomething)
                   finishChange(tailFor(kind));
           })
           && changedSomething;
}

void DocumentSession::finishChange(const ChangeTail& tail)
{
    // Boxes, barrier labels and table rows show translated identifiers; the
    // language does not change within one tail, so they are looked up once.
    const PinnedIdentifierForms pinned;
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

OpenOutcome DocumentSession::open(const QString& path)
{
    OpenOutcome outcome = OpenOutcome::FileError;
    runGuarded([&] {
        outcome = ReadFile(document_, path, [this] {
            SetAllRitaPara(document_);
            // Stored heights were measured with the file's own flags and fonts.
            FitHeightsToText(document_);
            layOutWithinMargins(document_);
        });
        if (!openGaveNothing(outcome))
            showWholeDocument();
    });
    return outcome;
}

void DocumentSession::undo()
{
    runGuarded([this] {
        const int shown = document_.undoPoint();
        UndoPrevState(document_);
        if (document_.undoPoint() != shown)
            showWholeDocument();
    });
}

void DocumentSession::redo()
{
    runGuarded([this] {
        const int shown = document_.undoPoint();
        UndoNextState(document_);
        if (document_.undoPoint() != shown)
            showWholeDocument();
    });
}

void DocumentSession::showWholeDocument()
{
    // The display flags of the settings go into the elements, the diagram
    // keeps its margins, and the views rebuild what they show.
    SetAllRitaPara(document_);
    AnpassaPositionSetYtterstaPunkten(document_);
    ChangeTail shown;
    shown.layout = false;
    shown.wholeDocument = true;
    emit changed(shown);
}

bool DocumentSession::runGuarded(const std::function<void()>& work)
{
    if (guardDepth_ == 0)
        headBefore_ = document_.head();
    ++guardDepth_;
    const bool done = runCatching(work, [this](const QString& text) { failures_ << text; });
    --guardDepth_;
    if (guardDepth_ > 0 || failures_.isEmpty())
        return done;
    const QStringList told = std::exchange(failures_, {});
    // A change that failed half-way is taken back before the user hears of
    // it; a failure while putting it back is told as well.
    QStringList alsoTold;
    runCatching([this] { putBack(headBefore_); },
                [&alsoTold](const QString& text) { alsoTold << text; });
    for (const QString& text : told + alsoTold)
        Platform::instance().showMessage(document_.messageParent, text);
    return false;
}

void DocumentSession::putBack(const AnalysisDocument::Head& before)
{
    // Settings that change without a recorded step (the zoom, the page
    // setup, column widths) stay as the user had them; the events come from
    // the record when they no longer match it.
    document_.setHead(before);
    // A change that failed between taking an event out and renumbering left
    // its neighbours linked to it: they are linked afresh before anything
    // reads them.
    document_.RenumberAll();
    RestoreShownState(document_);
    document_.setHead(before);
    showWholeDocument();
    document_.notifyStateChanged();
}

} // namespace orlev
