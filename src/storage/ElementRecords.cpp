// The XML records of the element kinds: the common part every kind shares,
// then each kind's own children. The document keeps them flat under its root:
// ownership follows from their order and from "parentID".

#include "storage/ElementRecords.h"

#include "document/EventPlacement.h"
#include "model/Avvikelse.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "model/QUORObjekt.h"
#include "storage/RecordFields.h"
#include "storage/XmlSink.h"

namespace orlev {

using namespace RecordFields;

namespace {

void writeInt(XmlSink& sink, const QString& name, int value)
{
    sink.intElement(name, value);
}

void writeBool(XmlSink& sink, const QString& name, bool value)
{
    sink.boolElement(name, value);
}

void writeColour(XmlSink& sink, const QString& name, quint32 value)
{
    sink.colourElement(name, value);
}

// One box's appearance under `tags`, in the order the format has; the
// common record puts the box size between the font and the frame, so
// `betweenFontAndFrame` writes what goes there.
template <typename Between>
void writeAppearance(XmlSink& sink, const BoxAppearance& look, const AppearanceTags& tags,
                     Between betweenFontAndFrame)
{
    writeInt(sink, tags.fontsize, look.fontSize);
    sink.textElement(tags.rutfont, look.rutFont);
    betweenFontAndFrame();
    writeInt(sink, tags.linesize, look.lineSize);
    writeColour(sink, tags.backcolor, look.backColor);
    writeColour(sink, tags.framecolor, look.frameColor);
    writeColour(sink, tags.textcolor, look.textColor);
}

void writeCommonFields(const QUORObjekt& e, XmlSink& sink)
{
    sink.textElement(namnTag, e.namn);
    if (e.parent)
        sink.textElement(parentIDTag, e.parent->IDNRStr);
    if (e.child)
        sink.textElement(childIDTag, e.child->IDNRStr);
    sink.textElement(beskrivningTag, e.beskrivning);
    writeInt(sink, typTag, e.typ);
    writeBool(sink, autoposTag, e.automatiskPlacering);
    writeBool(sink, autohojdTag, e.autoHojd);
    writeBool(sink, fastviddTag, e.fastVidd);
    writeInt(sink, xposTag, e.Xpos);
    writeInt(sink, yposTag, e.Ypos);
    writeInt(sink, maxviddTag, e.minMaxVidd);
    writeAppearance(sink, e.appearance(), ownBoxAppearanceTags, [&] {
        writeInt(sink, hTag, e.h);
        writeInt(sink, wTag, e.w);
    });
    writeInt(sink, textensYtaHTag, e.textensYtaH);
    writeInt(sink, textensYtaWTag, e.textensYtaW);
    writeInt(sink, textensYtaXTag, e.textensYtaX);
    writeInt(sink, textensYtaYTag, e.textensYtaY);
}

void writeEventFields(const Handelse& e, XmlSink& sink)
{
    sink.startElement(kolumnerTag);
    sink.intAttribute(countAttribute, 2 * e.Kolumner.count());
    for (int i = 0; i < e.Kolumner.count(); ++i) {
        sink.textElement(kolumnnamnTag, e.Kolumner.keyAt(i));
        sink.textElement(kolumndataTag, e.Kolumner.valueAt(i));
    }
    sink.endElement();
    writeInt(sink, radTag, e.rad);
}

void writeDeviationFields(const Avvikelse& a, XmlSink& sink)
{
    sink.textElement(forvantatutfallTag, a.forvantatUtfall);
    sink.textElement(verkligtutfallTag, a.verkligtUtfall);
    writeInt(sink, xpos2Tag, a.Xpos2);
    writeInt(sink, ypos2Tag, a.Ypos2);
    writeInt(sink, h2Tag, a.h2);
    writeInt(sink, w2Tag, a.w2);
    writeBool(sink, autoposTag, a.automatiskPlacering);
    sink.textElement(namn2Tag, a.namn2);
    sink.textElement(beskrivning2Tag, a.beskrivning2);
    writeAppearance(sink, a.boxAppearance(Avvikelse::kExpectedOutcomeBox),
                    secondBoxAppearanceTags, [] {});
}

// The cause editor edits the corner radius, so a cause keeps it.
void writeCauseFields(const Orsak& o, XmlSink& sink)
{
    sink.textElement(faktorTag, o.faktor);
    writeInt(sink, hornrundningTag, o.hornRundning);
}

const QString& recordName(ElementKind kind)
{
    switch (kind) {
    case ElementKind::Event: return handelseRecord;
    case ElementKind::Deviation: return avvikelseRecord;
    case ElementKind::Barrier: return barriarRecord;
    case ElementKind::Cause: return orsakRecord;
    case ElementKind::TextBox: break;
    }
    return fritextRecord;
}

void writeRecordAs(const QUORObjekt& e, const QString& name, XmlSink& sink)
{
    sink.startElement(name);
    sink.attribute(idnrAttribute, e.IDNRStr);
    writeCommonFields(e, sink);
    if (name == handelseRecord)
        writeEventFields(static_cast<const Handelse&>(e), sink);
    else if (name == avvikelseRecord)
        writeDeviationFields(static_cast<const Avvikelse&>(e), sink);
    else if (name == orsakRecord)
        writeCauseFields(static_cast<const Orsak&>(e), sink);
    sink.endElement();
}

} // namespace

namespace ElementRecords {

void writeCommonRecord(const QUORObjekt& element, XmlSink& sink)
{
    sink.startElement(QStringLiteral("element"));
    sink.attribute(idnrAttribute, element.IDNRStr);
    writeCommonFields(element, sink);
    sink.endElement();
}

void writeRecord(const QUORObjekt& element, XmlSink& sink)
{
    writeRecordAs(element, recordName(element.kind()), sink);
}

void writeCauseTree(const Orsak& cause, XmlSink& sink)
{
    writeRecordAs(cause, orsakRecord, sink);
    for (const auto& sub : cause.Orsaker)
        writeCauseTree(*sub, sink);
}

// The same walk places an event's elements back (document/EventPlacement),
// so the two agree on the order.
void writeEventRecords(const Handelse& event, XmlSink& sink)
{
    forEachRecordedElement(event, [&](const QUORObjekt& element) { writeRecord(element, sink); });
}

} // namespace ElementRecords

} // namespace orlev
