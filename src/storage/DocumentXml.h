#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>

namespace orlev {

class AnalysisDocument;

// ---- Writing ---------------------------------------------------------------

// The whole document as a new XML document: "root" holding
// "dokumentinformation", "preferences" (settings and column arrays) and then,
// flat, every element's record in time order (each event, its causes in
// pre-order, its barrier, its deviation, its text boxes). Changes nothing.
QDomDocument DokToXML(const AnalysisDocument& document);

// The document as the UTF-8 text of a document file; the same text is kept
// as an undo state and written to the autosave file.
QByteArray documentXmlText(const AnalysisDocument& document);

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

// Rebuilds the document's events from `text` and sets the settings and
// column arrays the text holds. Damage is told to the user through the
// platform's message box with the texts of the string table, one message per
// kind of damage, and never stops the program; a text that is no document
// changes nothing and tells nothing (its caller names the file). The selection is cleared (the old elements are gone); files,
// title and undo history are left alone; nothing is renumbered or laid out.
// Runs the document's afterRead hook unless the reading ended early.
ReadOutcome DokFromXML(AnalysisDocument& document, const QString& text);

} // namespace orlev
