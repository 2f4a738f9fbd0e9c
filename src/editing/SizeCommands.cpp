// "Adjust Position", "Adjust Size" and "Reset Size".
#include "editing/ElementCommands.h"

#include "diagram/Layout.h"
#include "diagram/Sizing.h"
#include "document/AnalysisDocument.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"

namespace orlev {

namespace {

// An event after the previous one. Everything attached to it moves by as
// much, so its deviation, barrier and causes stay with it.
void placeEventWithAttachments(Handelse& event, int spacing)
{
    const QPoint before(event.Xpos, event.Ypos);
    event.PlaceraMig(spacing);
    const QPoint placed(event.Xpos, event.Ypos);
    event.Xpos = before.x();
    event.Ypos = before.y();
    event.FlyttaMig(placed.x(), placed.y(), true);
}

// The selected element placed again relative to its owner.
void placeAgain(AnalysisDocument& document, QUORObjekt& element)
{
    const DocumentSettings& settings = document.DokumentParametrar;
    switch (element.kind()) {
    case ElementKind::Event:
        if (document.indexOf(static_cast<Handelse*>(&element)) == 0)
            JusteraAllasPositioner(document);
        else
            placeEventWithAttachments(static_cast<Handelse&>(element), settings.distans());
        break;
    case ElementKind::Deviation:
        static_cast<Avvikelse&>(element).PlaceraMig(settings.gridSize());
        break;
    case ElementKind::Barrier:
        static_cast<Barriar&>(element).PlaceraMig(settings.gridSize());
        break;
    case ElementKind::Cause:
        static_cast<Orsak&>(element).PlaceraMig(settings.gridSize());
        break;
    case ElementKind::TextBox:
        // A text box is placed only above its event, by its own value:
        // this leaves it where it is.
        static_cast<Fritext&>(element).PlaceraMig(settings.gridSize());
        break;
    }
}

} // namespace

void mJusteraPositioner(const CommandContext& context)
{
    AnalysisDocument& document = context.document;
    context.session.apply(ChangeKind::PlacedAlone, [&] {
        if (QUORObjekt* selected = document.valtElement())
            placeAgain(document, *selected);
        else
            JusteraAllasPositioner(document);
        return true;
    });
}

void mJusteraStorlek(const CommandContext& context)
{
    AnalysisDocument& document = context.document;
    context.session.apply(ChangeKind::Resized, [&] {
        if (QUORObjekt* selected = document.valtElement())
            selected->JusteraMinStorlek();
        else
            JusteraAllasStorlek(document);
        return true;
    });
}

void mResetStorlek(const CommandContext& context)
{
    AnalysisDocument& document = context.document;
    context.session.apply(ChangeKind::Resized, [&] {
        if (QUORObjekt* selected = document.valtElement())
            selected->ResetMinStorlek();
        else
            ResetAllasStorlek(document);
        return true;
    });
}

void ResetAllasStorlek(AnalysisDocument& document)
{
    for (const auto& event : document.Handelserna) {
        event->ResetMinStorlek();
        for (const auto& cause : event->Orsaker)
            cause->ResetMinStorlek();
        if (event->Avvikelsen)
            event->Avvikelsen->ResetMinStorlek();
        if (event->Barriaren)
            event->Barriaren->ResetMinStorlek();
        for (const auto& text : event->Fritexter)
            text->ResetMinStorlek();
    }
}

} // namespace orlev
