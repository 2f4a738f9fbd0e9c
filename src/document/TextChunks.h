#pragma once

#include "document/EventPlacement.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace orlev {

// What identifies a piece of written text without keeping the text: 128
// bits, so two different pieces of one document never share one in practice.
struct Fingerprint {
    quint64 high = 0;
    quint64 low = 0;
    friend bool operator==(const Fingerprint& a, const Fingerprint& b)
    {
        return a.high == b.high && a.low == b.low;
    }
    friend bool operator!=(const Fingerprint& a, const Fingerprint& b) { return !(a == b); }
};

inline size_t qHash(const Fingerprint& fingerprint, size_t seed = 0) noexcept
{
    return static_cast<size_t>(fingerprint.low ^ seed);
}

// Builds a fingerprint from a run of texts and markers; the order, the
// lengths and the markers all count, so "ab" + "c" differs from "a" + "bc".
class Fingerprinter {
public:
    void addMarker(char marker);
    void addText(QStringView text);
    void addBytes(const QByteArray& bytes);
    // A number as its 64 bits (a value that is written as text later).
    void addNumber(quint64 number) { absorb(number); }
    // The fingerprint of what was added, and a fresh start.
    Fingerprint take();

private:
    static quint64 rotateLeft(quint64 x, int bits) { return (x << bits) | (x >> (64 - bits)); }
    static constexpr quint64 kPrime1 = 0x9e3779b185ebca87ULL;
    static constexpr quint64 kPrime2 = 0xc2b2ae3d27d4eb4fULL;
    static constexpr quint64 kPrime3 = 0x165667b19e3779f9ULL;
    static constexpr quint64 kPrime4 = 0x85ebca77c2b2ae63ULL;

    // Two lanes of a well-known 64-bit streaming hash, each with its own
    // multipliers and rotation, take every 8 bytes in turn.
    void absorb(quint64 word)
    {
        high_ = rotateLeft(high_ + word * kPrime2, 31) * kPrime1;
        low_ = rotateLeft(low_ ^ (word * kPrime4), 27) * kPrime3 + kPrime2;
    }
    void absorbBytes(const char* data, size_t length);

    quint64 high_ = 0;
    quint64 low_ = 0;
};

// One piece of a written document text, made once and never changed: the
// undo states that hold the same piece share it. Its bytes may be packed
// (compressed) later, from any thread; text() gives the same bytes before,
// during and after.
class TextChunk {
public:
    // What an event's chunk knows of the event written: the fingerprint of
    // its shape and the placement it had (see EventPlacement).
    struct EventShape {
        Fingerprint shape;
        EventPlacement placement;
    };

    TextChunk(Fingerprint fingerprint, QByteArray text);
    TextChunk(Fingerprint fingerprint, QByteArray text, EventShape event);
    TextChunk(const TextChunk&) = delete;
    TextChunk& operator=(const TextChunk&) = delete;

    const Fingerprint& fingerprint() const { return fingerprint_; }
    // Of an event's chunk only; nullptr for the head and the tail.
    const EventShape* event() const { return event_.get(); }
    // The length of the text in bytes.
    qsizetype size() const { return size_; }
    // The bytes as written, unpacked when they were packed. Throws
    // std::bad_alloc when they cannot be unpacked whole (memory ran out):
    // part of a state is never handed on as if it were all of it.
    QByteArray text() const;
    // The bytes as written while they are not packed; nothing once they are.
    QByteArray unpackedBytes() const;
    // Packs the bytes when that makes them smaller; the text stays readable
    // from other threads all the while.
    void pack();
    // The packed form of `raw`, or nothing when packing would not make it
    // smaller. Touches no chunk: a worker thread may run it.
    static QByteArray packedForm(const QByteArray& raw);
    // Takes `packed` (packedForm of this chunk's text, or nothing) in place
    // of the written bytes.
    void installPacked(QByteArray packed);
    // Bytes the chunk holds now (packed or as written).
    qsizetype heldBytes() const;

private:
    const Fingerprint fingerprint_;
    const qsizetype size_;
    const std::unique_ptr<const EventShape> event_;
    mutable std::mutex mutex_;
    QByteArray raw_;    // until packed
    QByteArray packed_; // once packed
};

using ChunkPtr = std::shared_ptr<TextChunk>;

// While set, unpacking a packed chunk for which `fails` says true gives
// nothing, as unpacking does when memory runs out. For tests; set it while no
// other thread reads chunks, and clear it with an empty function.
void setUnpackFailureForTesting(std::function<bool(const TextChunk&)> fails);

// The pieces as one text.
QByteArray joinPieces(const std::vector<QByteArray>& pieces);

// A whole document text as its chunks, in order: what comes before the
// events, one chunk with the records of each event, what follows them.
struct ChunkedText {
    std::vector<ChunkPtr> chunks;

    // The text, joined (unpacking what was packed).
    QByteArray text() const;
    // Same text, told by the fingerprints.
    bool sameTextAs(const ChunkedText& other) const;
};

// A document text as last written: its chunks and, beside them, the bytes
// of each as written, so the next writing takes unchanged chunks from here
// instead of unpacking them. The bytes are shared with the chunks that made
// them, never copied, and never joined into one text while a change waits:
// the autosave file is joined on the worker, a saved file by the save.
struct WrittenText {
    ChunkedText chunked;
    std::vector<QByteArray> pieces; // the bytes of each chunk, in order

    void append(ChunkPtr chunk, QByteArray bytes);
    // The bytes of chunk `index`.
    const QByteArray& bytesOf(size_t index) const { return pieces.at(index); }
    // The whole text, joined.
    QByteArray joined() const;
};

} // namespace orlev
