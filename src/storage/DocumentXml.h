#pragma once

#include "document/AnalysisDocument.h"
#include "document/TextChunks.h"

#include <QByteArray>
#include <QDomDocument>
#include <QString>

#include <memory>
#include <optional>

namespace orlev {

class Handelse;
class XmlSink;

// ---- Writing ---------------------------------------------------------------

// The whole document as a new XML document: "root" holding
// "dokumentinformation", "preferences" (settings and column arrays) and then,
// flat, every element's record in time order (each event, its causes in
// pre-order, its barrier, its deviation, its text boxes). Changes nothing.
QDomDocument DokToXML(const AnalysisDocument& document);

// The document as the UTF-8 text of a document file; the same text is kept
// as an undo state and written to the autosave file.
QByteArray documentXmlText(const AnalysisDocument& document);

// The same text made of chunks: the head (everything before the events), one
// chunk with each event's records (the event, its causes, barrier, deviation
// and text boxes) and the tail. An event whose records are as in `previous`
// keeps that chunk and its bytes; only the others are written. The bytes,
// joined, are byte for byte documentXmlText's.
WrittenText writeDocumentChunks(const AnalysisDocument& document, const WrittenText& previous);

// The chunks alone, without their bytes: what the document would write, for
// comparing.
ChunkedText documentChunks(const AnalysisDocument& document, const WrittenText& previous);

// Everything written before the events: the root opened, the document
// information and the preferences.
void writeDocumentHead(const AnalysisDocument& document, XmlSink& sink);

// The fingerprint of an event's chunk, written into a hashing sink.
Fingerprint eventFingerprint(const Handelse& event);

// ---- Reading ---------------------------------------------------------------

// How a reading of a document text ended.
enum class ReadOutcome {
    Read,             // read as it stood
    ReadWithWarnings, // read, but damage was found and told (a count, a record, a version)
    Repaired,         // did not parse; read after removing the characters XML cannot hold
    Salvaged,         // broke off even after the repair: the complete records before the break
    Unreadable,       // nothing of a document before the break: no events, settings as before
    ForeignProduct,   // a document of the sibling product: its window is to be closed
    NotADocument,     // another kind of XML text, or none holding document data: nothing taken
};

// The text of a document file's bytes: UTF-8, a leading byte-order mark
// left out.
QString documentFileText(const QByteArray& bytes);

// How a document text reads.
enum class TextReading {
    Whole,  // a whole document of this program, with nothing the reader would tell
    CutOff, // it ends before its document does (an empty text too): a write cut short
    Other,  // anything else: damage, another product's document, no document
};

// Reads `text` as DokFromXML does, but changes nothing and tells nothing. A
// text too large for the memory throws std::bad_alloc.
TextReading readingOf(const QString& text);

// Rebuilds the document's events from `text` and sets the settings and
// column arrays the text holds. Damage is told to the user through the
// platform's message box with the texts of the string table, one message per
// kind of damage, and never stops the program; a text that is no document
// changes nothing and tells nothing (its caller names the file). The selection is cleared (the old elements are gone); files,
// title and undo history are left alone; nothing is renumbered or laid out,
// and the views are not told (the document's session does both).
ReadOutcome DokFromXML(AnalysisDocument& document, const QString& text);

// Reads one event's chunk as writeDocumentChunks wrote it: the event's record
// and those of everything attached to it. None when the text is anything
// else, or anything the reader would warn about; tells nothing. `context`
// gives the settings the reading starts from; it is not changed.
std::unique_ptr<Handelse> readEventRecords(const AnalysisDocument& context, const QByteArray& records);

// Reads the head of a document text as writeDocumentChunks wrote it, joined
// to its tail with no events between: the settings and columns, read over
// `start` as DokFromXML reads them over the document's. None when the text
// is anything else, or anything the reader would warn about; tells nothing.
std::optional<AnalysisDocument::Head> readDocumentHead(const AnalysisDocument::Head& start,
                                                      const QByteArray& headAndTail);

} // namespace orlev
