#pragma once

#include "document/TextChunks.h"
#include "storage/XmlSink.h"

namespace orlev {

// Runs what a writer writes into a fingerprint instead of text: names,
// attributes, texts and values in order, with what kind of call each came
// from. Two runs that give the same fingerprint have a TextSink write the
// same text (a value's text depends on nothing but the value), and no text
// is built: values are taken as their bits, never formatted.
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
    Fingerprint take() { return fingerprinter_.take(); }

private:
    void value(char kind, const QString& name, quint64 bits);
    void addName(const QString& name);

    Fingerprinter fingerprinter_;
};

} // namespace orlev
