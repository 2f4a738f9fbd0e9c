#pragma once

#include "model/QUORObjekt.h"

namespace orlev {

class AnalysisDocument;
class DocumentSettings;
class Handelse;

// The kinds the picture shows, from the settings "visaAvvikelser",
// "visaBarriarer", "visaOrsaker" and "visaTextrutor".
DrawOptions shownKinds(const DocumentSettings& settings);

// Copies the document's per-kind field flags (HKolumnRitas, OKolumnRitas,
// BKolumnRitas, TKolumnRitas, AKolumnRitas) and the top alignment
// "toppJusteradeH" into every element. An event with fewer flags than there
// are event columns first gains a False flag for each column it lacks, and
// every event is given the document's event column names to look its values
// up by; no column value is added. Lists shorter than expected are copied
// as far as they go. Sizes, lays out and draws nothing.
void SetAllRitaPara(AnalysisDocument& document);

// The same for one event and everything it carries: an element that comes
// into the document from elsewhere (a paste, perhaps from another window)
// brings the flags of the document it was copied in.
void SetRitaParaOf(const AnalysisDocument& document, Handelse& event);

} // namespace orlev
