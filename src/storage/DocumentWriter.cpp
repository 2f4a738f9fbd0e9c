#include "app/ProgramVersion.h"
#include "document/AnalysisDocument.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "storage/DocumentXml.h"
#include "storage/RecordFields.h"
#include "storage/RecordWriting.h"
#include "storage/WrittenForms.h"

namespace orlev {

using namespace RecordFields;

namespace {

QDomElement appendElement(QDomDocument& doc, QDomNode& parent, const QString& name)
{
    QDomElement element = doc.createElement(name);
    parent.appendChild(element);
    return element;
}

// One block of "preferences": "count" is the array's last index.
template <typename List, typename ToText>
void appendArray(QDomDocument& doc, QDomElement& preferences, const QString& blockName,
                 const QString& childName, const List& list, ToText toText)
{
    QDomElement block = appendElement(doc, preferences, blockName);
    block.setAttribute(countAttribute, WrittenForms::fromInt(list.size() - 1));
    for (const auto& entry : list)
        RecordWriting::appendText(doc, block, childName, toText(entry));
}

void appendPreferences(QDomDocument& doc, QDomElement& root, const AnalysisDocument& document)
{
    QDomElement preferences = appendElement(doc, root, preferencesTag);
    const DocumentSettings& settings = document.DokumentParametrar;
    QDomElement block = appendElement(doc, preferences, dokumentParametrarTag);
    block.setAttribute(countAttribute, WrittenForms::fromInt(settings.count() - 1));
    for (int i = 0; i < settings.count(); ++i)
        RecordWriting::appendText(doc, block, settings.keyAt(i), settings.valueAt(i));

    const auto boolText = [](bool value) { return WrittenForms::fromBool(value); };
    appendArray(doc, preferences, QStringLiteral("AKolumnRitas"), QStringLiteral("A"),
                document.AKolumnRitas, boolText);
    appendArray(doc, preferences, QStringLiteral("BKolumnRitas"), QStringLiteral("B"),
                document.BKolumnRitas, boolText);
    appendArray(doc, preferences, QStringLiteral("TKolumnRitas"), QStringLiteral("T"),
                document.TKolumnRitas, boolText);
    appendArray(doc, preferences, QStringLiteral("OKolumnRitas"), QStringLiteral("O"),
                document.OKolumnRitas, boolText);
    appendArray(doc, preferences, QStringLiteral("HKolumnRitas"), QStringLiteral("H"),
                document.HKolumnRitas, boolText);
    appendArray(doc, preferences, QStringLiteral("HKolumnAktiv"), QStringLiteral("aktiv"),
                document.HKolumnAktiv, boolText);
    appendArray(doc, preferences, QStringLiteral("HKolumnNamn"), QStringLiteral("namn"),
                document.HKolumnNamn, [](const QString& name) { return name; });
}

void appendRecords(QDomDocument& doc, QDomElement& root, const Handelse& event)
{
    root.appendChild(event.GetXML(doc));
    for (const auto& cause : event.Orsaker) {
        for (const QDomElement& record : cause->GetAllXML(doc))
            root.appendChild(record);
    }
    if (event.HarBarriar())
        root.appendChild(event.Barriaren->GetXML(doc));
    if (event.HarAvvikelse())
        root.appendChild(event.Avvikelsen->GetXML(doc));
    for (const auto& text : event.Fritexter)
        root.appendChild(text->GetXML(doc));
}

} // namespace

QDomDocument DokToXML(const AnalysisDocument& document)
{
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = appendElement(doc, doc, rootTag);
    QDomElement info = appendElement(doc, root, dokumentinformationTag);
    info.setAttribute(versionAttribute, ProgrammetsVersion());
    info.setAttribute(creatorAttribute, creatorValue);
    appendPreferences(doc, root, document);
    for (const auto& event : document.Handelserna)
        appendRecords(doc, root, *event);
    return doc;
}

QByteArray documentXmlText(const AnalysisDocument& document)
{
    return DokToXML(document).toByteArray(1);
}

} // namespace orlev
