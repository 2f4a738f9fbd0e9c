#include "storage/ChunkCompression.h"

#include "storage/BackgroundWriter.h"

#include <QList>

namespace orlev {

void scheduleCompression(std::vector<ChunkPtr> chunks)
{
    if (chunks.empty())
        return;
    // The worker gets the texts (shared, never changed) and hands back the
    // packed forms; the chunks themselves stay with the UI thread.
    QList<QByteArray> raw;
    raw.reserve(static_cast<qsizetype>(chunks.size()));
    std::vector<std::weak_ptr<TextChunk>> targets;
    targets.reserve(chunks.size());
    for (const ChunkPtr& chunk : chunks) {
        raw.push_back(chunk->text());
        targets.emplace_back(chunk);
    }
    auto packed = std::make_shared<QList<QByteArray>>();
    BackgroundWriter::instance().post(
        [raw = std::move(raw), packed] {
            packed->reserve(raw.size());
            for (const QByteArray& text : raw)
                packed->push_back(TextChunk::packedForm(text));
        },
        [targets = std::move(targets), packed] {
            for (size_t i = 0; i < targets.size() && i < static_cast<size_t>(packed->size()); ++i) {
                if (const ChunkPtr chunk = targets[i].lock())
                    chunk->installPacked(std::move((*packed)[static_cast<qsizetype>(i)]));
            }
        });
}

} // namespace orlev
