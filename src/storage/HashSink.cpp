#include "storage/HashSink.h"

#include "storage/RecordFields.h"

namespace orlev {

namespace {

bool sameLiteral(const QString& name, const QString& literal)
{
    return name.constData() == literal.constData();
}

// The names whose values a renumbering or a layout changes. Literal names
// only, told by where they lie (the writer always passes the format's own).
bool isPlacementName(const QString& name)
{
    using namespace RecordFields;
    switch (name.size()) {
    case 1: return sameLiteral(name, hTag) || sameLiteral(name, wTag);
    case 2: return sameLiteral(name, h2Tag) || sameLiteral(name, w2Tag);
    case 4:
        return sameLiteral(name, idnrAttribute) || sameLiteral(name, xposTag)
            || sameLiteral(name, yposTag);
    case 5: return sameLiteral(name, xpos2Tag) || sameLiteral(name, ypos2Tag);
    case 7: return sameLiteral(name, childIDTag);
    case 8: return sameLiteral(name, parentIDTag);
    case 11:
        return sameLiteral(name, textensYtaHTag) || sameLiteral(name, textensYtaWTag)
            || sameLiteral(name, textensYtaXTag) || sameLiteral(name, textensYtaYTag);
    default: return false;
    }
}

} // namespace

// The writers' names are nearly all literals, whose characters stay where
// they are for the whole run: such a name is told by where it lies and its
// length, packed with the call's kind into one word, without reading it (two
// places never hold different names). Any other name is taken by its
// characters.
bool HashSink::addName(char kind, const QString& name)
{
    const auto kindBits = static_cast<quint64>(static_cast<unsigned char>(kind)) << 56;
    if (!name.isEmpty() && !name.data_ptr().isMutable() && name.size() < 256) {
        const auto where = reinterpret_cast<quintptr>(name.constData());
        const quint64 word = kindBits ^ (static_cast<quint64>(name.size()) << 48) ^ where;
        shape_.addNumber(word);
        if (!isPlacementName(name))
            return false;
        placement_.addNumber(word);
        return true;
    }
    shape_.addMarker(kind);
    shape_.addText(name);
    return false;
}

void HashSink::addText(char kind, const QString& name, const QString& text)
{
    (addName(kind, name) ? placement_ : shape_).addText(text);
}

// Each kind of value has its own marker, apart from those of texts: the
// same bits of another kind write another text.
void HashSink::addValue(char kind, const QString& name, quint64 bits)
{
    (addName(kind, name) ? placement_ : shape_).addNumber(bits);
}

void HashSink::startElement(const QString& name)
{
    addName('<', name);
}

void HashSink::attribute(const QString& name, const QString& value)
{
    addText('=', name, value);
}

void HashSink::endElement()
{
    shape_.addMarker('>');
}

void HashSink::textElement(const QString& name, const QString& text)
{
    addText('t', name, text);
}

void HashSink::intAttribute(const QString& name, qint64 value)
{
    addValue('a', name, static_cast<quint64>(value));
}

void HashSink::intElement(const QString& name, qint64 value)
{
    addValue('i', name, static_cast<quint64>(value));
}

void HashSink::boolElement(const QString& name, bool value)
{
    addValue('b', name, value ? 1 : 0);
}

void HashSink::colourElement(const QString& name, quint32 value)
{
    addValue('c', name, value);
}

RecordFingerprints HashSink::takeBoth()
{
    RecordFingerprints result;
    result.shape = shape_.take();
    const Fingerprint placement = placement_.take();
    Fingerprinter whole;
    whole.addNumber(result.shape.high);
    whole.addNumber(result.shape.low);
    whole.addNumber(placement.high);
    whole.addNumber(placement.low);
    result.whole = whole.take();
    return result;
}

} // namespace orlev
