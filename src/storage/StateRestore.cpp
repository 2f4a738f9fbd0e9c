#include "storage/StateRestore.h"

#include "document/AnalysisDocument.h"
#include "document/EventPlacement.h"
#include "model/Avvikelse.h"
#include "model/Handelse.h"
#include "storage/DocumentXml.h"
#include "storage/EventFingerprints.h"

#include <QHash>

#include <deque>

namespace orlev {

WrittenText writtenTextOf(const ChunkedText& target, const WrittenText& known)
{
    QHash<Fingerprint, size_t> byFingerprint;
    byFingerprint.reserve(static_cast<qsizetype>(known.chunked.chunks.size()));
    for (size_t i = 0; i < known.chunked.chunks.size(); ++i)
        byFingerprint.insert(known.chunked.chunks[i]->fingerprint(), i);
    WrittenText result;
    result.pieces.reserve(target.chunks.size());
    result.chunked.chunks.reserve(target.chunks.size());
    for (const ChunkPtr& chunk : target.chunks) {
        const auto found = byFingerprint.constFind(chunk->fingerprint());
        if (found != byFingerprint.cend())
            result.append(chunk, known.bytesOf(*found));
        else
            result.append(chunk, chunk->text());
    }
    return result;
}

namespace {

// Where each of the document's events can go: the places of the events with
// a fingerprint, taken one by one (two events may have the same records).
class EventsByFingerprint {
public:
    explicit EventsByFingerprint(const ChunkedText& current)
    {
        const std::vector<ChunkPtr>& chunks = current.chunks;
        places_.reserve(static_cast<qsizetype>(chunks.size()));
        for (size_t i = 1; i + 1 < chunks.size(); ++i)
            places_[chunks[i]->fingerprint()].push_back(i - 1);
    }

