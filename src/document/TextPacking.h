#pragma once

#include <QByteArray>

namespace orlev {

// The packed form of `raw`: its length (four bytes, most significant first)
// and its zlib stream at the fastest level, as qCompress writes it, so
// qUncompress reads it back. Nothing when `raw` is empty, when packing would
// not make it smaller, or when memory for packing runs out (the text then
// simply stays as written).
//
// Each thread that packs keeps one zlib stream and resets it for the next
// text: a new stream for each text would have a quarter of a megabyte of
// tables allocated, touched and freed again for every event's few kilobytes
// of records.
QByteArray packText(const QByteArray& raw);

} // namespace orlev
