#include "document/TextPacking.h"

#include <zlib.h>

#include <limits>

namespace orlev {

namespace {

// Bytes before the zlib stream: the length of the text as written.
constexpr qsizetype kLengthBytes = 4;

// The fastest level: it already takes most of what packing can.
constexpr int kLevel = 1;

// One thread's zlib stream, set up once and reset between texts.
class KeptStream {
public:
    KeptStream() = default;
    ~KeptStream()
    {
        if (ready_)
            deflateEnd(&stream_);
    }
    KeptStream(const KeptStream&) = delete;
    KeptStream& operator=(const KeptStream&) = delete;

    // The stream, ready for a new text; nullptr when it cannot be set up.
    z_stream* fresh()
    {
        if (!ready_) {
            stream_ = z_stream{};
            // What compress2, and so qCompress, sets up: the largest window
            // and the default memory level.
            ready_ = deflateInit2(&stream_, kLevel, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
            return ready_ ? &stream_ : nullptr;
        }
        return deflateReset(&stream_) == Z_OK ? &stream_ : nullptr;
    }

private:
    z_stream stream_{};
    bool ready_ = false;
};

} // namespace

QByteArray packText(const QByteArray& raw)
{
    // Too short for the length and a stream to be shorter than the text; too
    // long for one call of zlib (and for the length's four bytes).
    if (raw.size() <= kLengthBytes + 1 || raw.size() > static_cast<qsizetype>(std::numeric_limits<uInt>::max()))
        return {};
    thread_local KeptStream kept;
    z_stream* stream = kept.fresh();
    if (!stream)
        return {};
    // Room for anything shorter than the text: a stream that does not end
    // within it gains nothing.
    QByteArray packed(raw.size() - 1, Qt::Uninitialized);
    const auto length = static_cast<quint32>(raw.size());
    packed[0] = static_cast<char>(length >> 24);
    packed[1] = static_cast<char>(length >> 16);
    packed[2] = static_cast<char>(length >> 8);
    packed[3] = static_cast<char>(length);
    stream->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
    stream->avail_in = static_cast<uInt>(raw.size());
    stream->next_out = reinterpret_cast<Bytef*>(packed.data() + kLengthBytes);
    stream->avail_out = static_cast<uInt>(packed.size() - kLengthBytes);
    if (deflate(stream, Z_FINISH) != Z_STREAM_END)
        return {};
    packed.resize(kLengthBytes + static_cast<qsizetype>(stream->total_out));
    packed.squeeze();
    return packed;
}

} // namespace orlev
