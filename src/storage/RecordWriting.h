#pragma once

#include "storage/WrittenForms.h"

#include <QDomDocument>
#include <QDomElement>

namespace orlev::RecordWriting {

// Appends <name>text</name> to `parent` and returns the new element.
// Characters a document cannot hold never reach the file, so whatever is
// written can be read back.
inline QDomElement appendText(QDomDocument& doc, QDomNode& parent, const QString& name,
                              const QString& text)
{
    QDomElement field = doc.createElement(name);
    field.appendChild(doc.createTextNode(WrittenForms::withoutXmlIllegal(text)));
    parent.appendChild(field);
    return field;
}

inline void appendInt(QDomDocument& doc, QDomNode& parent, const QString& name, int value)
{
    appendText(doc, parent, name, WrittenForms::fromInt(value));
}

inline void appendBool(QDomDocument& doc, QDomNode& parent, const QString& name, bool value)
{
    appendText(doc, parent, name, WrittenForms::fromBool(value));
}

inline void appendColour(QDomDocument& doc, QDomNode& parent, const QString& name,
                         quint32 value)
{
    appendText(doc, parent, name, WrittenForms::fromColour(value));
}

} // namespace orlev::RecordWriting
