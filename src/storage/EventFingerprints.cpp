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

// Hashes `count` events, eventAt(i) the i-th, into whole[i] (and shapes[i]
// when given). Hashing only reads the events, each into its own slots, so
// large documents share the work among threads while this one waits.
template <typename EventAt>
void hashEvents(size_t count, EventAt eventAt, std::vector<Fingerprint>& whole,
                std::vector<Fingerprint>* shapes)
{
    whole.resize(count);
    if (shapes)
        shapes->resize(count);
    forEachRangeInParallel(count, kEventsPerThread, [&](size_t begin, size_t end) {
        HashSink rangeSink;
        for (size_t i = begin; i < end; ++i) {
            ElementRecords::writeEventRecords(eventAt(i), rangeSink);
            const RecordFingerprints prints = rangeSink.takeBoth();
            whole[i] = prints.whole;
            if (shapes)
                (*shapes)[i] = prints.shape;
        }
    });
}

const AnalysisDocument::RecordFingerprints& computed(const AnalysisDocument& document)
{
    AnalysisDocument::RecordFingerprints& memo = document.recordFingerprints;
    if (memo.valid && memo.stillScopes > 0)
        return memo;
    HashSink sink;
    writeDocumentHead(document, sink);
    memo.head = sink.take();
    hashEvents(
        document.Handelserna.size(),
        [&](size_t i) -> const Handelse& { return *document.Handelserna[i]; }, memo.events,
        &memo.shapes);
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

std::vector<Fingerprint> freshEventFingerprints(const std::vector<Handelse*>& events)
{
    std::vector<Fingerprint> whole;
    hashEvents(
        events.size(), [&](size_t i) -> const Handelse& { return *events[i]; }, whole, nullptr);
    return whole;
}

} // namespace orlev
