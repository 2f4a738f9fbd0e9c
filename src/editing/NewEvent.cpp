/*
 * Creates a new event: the Event editor fills it, the placement dialog picks First, Last, Before
 * or After, and insertionIndex turns that answer into a list position. Everything runs in one
 * session change, and Cancel in the editor returns false before anything is inserted. Once the
 * event is inserted, it is selected, renumbered and placed, and the events from index follow
 * onward are chained again behind their predecessors.
 */
#include "editing/ElementCommands.h"

#include "core/Rounding.h"
#include "diagram/Sizing.h"
#include "document/AnalysisDocument.h"
#include "editing/EventPlacement.h"
#include "editors/EditHandelseFonster.h"
#include "editors/SetEventPlaceFonster.h"
#include "model/Handelse.h"
#include "platform/Platform.h"
#include "strings/DynStrings.h"

#include <algorithm>

namespace orlev {

namespace {

// The number of the selected event (its place counted from 1), or 0 when
// nothing is selected.
int selectedEventNumber(const AnalysisDocument& document)
{
    const auto& events = document.Handelserna;
    const auto found = std::find_if(events.begin(), events.end(), [&](const auto& event) {
        return event.get() == document.valtElement();
    });
    // With the third event selected this gives 3; with nothing selected, or a selection not in the
    // list, it gives 0.
    return found == events.end() ? 0 : static_cast<int>(found - events.begin()) + 1;
}

// Puts each event from index `from` on behind its predecessor, with what
// hangs on it, vertically centred on the predecessor's middle.
void chainLaterEvents(AnalysisDocument& document, int from)
{
    auto& events = document.Handelserna;
    // Index 0 has no predecessor, so chaining starts at index 1 at the earliest.
    for (int j = std::max(from, 1); j < static_cast<int>(events.size()); ++j) {
        Handelse& p = *events[static_cast<size_t>(j)];
        const Handelse& q = *events[static_cast<size_t>(j - 1)];
        // With q.h 41 and p.h 30, p's top goes to q.Ypos + 21 - 15, six units below q's top, so
        // both middles line up.
        p.FlyttaMig(q.Xpos + q.w + document.DokumentParametrar.distans(),
                    q.Ypos + roundHalfAway(q.h / 2.0) - roundHalfAway(p.h / 2.0), true);
    }
}

} // namespace

void mNyHandelse(const CommandContext& context)
{
    AnalysisDocument& document = context.document;
    if (document.valtElement() && document.valtElement()->kind() != ElementKind::Event) {
        Platform::instance().showMessage(context.window, DynStrings::strMessageH());
        return;
    }
    context.session.apply(ChangeKind::Added, [&] {
        const int follow = selectedEventNumber(document) + 1;
        // With event n selected, follow is n + 1, so index follow - 2 is the selected event
        // itself.
        Handelse* previous =
            follow >= 2 ? document.Handelserna[static_cast<size_t>(follow - 2)].get() : nullptr;
        auto event = std::make_unique<Handelse>(
            DynStrings::strNy() + QLatin1Char(' ') + DynStrings::strH(), previous);
        // The editor's title shows this number whatever place is chosen after.
        event->IDNRStr = QStringLiteral("H") + QString::number(follow);
        event->DefineKolumner(document.HKolumnNamn);
        if (!EditHandelseFonster::DoDialog(event.get(), context.window))
            return false;

        for (int j = 0; j < document.HKolumnRitas.size(); ++j)
            event->SetRitas(j, document.HKolumnRitas.at(j));
        const int place = SetEventPlaceFonster::DoDialog(follow, context.window);
        // The count is taken before the insert, so Last and any unknown answer append at the
        // current end.
        const int index = insertionIndex(place, follow, static_cast<int>(document.Handelserna.size()));
        event->toppjustering = document.DokumentParametrar.toppJusteradeH();
        event->JusteraMinStorlek();

        Handelse* added = event.get();
        document.Handelserna.insert(document.Handelserna.begin() + index, std::move(event));
        context.session.select(added);
        RenumberAndFitHeights(document);
        added->PlaceraMig(document.DokumentParametrar.distans());
        // This starts at index follow, the position just behind the selected event's old index.
        chainLaterEvents(document, follow);
        return true;
    });
}

} // namespace orlev
