#pragma once

#include "document/TextChunks.h"

#include <vector>

namespace orlev {

class AnalysisDocument;
class Handelse;

// Promises that the document's records do not change while it lives, so the
// fingerprints below are computed once for all who ask in that time (the
// table refill and the undo record after one change). Outside such a scope
// every call computes them afresh, so a change made without one is never
// missed. Scopes nest; each one opened starts from nothing.
class DocumentHoldsStill {
public:
    explicit DocumentHoldsStill(const AnalysisDocument& document);
    ~DocumentHoldsStill();
    DocumentHoldsStill(const DocumentHoldsStill&) = delete;
    DocumentHoldsStill& operator=(const DocumentHoldsStill&) = delete;

private:
    const AnalysisDocument& document_;
};

// Two fingerprints per event, in the order of Handelserna: `whole`, of the
// chunk the event's records (with everything attached) are written as, and
// `shapes`, of those records without identifiers, positions and sizes (see
// HashSink), so two events of one shape differ at most in those. The
// references stay good until the next call for this document.
struct EventPrints {
    const std::vector<Fingerprint>& whole;
    const std::vector<Fingerprint>& shapes;
};
EventPrints eventPrints(const AnalysisDocument& document);

// The fingerprint of everything written before the events (the document
// information, the settings and the columns).
Fingerprint headFingerprint(const AnalysisDocument& document);

// The fingerprint of each event's chunk as the event writes it now, computed
// afresh: no scope's promise is taken on trust (the check of what an Undo or
// Redo rebuilt). The events' links must be as they will be written.
std::vector<Fingerprint> freshEventFingerprints(const std::vector<Handelse*>& events);

} // namespace orlev
