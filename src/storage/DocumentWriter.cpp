#include "core/ParallelRanges.h"
#include "core/ProgramVersion.h"
#include "document/AnalysisDocument.h"
#include "model/Handelse.h"
#include "storage/DocumentXml.h"
#include "storage/ElementRecords.h"
#include "storage/RecordFields.h"
#include "core/WrittenForms.h"
#include "storage/HashSink.h"
#include "storage/XmlSink.h"
#include "storage/ChunkCompression.h"
#include "storage/EventFingerprints.h"

#include <QHash>

namespace orlev {

using namespace RecordFields;

namespace {

// One block of "preferences": "count" is the list's last index.
template <typename List, typename ToText>
void writeList(XmlSink& sink, const QString& blockName, const QString& childName,
               const List& list, ToText toText)
{
    sink.startElement(blockName);
    sink.intAttribute(countAttribute, list.size() - 1);
    for (const auto& entry : list)
        sink.textElement(childName, toText(entry));
    sink.endElement();
}

void writePreferences(const AnalysisDocument& document, XmlSink& sink)
{
    sink.startElement(preferencesTag);
    const DocumentSettings& settings = document.DokumentParametrar;
    sink.startElement(dokumentParametrarTag);
    sink.intAttribute(countAttribute, settings.count() - 1);
    for (int i = 0; i < settings.count(); ++i)
        sink.textElement(settings.keyAt(i), settings.valueAt(i));
    sink.endElement();

    const auto flag = [](bool value) { return WrittenForms::fromBool(value); };
    writeList(sink, QStringLiteral("AKolumnRitas"), QStringLiteral("A"), document.AKolumnRitas, flag);
    writeList(sink, QStringLiteral("BKolumnRitas"), QStringLiteral("B"), document.BKolumnRitas, flag);
    writeList(sink, QStringLiteral("TKolumnRitas"), QStringLiteral("T"), document.TKolumnRitas, flag);
    writeList(sink, QStringLiteral("OKolumnRitas"), QStringLiteral("O"), document.OKolumnRitas, flag);
    writeList(sink, QStringLiteral("HKolumnRitas"), QStringLiteral("H"), document.HKolumnRitas, flag);
    writeList(sink, QStringLiteral("HKolumnAktiv"), QStringLiteral("aktiv"), document.HKolumnAktiv, flag);
    writeList(sink, QStringLiteral("HKolumnNamn"), QStringLiteral("namn"), document.HKolumnNamn,
              [](const QString& name) { return name; });
    sink.endElement();
}

} // namespace

void writeDocumentHead(const AnalysisDocument& document, XmlSink& sink)
{
    sink.startElement(rootTag);
    sink.startElement(dokumentinformationTag);
    sink.attribute(versionAttribute, ProgrammetsVersion());
    sink.attribute(creatorAttribute, creatorValue);
    sink.endElement();
    writePreferences(document, sink);
}

namespace {

void writeDocument(const AnalysisDocument& document, XmlSink& sink)
{
    writeDocumentHead(document, sink);
    for (const auto& event : document.Handelserna)
        ElementRecords::writeEventRecords(*event, sink);
    sink.endElement();
}

constexpr size_t kNoChunk = static_cast<size_t>(-1);

// Below this many events per thread, starting threads costs more than it saves.
constexpr size_t kEventsWrittenPerThread = 64;

// Appends the head or the tail: the chunk of `previous` at `index` when its
// bytes are the same, else a new chunk.
template <typename Collector>
void appendWhole(Collector& out, const QByteArray& bytes, const WrittenText& previous, size_t index,
                 std::vector<ChunkPtr>& made)
{
    const std::vector<ChunkPtr>& known = previous.chunked.chunks;
    if (index < known.size() && previous.bytesOf(index) == bytes) {
        out.add(known[index], previous.bytesOf(index));
        return;
    }
    Fingerprinter fingerprinter;
    fingerprinter.addBytes(bytes);
    auto chunk = std::make_shared<TextChunk>(fingerprinter.take(), bytes);
    out.add(chunk, bytes);
    made.push_back(std::move(chunk));
}

// The event chunk of `previous` with `fingerprint`: first where the event
// stood, else anywhere (events moved by an insertion or a deletion).
size_t findEventChunk(const WrittenText& previous, const QHash<Fingerprint, size_t>& byFingerprint,
                      size_t expected, const Fingerprint& fingerprint)
{
    const std::vector<ChunkPtr>& known = previous.chunked.chunks;
    if (expected + 1 < known.size() && known[expected]->fingerprint() == fingerprint)
        return expected;
    const auto found = byFingerprint.constFind(fingerprint);
    return found == byFingerprint.cend() ? kNoChunk : *found;
}

} // namespace

QDomDocument DokToXML(const AnalysisDocument& document)
{
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    DomSink sink(doc, doc);
    writeDocument(document, sink);
    return doc;
}

QByteArray documentXmlText(const AnalysisDocument& document)
{
    TextSink sink;
    writeDocument(document, sink);
    return sink.finish();
}

Fingerprint eventFingerprint(const Handelse& event)
{
    HashSink sink;
    ElementRecords::writeEventRecords(event, sink);
    return sink.take();
}

namespace {

// Where writeChunks puts what it makes: the chunks with their bytes, or the
// chunks alone.
struct ChunkCollector {
    WrittenText& result;
    bool withBytes;

