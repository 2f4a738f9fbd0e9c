#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>

namespace orlev {

// The first line of every document text the program writes.
inline constexpr char kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Where the document writer puts elements: a DOM tree (the document that
// DokToXML hands out) or straight into text (files, undo states and the
// autosave file, without building a tree first). One writer feeds both, so
// the two forms cannot differ.
class XmlSink {
public:
    virtual ~XmlSink() = default;
    virtual void startElement(const QString& name) = 0;
    // Only directly after startElement.
    virtual void attribute(const QString& name, const QString& value) = 0;
    virtual void endElement() = 0;
    // <name>text</name>. Characters XML cannot hold are left out.
    virtual void textElement(const QString& name, const QString& text) = 0;

    // Elements and attributes holding a value, written in the format's form
    // of it (WrittenForms). A sink that needs no text takes the value itself.
    virtual void intAttribute(const QString& name, qint64 value);
    virtual void intElement(const QString& name, qint64 value);
    virtual void boolElement(const QString& name, bool value);
    virtual void colourElement(const QString& name, quint32 value);
};

// Builds DOM elements in `doc`. Elements started at the top level are
// appended to `container` when one is given, and collected in topLevel().
class DomSink : public XmlSink {
public:
    explicit DomSink(QDomDocument& doc, QDomNode container = QDomNode());
    void startElement(const QString& name) override;
    void attribute(const QString& name, const QString& value) override;
    void endElement() override;
    void textElement(const QString& name, const QString& text) override;
    const QList<QDomElement>& topLevel() const { return topLevel_; }

private:
    QDomDocument& doc_;
    QDomNode container_;
    QList<QDomElement> stack_;
    QList<QDomElement> topLevel_;
};

// Writes the UTF-8 text of the document directly, one element per line.
// Element names are the format's own (and setting keys, which were element
// names where they came from); texts and attribute values are escaped here.
// Texts go from UTF-16 into the UTF-8 bytes in one pass, and values are
// formatted in place, in exactly the forms WrittenForms gives them.
class TextSink : public XmlSink {
public:
    TextSink();
    void startElement(const QString& name) override;
    void attribute(const QString& name, const QString& value) override;
    void endElement() override;
    void textElement(const QString& name, const QString& text) override;
    void intAttribute(const QString& name, qint64 value) override;
    void intElement(const QString& name, qint64 value) override;
    void boolElement(const QString& name, bool value) override;
    void colourElement(const QString& name, quint32 value) override;
    // Hands over what was written since the last hand-over (the first one
    // starts with the XML declaration) and goes on writing, keeping its room.
    // Only between elements, never with a start tag still open.
    QByteArray takeWritten();
    // Ends the document and hands over its text (since the last hand-over).
    QByteArray finish();

private:
    // Where `bytes` more bytes can be written; advance() says how far the
    // writing went.
    char* room(qsizetype bytes)
    {
        if (limit_ - end_ < bytes)
            grow(bytes);
        return end_;
    }
    void advance(char* end) { end_ = end; }
    void grow(qsizetype bytes);
    void appendEscaped(QStringView text, bool inAttribute);
    void closeStartTag();
    // "\n<name>", the value `write` writes at most `valueBytes` of, "</name>".
    template <typename Write>
    void valueElement(const QString& name, qsizetype valueBytes, Write write);

    QByteArray bytes_;       // the written text runs from its start to end_
    char* end_ = nullptr;
    char* limit_ = nullptr;  // the end of bytes_
    QList<QString> open_;       // names of the open elements
    bool startTagOpen_ = false; // "<name attr=..." written, ">" not yet
};

} // namespace orlev
