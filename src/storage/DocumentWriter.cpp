#include "core/ProgramVersion.h"
#include "document/AnalysisDocument.h"
#include "model/Handelse.h"
#include "storage/DocumentXml.h"
#include "storage/ElementRecords.h"
#include "storage/RecordFields.h"
#include "core/WrittenForms.h"
#include "storage/XmlSink.h"

namespace orlev {

using namespace RecordFields;

namespace {

// One block of "preferences": "count" is the list's last index.
template <typename List, typename ToText>
void writeList(XmlSink& sink, const QString& blockName, const QString& childName,
               const List& list, ToText toText)
{
    sink.startElement(blockName);
    sink.attribute(countAttribute, WrittenForms::fromInt(list.size() - 1));
    for (const auto& entry : list)
        sink.textElement(childName, toText(entry));
    sink.endElement();
}

void writePreferences(const AnalysisDocument& document, XmlSink& sink)
{
    sink.startElement(preferencesTag);
    const DocumentSettings& settings = document.DokumentParametrar;
    sink.startElement(dokumentParametrarTag);
    sink.attribute(countAttribute, WrittenForms::fromInt(settings.count() - 1));
    for (int i = 0; i < settings.count(); ++i)
        sink.textElement(settings.keyAt(i), settings.valueAt(i));
    sink.endElement();

    const auto flag = [](bool value) { return WrittenForms::fromBool(value); };
    writeList(sink, QStringLiteral("AKolumnRitas"), QStringLiteral("A"), document.AKolumnRitas, flag);
    writeList(sink, QStringLiteral("BKolumnRitas"), QStringLiteral("B"), document.BKolumnRitas, flag);
    writeList(sink, QStringLiteral("TKolumnRitas"), QStringLiteral("T"), document.TKolumnRitas, flag);
    writeList(sink, QStringLiteral("OKolumnRitas"), QStringLiteral("O"), document.OKolumnRitas, flag);
    writeList(sink, QStringLiteral("HKolumnRitas"), QStringLiteral("H"), document.HKolumnRitas, flag);
    writeList(sink, QStringLiteral("HKolumnAktiv"), QStringLiteral("aktiv"), document.HKolumnAktiv, flag);
    writeList(sink, QStringLiteral("HKolumnNamn"), QStringLiteral("namn"), document.HKolumnNamn,
              [](const QString& name) { return name; });
    sink.endElement();
}

void writeDocument(const AnalysisDocument& document, XmlSink& sink)
{
    sink.startElement(rootTag);
    sink.startElement(dokumentinformationTag);
    sink.attribute(versionAttribute, ProgrammetsVersion());
    sink.attribute(creatorAttribute, creatorValue);
    sink.endElement();
    writePreferences(document, sink);
    for (const auto& event : document.Handelserna)
        ElementRecords::writeEventRecords(*event, sink);
    sink.endElement();
}

} // namespace

QDomDocument DokToXML(const AnalysisDocument& document)
{
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    DomSink sink(doc, doc);
    writeDocument(document, sink);
    return doc;
}

QByteArray documentXmlText(const AnalysisDocument& document)
{
    TextSink sink;
    writeDocument(document, sink);
    return sink.finish();
}

} // namespace orlev