    void add(ChunkPtr chunk, const QByteArray& bytes)
    {
        if (withBytes)
            result.append(std::move(chunk), bytes);
        else
            result.chunked.chunks.push_back(std::move(chunk));
    }
};

// Each event's fingerprint (the hashing sink's, computed once per change);
// only an event whose fingerprint no chunk of `previous` has is written as
// text. The head and the tail are small and always written.
WrittenText writeChunks(const AnalysisDocument& document, const WrittenText& previous, bool withBytes)
{
    const std::vector<ChunkPtr>& known = previous.chunked.chunks;
    QHash<Fingerprint, size_t> byFingerprint;
    byFingerprint.reserve(static_cast<qsizetype>(known.size()));
    for (size_t i = 1; i + 1 < known.size(); ++i)
        byFingerprint.insert(known[i]->fingerprint(), i);

    WrittenText result;
    ChunkCollector out{result, withBytes};
    if (withBytes)
        result.pieces.reserve(document.Handelserna.size() + 2);
    result.chunked.chunks.reserve(document.Handelserna.size() + 2);

    TextSink text;
    writeDocumentHead(document, text);
    std::vector<ChunkPtr> made; // new chunks, packed later on the worker
    appendWhole(out, text.takeWritten(), previous, 0, made);
    const EventPrints prints = eventPrints(document);
    const size_t count = document.Handelserna.size();
    std::vector<size_t> found(count);
    std::vector<size_t> unwritten; // events no chunk of `previous` holds
    for (size_t i = 0; i < count; ++i) {
        found[i] = findEventChunk(previous, byFingerprint, i + 1, prints.whole[i]);
        if (found[i] == kNoChunk)
            unwritten.push_back(i);
    }
    // Writing only reads the events, each into its own chunk, so a change
    // that rewrote many (an insertion renumbers every later one) shares the
    // work among threads while this one waits.
    std::vector<ChunkPtr> written(unwritten.size());
    forEachRangeInParallel(unwritten.size(), kEventsWrittenPerThread, [&](size_t begin, size_t end) {
        TextSink rangeText;
        (void)rangeText.takeWritten(); // the XML declaration, written once above
        for (size_t k = begin; k < end; ++k) {
            const Handelse& event = *document.Handelserna[unwritten[k]];
            ElementRecords::writeEventRecords(event, rangeText);
            written[k] = std::make_shared<TextChunk>(
                prints.whole[unwritten[k]], rangeText.takeWritten(),
                TextChunk::EventShape{prints.shapes[unwritten[k]], placementOf(event)});
        }
    });
    auto next = written.begin();
    for (size_t i = 0; i < count; ++i) {
        if (found[i] != kNoChunk) {
            out.add(known[found[i]], previous.bytesOf(found[i]));
            continue;
        }
        const ChunkPtr& chunk = *next++;
        out.add(chunk, chunk->text());
        made.push_back(chunk);
    }
    appendWhole(out, text.finish(), previous, known.empty() ? kNoChunk : known.size() - 1, made);
    scheduleCompression(std::move(made));
#ifndef NDEBUG
    if (withBytes)
        Q_ASSERT_X(result.joined() == documentXmlText(document), "writeDocumentChunks",
                   "the text made of chunks differs from the whole document written");
#endif
    return result;
}

} // namespace

WrittenText writeDocumentChunks(const AnalysisDocument& document, const WrittenText& previous)
{
    return writeChunks(document, previous, true);
}

ChunkedText documentChunks(const AnalysisDocument& document, const WrittenText& previous)
{
    return std::move(writeChunks(document, previous, false).chunked);
}

} // namespace orlev
