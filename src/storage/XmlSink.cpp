/*
 * Takes the document writer's calls in two ways: DomSink builds QDomElements, and TextSink writes
 * UTF-8 text into one growing QByteArray. DomSink keeps a stack of open elements, and the last one
 * takes each new child, attribute and text element. TextSink asks room() for the most bytes a step
 * can take, writes through a raw pointer, then advance()s end_ to where the writing stopped. A
 * start tag stays open after startElement so attributes can follow; the next element closes it, or
 * endElement turns it into "/>".
 */
#include "storage/XmlSink.h"

#include "core/WrittenForms.h"
#include "storage/XmlTextUtf8.h"

#include <algorithm>

namespace orlev {

DomSink::DomSink(QDomDocument& doc, QDomNode container)
    : doc_(doc), container_(std::move(container))
{
}

void DomSink::startElement(const QString& name)
{
    QDomElement element = doc_.createElement(name);
    // A new element goes under the innermost open one. At the top level it is recorded in
    // topLevel_, and it is hung under container_ only when a container was given.
    if (!stack_.isEmpty()) {
        stack_.last().appendChild(element);
    } else {
        if (!container_.isNull())
            container_.appendChild(element);
        topLevel_.append(element);
    }
    stack_.append(element);
}

void DomSink::attribute(const QString& name, const QString& value)
{
    // Characters XML cannot hold are dropped here as in textElement, so the DOM and text forms
    // carry the same value.
    stack_.last().setAttribute(name, WrittenForms::withoutXmlIllegal(value));
}

void DomSink::endElement()
{
    // Only leaves the stack: the element already sits in its parent or container.
    stack_.removeLast();
}

void DomSink::textElement(const QString& name, const QString& text)
{
    QDomElement field = doc_.createElement(name);
    field.appendChild(doc_.createTextNode(WrittenForms::withoutXmlIllegal(text)));
    stack_.last().appendChild(field);
}

namespace {

using XmlTextUtf8::putLiteral;

// Long texts are written in pieces, so the room asked for stays a small
// multiple of the piece, not of the whole text.
constexpr qsizetype kPieceUnits = 4096;
// A name takes at most 3 bytes per UTF-16 unit.
constexpr qsizetype kNameBytesPerUnit = 3;
// The markup written with one name ("\n</" ... ">") and more.
constexpr qsizetype kMarkupBytes = 4;

// An upper bound for one name with its tag markup. For "abc" it gives 3*3+4 = 13 bytes, which
// covers "\n</abc>" (7 bytes) or ' abc=""' (7 bytes).
qsizetype nameRoom(const QString& name)
{
    return kNameBytesPerUnit * name.size() + kMarkupBytes;
}

// Names are not escaped. They are ASCII but for odd setting keys, which are
// converted as QString::toUtf8 converts them.
char* putName(char* out, const QString& name)
{
    const qsizetype n = name.size();
    const auto* const units = reinterpret_cast<const char16_t*>(name.constData());
    // putPlain copies the leading plain units. The loop goes on one unit at a time because a name
    // may still hold ASCII that putPlain stops at.
    qsizetype i = XmlTextUtf8::putPlain(out, units, n);
    for (; i < n; ++i) {
        // At the first non-ASCII unit the whole name is written again from its start as UTF-8,
        // over the bytes already copied. This fits because nameRoom allows 3 bytes per unit.
        if (units[i] >= 0x80) {
            const QByteArray utf8 = name.toUtf8();
            return std::copy(utf8.begin(), utf8.end(), out);
        }
        out[i] = static_cast<char>(units[i]);
    }
    return out + n;
}

char* putOpenTag(char* out, const QString& name)
{
    out = putLiteral(out, "\n<");
    out = putName(out, name);
    return putLiteral(out, ">");
}

char* putCloseTag(char* out, const QString& name)
{
    out = putLiteral(out, "</");
    out = putName(out, name);
    return putLiteral(out, ">");
}

} // namespace

TextSink::TextSink()
{
    // Starts with 4096 bytes of room and the XML declaration, so the first hand-over begins with
    // it.
    grow(4096);
    advance(putLiteral(end_, kXmlDeclaration));
}

void TextSink::grow(qsizetype bytes)
{
    // The capacity at least doubles, so appending stays linear overall. end_ and limit_ are set
    // again because resize may move the bytes; a null end_ means no buffer yet.
    const qsizetype used = end_ ? end_ - bytes_.constData() : 0;
    bytes_.resize(std::max(2 * bytes_.size(), used + bytes));
    end_ = bytes_.data() + used;
    limit_ = bytes_.data() + bytes_.size();
}

void TextSink::appendEscaped(QStringView text, bool inAttribute)
{
    const auto place = inAttribute ? XmlTextUtf8::Place::Attribute : XmlTextUtf8::Place::Text;
    while (!text.isEmpty()) {
        // Pieces hold at most kPieceUnits units, so room asks for at most 4096*6 = 24576 bytes.
        // write treats a high surrogate ending its piece as unpaired, so a pair split across two
        // pieces would be lost.
        qsizetype units = std::min(text.size(), kPieceUnits);
        // A surrogate pair stays in one piece.
        if (units < text.size() && QChar::isHighSurrogate(text[units - 1].unicode()))
            --units;
        char* out = room(units * XmlTextUtf8::kMaxBytesPerUnit);
        advance(XmlTextUtf8::write(out, text.first(units), place));
        text = text.sliced(units);
    }
}

void TextSink::closeStartTag()
{
    // Ends a start tag left open for attributes; anything written inside the element must come
    // after it.
    if (startTagOpen_) {
        advance(putLiteral(room(1), ">"));
        startTagOpen_ = false;
    }
}

void TextSink::startElement(const QString& name)
{
    // The '>' is held back so attribute calls can still extend the tag, and open_ keeps the name
    // for the closing tag.
    closeStartTag();
    char* out = room(nameRoom(name));
    out = putLiteral(out, "\n<");
    advance(putName(out, name));
    open_.append(name);
    startTagOpen_ = true;
}

void TextSink::attribute(const QString& name, const QString& value)
{
    char* out = room(nameRoom(name));
    out = putLiteral(out, " ");
    out = putName(out, name);
    advance(putLiteral(out, "=\""));
    appendEscaped(value, true);
    advance(putLiteral(room(1), "\""));
}

void TextSink::endElement()
{
    // An element with nothing written since its start tag closes as "<name/>"; otherwise the close
    // tag goes on a line of its own.
    const QString name = open_.takeLast();
    char* out = room(nameRoom(name));
    if (startTagOpen_) {
        advance(putLiteral(out, "/>"));
        startTagOpen_ = false;
        return;
    }
    out = putLiteral(out, "\n");
    advance(putCloseTag(out, name));
}

template <typename Write>
void TextSink::valueElement(const QString& name, qsizetype valueBytes, Write write)
{
    closeStartTag();
    // One reservation covers both tags (twice nameRoom) and the largest value, so the whole
    // element is written through one pointer.
    char* out = room(2 * nameRoom(name) + valueBytes);
    out = putOpenTag(out, name);
    out = write(out);
    advance(putCloseTag(out, name));
}

void TextSink::textElement(const QString& name, const QString& text)
{
    // An empty text is written as "<name/>".
    if (text.isEmpty()) {
        closeStartTag();
        char* out = room(nameRoom(name));
        out = putLiteral(out, "\n<");
        out = putName(out, name);
        advance(putLiteral(out, "/>"));
        return;
    }
    // Texts longer than one piece are escaped piece by piece, so room never has to hold six times
    // the whole text; shorter ones are written with one reservation.
    if (text.size() > kPieceUnits) {
        closeStartTag();
        advance(putOpenTag(room(nameRoom(name)), name));
        appendEscaped(text, false);
        advance(putCloseTag(room(nameRoom(name)), name));
        return;
    }
    valueElement(name, text.size() * XmlTextUtf8::kMaxBytesPerUnit, [&](char* out) {
        return XmlTextUtf8::write(out, text, XmlTextUtf8::Place::Text);
    });
}

namespace {

// Each byte of a written form can grow to at most kMaxBytesPerUnit bytes when escaped.
constexpr qsizetype kMaxValueRoom = WrittenForms::kMaxValueBytes * XmlTextUtf8::kMaxBytesPerUnit;

// A writer of a value's written form, escaped like any text of its place.
template <typename Value>
auto valueWriter(char* (*writeForm)(char*, Value), Value value, XmlTextUtf8::Place place)
{
    return [=](char* out) {
        // The form is formatted into a stack buffer and escaped straight into the output, with no
        // QString in between.
        char form[WrittenForms::kMaxValueBytes];
        const qsizetype length = writeForm(form, value) - form;
        return XmlTextUtf8::write(out, QLatin1StringView(form, length), place);
    };
}

} // namespace

void TextSink::intAttribute(const QString& name, qint64 value)
{
    // nameRoom covers the blank, the name, '="' and the closing quote (n+4 bytes), so one
    // reservation holds the whole attribute.
    char* out = room(nameRoom(name) + kMaxValueRoom);
    out = putLiteral(out, " ");
    out = putName(out, name);
    out = putLiteral(out, "=\"");
    out = valueWriter(WrittenForms::writeInt, value, XmlTextUtf8::Place::Attribute)(out);
    advance(putLiteral(out, "\""));
}

void TextSink::intElement(const QString& name, qint64 value)
{
    valueElement(name, kMaxValueRoom,
                 valueWriter(WrittenForms::writeInt, value, XmlTextUtf8::Place::Text));
}

void TextSink::boolElement(const QString& name, bool value)
{
    valueElement(name, kMaxValueRoom,
                 valueWriter(WrittenForms::writeBool, value, XmlTextUtf8::Place::Text));
}

void TextSink::colourElement(const QString& name, quint32 value)
{
    valueElement(name, kMaxValueRoom,
                 valueWriter(WrittenForms::writeColour, value, XmlTextUtf8::Place::Text));
}

QByteArray TextSink::takeWritten()
{
    Q_ASSERT(!startTagOpen_);
    // Copies out the text written so far and rewinds end_, so the same capacity and limit_ serve
    // the next piece.
    QByteArray written(bytes_.constData(), end_ - bytes_.constData());
    end_ = bytes_.data(); // keeps the room for the next piece
    return written;
}

QByteArray TextSink::finish()
{
    // Closes every element still open, innermost first, then ends with a newline.
    while (!open_.isEmpty())
        endElement();
    advance(putLiteral(room(1), "\n"));
    bytes_.resize(end_ - bytes_.constData());
    bytes_.squeeze(); // gives back the unused room without copying the text
    // The pointers are cleared because bytes_ is moved out and no longer holds the text.
    end_ = limit_ = nullptr;
    return std::move(bytes_);
}

// The default for sinks that take only text, such as DomSink: the value becomes its WrittenForms
// text and is passed on as an ordinary attribute or element.
void XmlSink::intAttribute(const QString& name, qint64 value)
{
    attribute(name, WrittenForms::fromInt(value));
}

void XmlSink::intElement(const QString& name, qint64 value)
{
    textElement(name, WrittenForms::fromInt(value));
}

void XmlSink::boolElement(const QString& name, bool value)
{
    textElement(name, WrittenForms::fromBool(value));
}

void XmlSink::colourElement(const QString& name, quint32 value)
{
    textElement(name, WrittenForms::fromColour(value));
}

} // namespace orlev
