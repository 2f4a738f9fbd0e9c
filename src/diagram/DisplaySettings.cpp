#include "diagram/DisplaySettings.h"

#include "core/ParallelRanges.h"
#include "document/AnalysisDocument.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"

#include <algorithm>

namespace orlev {

DrawOptions shownKinds(const DocumentSettings& settings)
{
    DrawOptions shown;
    shown.visaAvvikelse = settings.visaAvvikelser();
    shown.visaBarriar = settings.visaBarriarer();
    shown.visaOrsaker = settings.visaOrsaker();
    shown.visaTextrutor = settings.visaTextrutor();
    return shown;
}

namespace {

// Below this many events per thread, handing them over costs more than it saves.
constexpr size_t kEventsPerThread = 64;

// Flags 0 .. count-1 of `element` from `flags`, as far as the list goes.
// Flags that are already right are left alone: after an undo nearly all
// are, and writing a list's entry may copy the list.
void copyFlags(QUORObjekt& element, const QList<bool>& flags, int count)
{
    const int n = std::min(count, static_cast<int>(flags.size()));
    for (int k = 0; k < n; ++k) {
        if (k >= element.dennaKolumnRitas.size() || element.dennaKolumnRitas.at(k) != flags.at(k))
            element.SetRitas(k, flags.at(k));
    }
}

// Gives the event one False flag for every event column beyond its flag list
// and the document's column names to find its values under. A column the
// event holds no value for reads as empty; no value is stored for it, so an
// event keeps only what it was given, however many columns the document has.
void addMissingFlags(Handelse& event, const AnalysisDocument& document)
{
    const int columns = static_cast<int>(document.HKolumnRitas.size());
    for (int j = static_cast<int>(event.dennaKolumnRitas.size()); j < columns; ++j)
        event.dennaKolumnRitas.append(false);
    event.kolumnNamn = document.HKolumnNamn;
}

// The document's flags into `event` and everything it carries.
void setFlagsOfEvent(const AnalysisDocument& document, Handelse& event, bool topAligned)
{
    addMissingFlags(event, document);
    copyFlags(event, document.HKolumnRitas, static_cast<int>(event.dennaKolumnRitas.size()));
    for (const auto& cause : event.Orsaker) {
        copyFlags(*cause, document.OKolumnRitas, 5);
        cause->SetChildrenRitaPara();
    }
    if (event.HarBarriar())
        copyFlags(*event.Barriaren, document.BKolumnRitas, 5);
    for (const auto& text : event.Fritexter)
        copyFlags(*text, document.TKolumnRitas, 5);
    if (event.HarAvvikelse())
        copyFlags(*event.Avvikelsen, document.AKolumnRitas, 7);
    event.toppjustering = topAligned;
}

} // namespace

void SetAllRitaPara(AnalysisDocument& document)
{
    const bool topAligned = document.DokumentParametrar.toppJusteradeH();
    // Each event's flags and those of what it carries are set apart from
    // every other event's, so the events are shared among threads: a
    // Preferences change sets the flags of every element of the analysis.
    const auto& events = document.Handelserna;
    forEachRangeInParallel(events.size(), kEventsPerThread, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            setFlagsOfEvent(document, *events[i], topAligned);
    });
}

void SetRitaParaOf(const AnalysisDocument& document, Handelse& event)
{
    setFlagsOfEvent(document, event, document.DokumentParametrar.toppJusteradeH());
}

} // namespace orlev