    // The place of an unused event with `fingerprint`, preferring `wanted`;
    // -1 when there is none left.
    qsizetype take(const Fingerprint& fingerprint, size_t wanted)
    {
        const auto found = places_.find(fingerprint);
        if (found == places_.end() || found->empty())
            return -1;
        std::deque<size_t>& places = *found;
        for (auto it = places.begin(); it != places.end(); ++it) {
            if (*it == wanted) {
                places.erase(it);
                return static_cast<qsizetype>(wanted);
            }
        }
        const size_t place = places.front();
        places.pop_front();
        return static_cast<qsizetype>(place);
    }

private:
    QHash<Fingerprint, std::deque<size_t>> places_;
};

// The links of events, kept to be put back when a restore is given up.
class SavedLinks {
public:
    explicit SavedLinks(const std::vector<std::unique_ptr<Handelse>>& events)
    {
        links_.reserve(events.size());
        for (const auto& event : events)
            links_.push_back({event.get(), event->parent, event->child});
    }
    void putBack() const
    {
        for (const Link& link : links_) {
            link.event->parent = link.parent;
            link.event->child = link.child;
        }
    }

private:
    struct Link {
        Handelse* event;
        QUORObjekt* parent;
        QUORObjekt* child;
    };
    std::vector<Link> links_;
};

} // namespace

bool linkLikeState(const std::vector<Handelse*>& events, const ChunkedText& target,
                   const std::vector<bool>& writesItsChunk)
{
    if (target.chunks.size() != events.size() + 2)
        return false;
    for (size_t i = 0; i < events.size(); ++i) {
        Handelse& event = *events[i];
        QUORObjekt* before = i > 0 ? events[i - 1] : nullptr;
        QUORObjekt* after = i + 1 < events.size() ? events[i + 1] : nullptr;
        // Its neighbours are the ones it had: its record stays as it was.
        if (i < writesItsChunk.size() && writesItsChunk[i] && event.parent == before
            && (event.child == after || !event.child))
            continue;
        event.parent = before;
        const Fingerprint& wanted = target.chunks[i + 1]->fingerprint();
        event.child = after;
        if (eventFingerprint(event) == wanted)
            continue;
        event.child = nullptr;
        if (eventFingerprint(event) != wanted)
            return false;
    }
    return true;
}

namespace {

// How an event of the target state is made.
enum class Source : char {
    Kept,   // a document event that writes the target's chunk as it is
    Placed, // a document event of the same shape, given the chunk's placement
    Read,   // read from the chunk's text
};

// The placements of events, kept to be put back when a restore is given up.
class SavedPlacements {
public:
    void save(Handelse& event) { saved_.push_back({&event, placementOf(event)}); }
    void putBack() const
    {
        for (const auto& [event, placement] : saved_)
            applyPlacement(*event, placement);
    }

private:
    std::vector<std::pair<Handelse*, EventPlacement>> saved_;
};

// For each target event not kept as it is: a document event not taken yet
// whose shape is the chunk's, taken in order (events keep their order when
// others are inserted or removed before them).
void matchShapes(const ChunkedText& current, const std::vector<ChunkPtr>& wanted,
                 std::vector<qsizetype>& from, std::vector<Source>& sources)
{
    const std::vector<ChunkPtr>& have = current.chunks;
    std::vector<bool> taken(have.size() - 2, false);
    for (const qsizetype place : from) {
        if (place >= 0)
            taken[static_cast<size_t>(place)] = true;
    }
    QHash<Fingerprint, std::deque<size_t>> free;
    for (size_t j = 0; j < taken.size(); ++j) {
        if (!taken[j] && have[j + 1]->event())
            free[have[j + 1]->event()->shape].push_back(j);
    }
    if (free.isEmpty())
        return;
    for (size_t i = 0; i < from.size(); ++i) {
        const TextChunk::EventShape* shape = wanted[i + 1]->event();
        if (from[i] >= 0 || !shape)
            continue;
        const auto found = free.find(shape->shape);
        if (found == free.end() || found->empty())
            continue;
        from[i] = static_cast<qsizetype>(found->front());
        found->pop_front();
        sources[i] = Source::Placed;
    }
}

// The check that the events, as placed and linked, write the state's event
// chunks exactly, each hashed afresh: what matched by a fingerprint taken
// earlier (an event kept as it is) is looked at again too, so a fault
// anywhere on the way shows here, before the document takes the events,
// and the caller reads the whole state instead. Hashing is a fraction of
// writing the text, and shared among threads.
bool writesEveryChunk(const std::vector<Handelse*>& order, const ChunkedText& target)
{
    const std::vector<Fingerprint> written = freshEventFingerprints(order);
    for (size_t i = 0; i < written.size(); ++i) {
        if (written[i] != target.chunks[i + 1]->fingerprint())
            return false;
    }
    return true;
}

} // namespace

bool restoreChangedEvents(AnalysisDocument& document, const ChunkedText& target)
{
    const std::vector<ChunkPtr>& wanted = target.chunks;
    if (wanted.size() < 2)
        return false;
    // The document as it is now, in chunks: normally all of them those of the
    // state it showed, so this only runs the hashing sink over the events.
    const WrittenText& lastWritten = document.history.lastWritten;
    const ChunkedText current = documentChunks(document, lastWritten);
    const std::vector<ChunkPtr>& have = current.chunks;
    if (have.front()->fingerprint() != wanted.front()->fingerprint()
        || have.back()->fingerprint() != wanted.back()->fingerprint())
        return false;

    // Everything that can fail comes first: the document is untouched until
    // events are placed, and their placements and links are put back when a
    // later step fails.
    const size_t count = wanted.size() - 2;
    EventsByFingerprint places(current);
    std::vector<qsizetype> from(count, -1); // the document's event for each place, or -1
    std::vector<Source> sources(count, Source::Read);
    for (size_t i = 0; i < count; ++i) {
        from[i] = places.take(wanted[i + 1]->fingerprint(), i);
        if (from[i] >= 0)
            sources[i] = Source::Kept;
    }
    matchShapes(current, wanted, from, sources);
    std::vector<std::unique_ptr<Handelse>> read;
    for (size_t i = 0; i < count; ++i) {
        if (sources[i] != Source::Read)
            continue;
        std::unique_ptr<Handelse> event = readEventRecords(document, wanted[i + 1]->text());
        if (!event)
            return false;
        read.push_back(std::move(event));
    }
    std::vector<Handelse*> order;
    order.reserve(count);
    auto fresh = read.begin();
    for (size_t i = 0; i < count; ++i)
        order.push_back(sources[i] != Source::Read
                            ? document.Handelserna[static_cast<size_t>(from[i])].get()
                            : (fresh++)->get());
    // An event kept as it is still writes its chunk only while the events
    // beside it keep their identifiers, which its links name.
    const auto keptAsIs = [&](size_t i) { return i >= count || sources[i] == Source::Kept; };
    std::vector<bool> writesItsChunk(count, false);
    for (size_t i = 0; i < count; ++i)
        writesItsChunk[i] = keptAsIs(i) && keptAsIs(i + 1) && (i == 0 || keptAsIs(i - 1));
    // Placed and linked in their new order, every event must write its chunk
    // exactly.
    const SavedLinks links(document.Handelserna);
    SavedPlacements placements;
    const auto giveUp = [&] {
        placements.putBack();
        links.putBack();
    };
    WrittenText shown;
    try {
        bool placed = true;
        for (size_t i = 0; i < count && placed; ++i) {
            if (sources[i] != Source::Placed)
                continue;
            placements.save(*order[i]);
            placed = applyPlacement(*order[i], wanted[i + 1]->event()->placement);
        }
        if (!placed || !linkLikeState(order, target, writesItsChunk)
            || !writesEveryChunk(order, target)) {
            giveUp();
            return false;
        }
        // The state's text, unpacked only for a restore that goes ahead;
        // memory may still run out here.
        shown = writtenTextOf(target, lastWritten);
    } catch (...) {
        giveUp();
        throw;
    }

    // From here on nothing fails.
    std::vector<std::unique_ptr<Handelse>> events;
    events.reserve(count);
    document.clearSelection();
    fresh = read.begin();
    for (size_t i = 0; i < count; ++i) {
        if (sources[i] != Source::Read)
            events.push_back(std::move(document.Handelserna[static_cast<size_t>(from[i])]));
        else
            events.push_back(std::move(*fresh++));
        // No box of a deviation is marked, as after a full reading.
        if (events.back()->HarAvvikelse())
            events.back()->Avvikelsen->andraRutanMarkerad = false;
    }
    document.Handelserna = std::move(events);
    document.history.lastWritten = std::move(shown);
#ifndef NDEBUG
    // The whole text, which the check above stands for in every build.
    Q_ASSERT_X(documentXmlText(document) == document.history.lastWritten.joined(), "restoreChangedEvents",
               "the restored document does not write the state's text");
#endif
    return true;
}

} // namespace orlev
