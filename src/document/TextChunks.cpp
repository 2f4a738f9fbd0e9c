#include "document/TextChunks.h"

#include "document/TextPacking.h"

#include <cstring>
#include <new>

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

} // namespace

// Texts are told apart by their lengths, which go in first.
void Fingerprinter::absorbBytes(const char* data, size_t length)
{
    absorb(length ^ 0x5bd1e9955bd1e995ULL);
    // Long texts (descriptions) go 32 bytes at a time through four lanes
    // that do not wait for each other, then into the two.
    if (length >= 32) {
        quint64 lanes[4] = {high_, low_, high_ ^ kPrime3, low_ + kPrime4};
        for (; length >= 32; data += 32, length -= 32) {
            for (int k = 0; k < 4; ++k) {
                quint64 word;
                std::memcpy(&word, data + 8 * k, 8);
                lanes[k] = rotateLeft(lanes[k] + word * kPrime2, 31) * kPrime1;
            }
        }
        for (const quint64 lane : lanes)
            absorb(lane);
    }
    for (; length >= 8; data += 8, length -= 8) {
        quint64 word;
        std::memcpy(&word, data, 8);
        absorb(word);
    }
    if (length > 0) {
        quint64 word = 0;
        std::memcpy(&word, data, length);
        absorb(word);
    }
}

void Fingerprinter::addMarker(char marker)
{
    absorb(static_cast<quint64>(static_cast<unsigned char>(marker)) | 0xa5a5a5a5a5a5a500ULL);
}

void Fingerprinter::addText(QStringView text)
{
    absorbBytes(reinterpret_cast<const char*>(text.data()), static_cast<size_t>(text.size()) * sizeof(QChar));
}

void Fingerprinter::addBytes(const QByteArray& bytes)
{
    absorbBytes(bytes.constData(), static_cast<size_t>(bytes.size()));
}

Fingerprint Fingerprinter::take()
{
    const Fingerprint result{avalanche(high_ ^ rotateLeft(low_, 17)), avalanche(low_ + high_ * kPrime3)};
    high_ = 0;
    low_ = 0;
    return result;
}

namespace {

// Text converted to UTF-8 may come with room for three times its length; a
// chunk can stay as written for a while, so it keeps no more than it holds.
QByteArray withoutSpareRoom(QByteArray text)
{
    if (text.capacity() > text.size() + text.size() / 8)
        text.squeeze();
    return text;
}

} // namespace

TextChunk::TextChunk(Fingerprint fingerprint, QByteArray text)
    : fingerprint_(fingerprint), size_(text.size()), raw_(withoutSpareRoom(std::move(text)))
{
}

TextChunk::TextChunk(Fingerprint fingerprint, QByteArray text, EventShape event)
    : fingerprint_(fingerprint),
      size_(text.size()),
      event_(std::make_unique<const EventShape>(std::move(event))),
      raw_(withoutSpareRoom(std::move(text)))
{
}

namespace {

std::function<bool(const TextChunk&)>& unpackFailure()
{
    static std::function<bool(const TextChunk&)> fails;
    return fails;
}

} // namespace

void setUnpackFailureForTesting(std::function<bool(const TextChunk&)> fails)
{
    unpackFailure() = std::move(fails);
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
    QByteArray unpacked = qUncompress(packed);
    if (unpackFailure() && unpackFailure()(*this))
        unpacked = QByteArray();
    // Unpacking gives nothing when memory runs out. Only non-empty texts are
    // packed, so anything but the whole text is that failure, told as such:
    // an empty event or head would read as a document with less in it.
    if (unpacked.size() != size_)
        throw std::bad_alloc();
    return unpacked;
}

QByteArray TextChunk::unpackedBytes() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return packed_.isEmpty() ? raw_ : QByteArray();
}

void TextChunk::pack()
{
    const QByteArray raw = unpackedBytes();
    if (!raw.isEmpty())
        installPacked(packedForm(raw));
}

QByteArray TextChunk::packedForm(const QByteArray& raw)
{
    return packText(raw);
}

void TextChunk::installPacked(QByteArray packed)
{
    if (packed.isEmpty())
        return;
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!packed_.isEmpty())
        return;
    packed_ = std::move(packed);
    raw_ = QByteArray();
}

qsizetype TextChunk::heldBytes() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return packed_.isEmpty() ? raw_.capacity() : packed_.capacity();
}

QByteArray joinPieces(const std::vector<QByteArray>& pieces)
{
    if (pieces.size() == 1)
        return pieces.front();
    qsizetype total = 0;
    for (const QByteArray& piece : pieces)
        total += piece.size();
    QByteArray joined;
    joined.reserve(total);
    for (const QByteArray& piece : pieces)
        joined += piece;
    return joined;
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

void WrittenText::append(ChunkPtr chunk, QByteArray bytes)
{
    pieces.push_back(std::move(bytes));
    chunked.chunks.push_back(std::move(chunk));
}

QByteArray WrittenText::joined() const
{
    return joinPieces(pieces);
}

} // namespace orlev
