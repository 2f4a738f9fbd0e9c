#pragma once

namespace orlev {

class Handelse;
class Orsak;
class QUORObjekt;
class XmlSink;

// The XML records of the elements, written into a sink: the document writer
// puts them into the document's text or, through a DomSink, into a DOM tree.
namespace ElementRecords {

// The common part: the element "element" with its "idnr" and common fields.
void writeCommonRecord(const QUORObjekt& element, XmlSink& sink);
// The record of one element under its kind's name (a cause without its sub-causes).
void writeRecord(const QUORObjekt& element, XmlSink& sink);
// A cause's record followed by those of all causes below it, in pre-order.
void writeCauseTree(const Orsak& cause, XmlSink& sink);
// An event's record, then its causes, barrier, deviation and text boxes.
void writeEventRecords(const Handelse& event, XmlSink& sink);

} // namespace ElementRecords
} // namespace orlev
