#include "storage/HashSink.h"

namespace orlev {

// The writers' names are nearly all literals, whose characters stay where
// they are for the whole run: such a name is told by where it lies and its
// length, without reading it (two places never hold different names). Any
// other name is taken by its characters.
void HashSink::addName(const QString& name)
{
    if (!name.isEmpty() && !name.data_ptr().isMutable()) {
        fingerprinter_.addNumber(reinterpret_cast<quintptr>(name.constData()));
        fingerprinter_.addNumber(static_cast<quint64>(name.size()));
        return;
    }
    fingerprinter_.addText(name);
}

void HashSink::startElement(const QString& name)
{
    fingerprinter_.addMarker('<');
    addName(name);
}

void HashSink::attribute(const QString& name, const QString& value)
{
    fingerprinter_.addMarker('=');
    addName(name);
    fingerprinter_.addText(value);
}

void HashSink::endElement()
{
    fingerprinter_.addMarker('>');
}

void HashSink::textElement(const QString& name, const QString& text)
{
    fingerprinter_.addMarker('t');
    addName(name);
    fingerprinter_.addText(text);
}

// Each kind of value has its own marker, apart from those of texts: the
// same bits of another kind write another text.
void HashSink::value(char kind, const QString& name, quint64 bits)
{
    fingerprinter_.addMarker(kind);
    addName(name);
    fingerprinter_.addNumber(bits);
}

void HashSink::intAttribute(const QString& name, qint64 value)
{
    this->value('a', name, static_cast<quint64>(value));
}

void HashSink::intElement(const QString& name, qint64 value)
{
    this->value('i', name, static_cast<quint64>(value));
}

void HashSink::boolElement(const QString& name, bool value)
{
    this->value('b', name, value ? 1 : 0);
}

void HashSink::colourElement(const QString& name, quint32 value)
{
    this->value('c', name, value);
}

} // namespace orlev
