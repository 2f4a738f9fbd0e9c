/*
 * Turns XML text into a canonical, line-per-node description so tests can compare trees regardless
 * of layout, and lists a parent's child element names or the root children's "idnr" attributes.
 * canonicalXml parses the text and hands the root element to describe, which recurses through the
 * tree.
 */
#include "XmlTree.h"

#include <QDomDocument>
#include <QDomNamedNodeMap>

#include <algorithm>

namespace orlev::test {

namespace {

// Appends one line per node, indented two spaces per depth; nodes that are neither text nor
// element (comments, instructions) add nothing.
void describe(const QDomNode& node, int depth, QString& out)
{
    const QString indent(depth * 2, QLatin1Char(' '));
    if (node.isText()) {
        QString text = node.nodeValue();
        // Backslash goes first so the escapes added after it are not doubled: a real tab gives \t,
        // a literal backslash then t gives \\t.
        text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
            .replace(QLatin1Char('\r'), QStringLiteral("\\r"))
            .replace(QLatin1Char('\t'), QStringLiteral("\\t"));
        out += indent + QStringLiteral("\"") + text + QStringLiteral("\"\n");
        return;
    }
    if (!node.isElement())
        return;
    const QDomElement element = node.toElement();
    QStringList attributes;
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.count(); ++i) {
        const QDomAttr a = map.item(i).toAttr();
        attributes << a.name() + QLatin1Char('=') + a.value();
    }
    // Sorting removes attribute order: b=1 a=2 is written as "a=2 b=1".
    std::sort(attributes.begin(), attributes.end());
    out += indent + QLatin1Char('<') + element.tagName();
    if (!attributes.isEmpty())
        out += QLatin1Char(' ') + attributes.join(QLatin1Char(' '));
    out += QStringLiteral(">\n");
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        describe(child, depth + 1, out);
}

} // namespace

QString canonicalXml(const QString& text)
{
    QDomDocument doc;
    if (!doc.setContent(text))
        return {};
    QString out;
    describe(doc.documentElement(), 0, out);
    return out;
}

QStringList childNames(const QDomElement& parent)
{
    QStringList names;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.tagName();
    return names;
}

QStringList recordIds(const QDomElement& root)
{
    QStringList ids;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        // Children without the attribute are skipped, not listed as empty.
        if (e.hasAttribute(QStringLiteral("idnr")))
            ids << e.attribute(QStringLiteral("idnr"));
    }
    return ids;
}

} // namespace orlev::test
