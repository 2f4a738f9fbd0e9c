#include "storage/ChunkCompression.h"

#include "storage/BackgroundWriter.h"

#include <QList>

#include <deque>

namespace orlev {

namespace {

using Batch = std::vector<std::weak_ptr<TextChunk>>;

// The batches of the newest states, oldest first.
constexpr size_t kBatchesHeldAsWritten = 2;

// Text packed in one step: a few milliseconds of work.
constexpr qsizetype kBytesPackedPerStep = 512 * 1024;

std::deque<Batch>& heldBatches()
{
    static std::deque<Batch> batches;
    return batches;
}

struct PackingStepHooks {
    std::function<void()> begins;
    std::function<void()> ends;
};

PackingStepHooks& packingStepHooks()
{
    static PackingStepHooks hooks;
    return hooks;
}

void packOnWorker(const Batch& batch)
{
    // The packing thread gets the texts (shared, never changed) and hands back the
    // packed forms; the chunks themselves stay with the UI thread.
    QList<QByteArray> raw;
    raw.reserve(static_cast<qsizetype>(batch.size()));
    Batch targets;
    targets.reserve(batch.size());
    for (const auto& held : batch) {
        const ChunkPtr chunk = held.lock();
        // A chunk packed already is not unpacked to be packed again.
        QByteArray bytes = chunk ? chunk->unpackedBytes() : QByteArray();
        if (!bytes.isEmpty()) {
            raw.push_back(std::move(bytes));
            targets.push_back(held);
        }
    }
    if (targets.empty())
        return;
    auto packed = std::make_shared<QList<QByteArray>>();
    // On the packing thread, beside the autosave writes, which never wait
    // for it: a change that moved every event of a large document hands over
    // tens of megabytes. In steps of a bounded size, each timed on its own.
    BackgroundWriter::instance().postInSteps(
        [raw = std::move(raw), packed, hooks = packingStepHooks()] {
            if (hooks.begins)
                hooks.begins();
            if (packed->isEmpty())
                packed->reserve(raw.size());
            qsizetype stepBytes = 0;
            while (packed->size() < raw.size() && stepBytes < kBytesPackedPerStep) {
                const QByteArray& text = raw.at(packed->size());
                packed->push_back(TextChunk::packedForm(text));
                stepBytes += text.size();
            }
            if (hooks.ends)
                hooks.ends();
            return packed->size() < raw.size();
        },
        [targets = std::move(targets), packed] {
            for (size_t i = 0; i < targets.size() && i < static_cast<size_t>(packed->size()); ++i) {
                if (const ChunkPtr chunk = targets[i].lock())
                    chunk->installPacked(std::move((*packed)[static_cast<qsizetype>(i)]));
            }
        });
}

} // namespace

void setPackingStepHookForTesting(std::function<void()> begins, std::function<void()> ends)
{
    packingStepHooks() = PackingStepHooks{std::move(begins), std::move(ends)};
}

void scheduleCompression(std::vector<ChunkPtr> chunks)
{
    if (chunks.empty())
        return;
    std::deque<Batch>& batches = heldBatches();
    batches.emplace_back(chunks.begin(), chunks.end());
    while (batches.size() > kBatchesHeldAsWritten) {
        packOnWorker(batches.front());
        batches.pop_front();
    }
}

} // namespace orlev
