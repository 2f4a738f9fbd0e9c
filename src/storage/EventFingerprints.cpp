#include "storage/EventFingerprints.h"

#include "core/ParallelRanges.h"
#include "document/AnalysisDocument.h"
#include "model/Handelse.h"
#include "storage/DocumentXml.h"
#include "storage/ElementRecords.h"
#include "storage/HashSink.h"
#include "storage/XmlSink.h"

namespace orlev {

namespace {

// Below this many events per thread, starting threads costs more than it saves.
constexpr size_t kEventsPerThread = 200;

const AnalysisDocument::RecordFingerprints& computed(const AnalysisDocument& document)
{
    AnalysisDocument::RecordFingerprints& memo = document.recordFingerprints;
    if (memo.valid && memo.stillScopes > 0)
        return memo;
    HashSink sink;
    writeDocumentHead(document, sink);
    memo.head = sink.take();
    const size_t count = document.Handelserna.size();
    memo.events.resize(count);
    memo.shapes.resize(count);
    // Hashing only reads the events, each into its own slots, so large
    // documents share the work among threads while this one waits.
    forEachRangeInParallel(count, kEventsPerThread, [&](size_t begin, size_t end) {
        HashSink rangeSink;
        for (size_t i = begin; i < end; ++i) {
            ElementRecords::writeEventRecords(*document.Handelserna[i], rangeSink);
            const RecordFingerprints prints = rangeSink.takeBoth();
            memo.events[i] = prints.whole;
            memo.shapes[i] = prints.shape;
        }
    });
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
