#include "storage/XmlSink.h"

#include "core/WrittenForms.h"

namespace orlev {

DomSink::DomSink(QDomDocument& doc, QDomNode container)
    : doc_(doc), container_(std::move(container))
{
}

void DomSink::startElement(const QString& name)
{
    QDomElement element = doc_.createElement(name);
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
    stack_.last().setAttribute(name, WrittenForms::withoutXmlIllegal(value));
}

void DomSink::endElement()
{
    stack_.removeLast();
}

void DomSink::textElement(const QString& name, const QString& text)
{
    QDomElement field = doc_.createElement(name);
    field.appendChild(doc_.createTextNode(WrittenForms::withoutXmlIllegal(text)));
    stack_.last().appendChild(field);
}

TextSink::TextSink()
    : text_(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"))
{
}

void TextSink::closeStartTag()
{
    if (startTagOpen_) {
        text_ += QLatin1Char('>');
        startTagOpen_ = false;
    }
}

// Markup characters become entities. A carriage return written as it stands
// would come back as a line feed (XML folds line ends when reading), and in
// an attribute every white space would come back as a blank, so those go in
// as character references.
void TextSink::appendEscaped(const QString& text, bool inAttribute)
{
    const QString clean = WrittenForms::withoutXmlIllegal(text);
    qsizetype run = 0; // start of the characters not yet copied
    for (qsizetype i = 0; i < clean.size(); ++i) {
        QLatin1String replacement;
        switch (clean.at(i).unicode()) {
        case u'&': replacement = QLatin1String("&amp;"); break;
        case u'<': replacement = QLatin1String("&lt;"); break;
        case u'>': replacement = QLatin1String("&gt;"); break;
        case u'\r': replacement = QLatin1String("&#xd;"); break;
        case u'"':
            if (inAttribute)
                replacement = QLatin1String("&quot;");
            break;
        case u'\n':
            if (inAttribute)
                replacement = QLatin1String("&#xa;");
            break;
        case u'\t':
            if (inAttribute)
                replacement = QLatin1String("&#x9;");
            break;
        default: break;
        }
        if (replacement.isEmpty())
            continue;
        text_ += QStringView(clean).mid(run, i - run);
        text_ += replacement;
        run = i + 1;
    }
    text_ += QStringView(clean).mid(run);
}

void TextSink::startElement(const QString& name)
{
    closeStartTag();
    text_ += QLatin1Char('\n');
    text_ += QLatin1Char('<');
    text_ += name;
    open_.append(name);
    startTagOpen_ = true;
}

void TextSink::attribute(const QString& name, const QString& value)
{
    text_ += QLatin1Char(' ');
    text_ += name;
    text_ += QLatin1String("=\"");
    appendEscaped(value, true);
    text_ += QLatin1Char('"');
}

void TextSink::endElement()
{
    const QString name = open_.takeLast();
    if (startTagOpen_) {
        text_ += QLatin1String("/>");
        startTagOpen_ = false;
        return;
    }
    text_ += QLatin1String("\n</");
    text_ += name;
    text_ += QLatin1Char('>');
}

void TextSink::textElement(const QString& name, const QString& text)
{
    closeStartTag();
    text_ += QLatin1String("\n<");
    text_ += name;
    if (text.isEmpty()) {
        text_ += QLatin1String("/>");
        return;
    }
    text_ += QLatin1Char('>');
    appendEscaped(text, false);
    text_ += QLatin1String("</");
    text_ += name;
    text_ += QLatin1Char('>');
}

QByteArray TextSink::takeWritten()
{
    Q_ASSERT(!startTagOpen_);
    QByteArray written = text_.toUtf8();
    text_.truncate(0); // keeps its room for the next piece
    return written;
}

QByteArray TextSink::finish()
{
    while (!open_.isEmpty())
        endElement();
    text_ += QLatin1Char('\n');
    return text_.toUtf8();
}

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
