#include "document/TextChunks.h"

#include <QHash>

namespace orlev {

namespace {

// The finishing step of a well-known 64-bit hash: every input bit moves
// every output bit.
quint64 avalanche(quint64 x)
{
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
}

constexpr size_t kHighSeed = 0x9e3779b97f4a7c15ULL;
constexpr size_t kLowSeed = 0x2545f4914f6cdd1dULL;

} // namespace

void Fingerprinter::mix(quint64 first, quint64 second)
{
    high_ = avalanche(high_ ^ first) + 0x632be59bd9b4e019ULL;
    low_ = avalanche(low_ + second) ^ 0x8cb92ba72f3d8dd7ULL;
}

void Fingerprinter::addMarker(char marker)
{
    const auto value = static_cast<quint64>(static_cast<unsigned char>(marker)) << 56;
    mix(value, ~value);
}

void Fingerprinter::addText(QStringView text)
{
    const size_t bytes = static_cast<size_t>(text.size()) * sizeof(QChar);
    mix(qHashBits(text.data(), bytes, kHighSeed) ^ bytes, qHashBits(text.data(), bytes, kLowSeed) + bytes);
}

void Fingerprinter::addBytes(const QByteArray& bytes)
{
    const auto length = static_cast<size_t>(bytes.size());
    mix(qHashBits(bytes.constData(), length, kHighSeed) ^ length,
        qHashBits(bytes.constData(), length, kLowSeed) + length);
}

Fingerprint Fingerprinter::take()
{
    const Fingerprint result{high_, low_};
    high_ = 0;
    low_ = 0;
    return result;
}

TextChunk::TextChunk(Fingerprint fingerprint, QByteArray text)
    : fingerprint_(fingerprint), size_(text.size()), raw_(std::move(text))
{
}

QByteArray TextChunk::text() const
{
    QByteArray packed;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (packed_.isEmpty())
            return raw_;
        packed = packed_;
    }
    return qUncompress(packed);
}

void TextChunk::pack()
{
    QByteArray raw;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!packed_.isEmpty() || raw_.isEmpty())
            return;
        raw = raw_;
    }
    // Level 1 costs little and already takes most of what packing can.
    QByteArray packed = qCompress(raw, 1);
    if (packed.size() >= raw.size())
        return; // too short to gain anything
    packed.squeeze();
    const std::lock_guard<std::mutex> lock(mutex_);
    packed_ = std::move(packed);
    raw_ = QByteArray();
}

qsizetype TextChunk::heldBytes() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return packed_.isEmpty() ? raw_.capacity() : packed_.capacity();
}

QByteArray ChunkedText::text() const
{
    qsizetype total = 0;
    for (const ChunkPtr& chunk : chunks)
        total += chunk->size();
    QByteArray joined;
    joined.reserve(total);
    for (const ChunkPtr& chunk : chunks)
        joined += chunk->text();
    return joined;
}

bool ChunkedText::sameTextAs(const ChunkedText& other) const
{
    if (chunks.size() != other.chunks.size())
        return false;
    for (size_t i = 0; i < chunks.size(); ++i) {
        if (chunks[i] != other.chunks[i] && chunks[i]->fingerprint() != other.chunks[i]->fingerprint())
            return false;
    }
    return true;
}

void WrittenText::append(ChunkPtr chunk, QByteArrayView bytes)
{
    offsets.push_back(text.size());
    text += bytes;
    chunked.chunks.push_back(std::move(chunk));
}

QByteArrayView WrittenText::viewOf(size_t index) const
{
    return QByteArrayView(text).sliced(offsets.at(index), chunked.chunks.at(index)->size());
}

} // namespace orlev
