// The XML records of the element kinds: the common part every kind shares,
// and each kind's own children after it. The document writer collects them
// flat under the document's root; the reader (DocumentReader.cpp) turns them
// back into elements.

#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "model/QUORObjekt.h"
#include "storage/RecordFields.h"
#include "storage/RecordWriting.h"
#include "storage/WrittenForms.h"

namespace orlev {

using namespace RecordFields;

using namespace RecordWriting;

QDomElement QUORObjekt::GetXML(QDomDocument& doc) const
{
    QDomElement record = doc.createElement(QStringLiteral("element"));
    appendText(doc, record, namnTag, namn);
    if (parent)
        appendText(doc, record, parentIDTag, parent->IDNRStr);
    if (child)
        appendText(doc, record, childIDTag, child->IDNRStr);
    appendText(doc, record, beskrivningTag, beskrivning);
    appendInt(doc, record, typTag, typ);
    appendBool(doc, record, autoposTag, automatiskPlacering);
    appendBool(doc, record, autohojdTag, autoHojd);
    appendBool(doc, record, fastviddTag, fastVidd);
    appendInt(doc, record, xposTag, Xpos);
    appendInt(doc, record, yposTag, Ypos);
    appendInt(doc, record, maxviddTag, minMaxVidd);
    appendInt(doc, record, fontsizeTag, fontSize);
    appendText(doc, record, rutfontTag, rutFont);
    appendInt(doc, record, hTag, h);
    appendInt(doc, record, wTag, w);
    appendInt(doc, record, linesizeTag, lineSize);
    appendColour(doc, record, backcolorTag, backColor);
    appendColour(doc, record, framecolorTag, frameColor);
    appendColour(doc, record, textcolorTag, textColor);
    appendInt(doc, record, textensYtaHTag, textensYtaH);
    appendInt(doc, record, textensYtaWTag, textensYtaW);
    appendInt(doc, record, textensYtaXTag, textensYtaX);
    appendInt(doc, record, textensYtaYTag, textensYtaY);
    record.setAttribute(idnrAttribute, WrittenForms::withoutXmlIllegal(IDNRStr));
    return record;
}

QDomElement Handelse::GetXML(QDomDocument& doc) const
{
    QDomElement record = QUORObjekt::GetXML(doc);
    record.setTagName(handelseRecord);
    QDomElement columns = doc.createElement(kolumnerTag);
    columns.setAttribute(countAttribute, WrittenForms::fromInt(2 * Kolumner.count()));
    for (int i = 0; i < Kolumner.count(); ++i) {
        appendText(doc, columns, kolumnnamnTag, Kolumner.keyAt(i));
        appendText(doc, columns, kolumndataTag, Kolumner.valueAt(i));
    }
    record.appendChild(columns);
    appendInt(doc, record, radTag, rad);
    return record;
}

QDomElement Avvikelse::GetXML(QDomDocument& doc) const
{
    QDomElement record = QUORObjekt::GetXML(doc);
    record.setTagName(avvikelseRecord);
    appendText(doc, record, forvantatutfallTag, forvantatUtfall);
    appendText(doc, record, verkligtutfallTag, verkligtUtfall);
    appendInt(doc, record, xpos2Tag, Xpos2);
    appendInt(doc, record, ypos2Tag, Ypos2);
    appendInt(doc, record, h2Tag, h2);
    appendInt(doc, record, w2Tag, w2);
    appendBool(doc, record, autoposTag, automatiskPlacering);
    appendText(doc, record, namn2Tag, namn2);
    appendText(doc, record, beskrivning2Tag, beskrivning2);
    appendInt(doc, record, fontsize2Tag, fontSize2);
    appendText(doc, record, rutfont2Tag, rutFont2);
    appendInt(doc, record, linesize2Tag, lineSize2);
    appendColour(doc, record, backcolor2Tag, backColor2);
    appendColour(doc, record, framecolor2Tag, frameColor2);
    appendColour(doc, record, textcolor2Tag, textColor2);
    return record;
}

QDomElement Barriar::GetXML(QDomDocument& doc) const
{
    QDomElement record = QUORObjekt::GetXML(doc);
    record.setTagName(barriarRecord);
    return record;
}

QDomElement Fritext::GetXML(QDomDocument& doc) const
{
    QDomElement record = QUORObjekt::GetXML(doc);
    record.setTagName(fritextRecord);
    return record;
}

QList<QDomElement> Orsak::GetAllXML(QDomDocument& doc) const
{
    QList<QDomElement> records;
    QDomElement own = GetXML(doc);
    own.setTagName(orsakRecord);
    appendText(doc, own, faktorTag, faktor);
    records.append(own);
    for (const auto& sub : Orsaker)
        records.append(sub->GetAllXML(doc));
    return records;
}

} // namespace orlev
