#pragma once

#include "document/TextChunks.h"
#include "storage/XmlSink.h"

namespace orlev {

// The fingerprints of one run of a writer: of everything it wrote, and of
// its shape, i.e. everything but the values a renumbering or a layout
// changes (identifiers, the links that name them, positions and sizes). Two
// events with the same shape differ at most in those values.
struct RecordFingerprints {
    Fingerprint whole;
    Fingerprint shape;
};

// Runs what a writer writes into a fingerprint instead of text: names,
// attributes, texts and values in order, with what kind of call each came
// from. Two runs that give the same fingerprint have a TextSink write the
// same text (a value's text depends on nothing but the value), and no text
// is built: values are taken as their bits, never formatted.
//
// Two fingerprinters share the work: the shape one takes every call, but of
// an identifier, link, position or size only its name; the other takes the
// names and values of just those. The whole fingerprint joins the two, so it
// still tells every text apart (the shape fixes where each value goes).
class HashSink : public XmlSink {
public:
    void startElement(const QString& name) override;
    void attribute(const QString& name, const QString& value) override;
    void endElement() override;
    void textElement(const QString& name, const QString& text) override;
    void intAttribute(const QString& name, qint64 value) override;
    void intElement(const QString& name, qint64 value) override;
    void boolElement(const QString& name, bool value) override;
    void colourElement(const QString& name, quint32 value) override;
    // The fingerprint of what was written since the last one.
    Fingerprint take() { return takeBoth().whole; }
    // Both fingerprints of what was written since the last one.
    RecordFingerprints takeBoth();

private:
    // Adds the call's kind and name; true when its value is a placement.
    bool addName(char kind, const QString& name);
    void addText(char kind, const QString& name, const QString& text);
    void addValue(char kind, const QString& name, quint64 bits);

    Fingerprinter shape_;
    Fingerprinter placement_;
};

} // namespace orlev
