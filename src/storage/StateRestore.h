#pragma once

#include "document/TextChunks.h"

#include <vector>

namespace orlev {

class AnalysisDocument;
class Handelse;

// The text of `target`, with the bytes of the chunks it shares with `known`
// (by fingerprint) taken from `known`; only the others are unpacked.
WrittenText writtenTextOf(const ChunkedText& target, const WrittenText& known);

// Links the events, in this order, as the state's chunks have them: each
// to the event before it, and to the one after it where its chunk names
// that one (a state recorded after a renumbering) or to none (a state
// recorded after a reading, which links nothing forward). An event marked in
// `writesItsChunk` already writes its chunk with the links it has; when
// those are still right it is left as it is. False when some event still
// does not write its chunk.
bool linkLikeState(const std::vector<Handelse*>& events, const ChunkedText& target,
                   const std::vector<bool>& writesItsChunk = {});

// Makes the document show `target` by rebuilding only the events whose
// chunks the document's own events do not match, and reading just those
// chunks. The events that match are kept as they are, moved into their new
// places. The head (document information, settings, columns) must already be
// the target's. As a full reading would, it clears the selection, and the
// history's last written text becomes `target`'s. Before the document takes
// them, the events as placed and linked are hashed afresh and must write the
// state's event chunks exactly, in every build. False, with nothing changed,
// when the state cannot be shown this way (another head, a chunk that does
// not read back to itself, events that would not write the state): the
// caller reads the whole text instead. Throws std::bad_alloc, with nothing
// changed, when memory runs out (a chunk that cannot be unpacked).
bool restoreChangedEvents(AnalysisDocument& document, const ChunkedText& target);

} // namespace orlev
