#include "storage/EventFingerprints.h"

#include "document/AnalysisDocument.h"
#include "model/Handelse.h"
#include "storage/DocumentXml.h"
#include "storage/ElementRecords.h"
#include "storage/HashSink.h"
#include "storage/XmlSink.h"

namespace orlev {

namespace {

const AnalysisDocument::RecordFingerprints& computed(const AnalysisDocument& document)
{
    AnalysisDocument::RecordFingerprints& memo = document.recordFingerprints;
    if (memo.valid && memo.stillScopes > 0)
        return memo;
    HashSink sink;
    writeDocumentHead(document, sink);
    memo.head = sink.take();
    memo.events.clear();
    memo.shapes.clear();
    memo.events.reserve(document.Handelserna.size());
    memo.shapes.reserve(document.Handelserna.size());
    for (const auto& event : document.Handelserna) {
        ElementRecords::writeEventRecords(*event, sink);
        const RecordFingerprints prints = sink.takeBoth();
        memo.events.push_back(prints.whole);
        memo.shapes.push_back(prints.shape);
    }
    memo.valid = memo.stillScopes > 0;
    return memo;
}

} // namespace

// Every scope starts from nothing, an inner one too: it may come after a
// change made within the outer one.
DocumentHoldsStill::DocumentHoldsStill(const AnalysisDocument& document) : document_(document)
{
    ++document_.recordFingerprints.stillScopes;
    document_.recordFingerprints.valid = false;
}

DocumentHoldsStill::~DocumentHoldsStill()
{
    if (--document_.recordFingerprints.stillScopes == 0)
        document_.recordFingerprints.valid = false;
}

const std::vector<Fingerprint>& eventFingerprints(const AnalysisDocument& document)
{
    return computed(document).events;
}

EventPrints eventPrints(const AnalysisDocument& document)
{
    const AnalysisDocument::RecordFingerprints& memo = computed(document);
    return {memo.events, memo.shapes};
}

Fingerprint headFingerprint(const AnalysisDocument& document)
{
    return computed(document).head;
}

} // namespace orlev
