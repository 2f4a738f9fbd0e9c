/*
 * Checks the XML that the writer makes from an analysis document: the order and ids of records
 * under the root, the common children every element record holds, each kind's own children, the
 * preferences blocks and the text form of values. Before every test, init builds a fresh sample
 * analysis and its tree with DokToXML, so a test that changes doc_ leaves the next one unaffected.
 * Records written singly through ElementRecords into a DomSink are compared in canonical form with
 * the matching record of the whole tree. The streamed text from documentXmlText is compared with
 * the tree and reparsed to show it stays well-formed.
 */
#include "core/ProgramVersion.h"
#include "document/AnalysisDocument.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "document/DocumentSettings.h"
#include "storage/DocumentXml.h"
#include "storage/ElementRecords.h"
#include "storage/XmlSink.h"

#include "SampleAnalysis.h"
#include "XmlTree.h"

#include <QTest>
#include <QTextStream>

using namespace orlev;

namespace {

// The children every element record holds after "namn" and its optional links, in the order
// commonPart and recordsOfOneElement expect; there are 20 of them.
const QStringList kCommonAfterLinks = {
    "beskrivning", "typ", "autopos", "autohojd", "fastvidd", "xpos", "ypos", "maxvidd",
    "fontsize", "rutfont", "h", "w", "linesize", "backcolor", "framecolor", "textcolor",
    "textensYtaH", "textensYtaW", "textensYtaX", "textensYtaY"};

// Searches only the direct children of root and returns the first whose "idnr" equals id; when
// none does it returns a null element, which callers check with isNull or which makes the later
// comparisons fail.
QDomElement recordWithId(const QDomElement& root, const QString& id)
{
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.attribute(QStringLiteral("idnr")) == id)
            return e;
    }
    return {};
}

// What `write` puts into a DOM sink: top-level elements made in `scratch`.
template <typename Write>
QList<QDomElement> domRecords(QDomDocument& scratch, Write write)
{
    // The sink is made anew on each call, while one scratch document is shared by the calls in
    // recordsOfOneElement.
    DomSink sink(scratch);
    write(sink);
    return sink.topLevel();
}

// Saves without indentation, then normalises through canonicalXml so that records built in
// different DOM documents compare as plain strings.
QString canonical(const QDomElement& element)
{
    QString text;
    QTextStream stream(&text);
    element.save(stream, 0);
    stream.flush();
    return test::canonicalXml(text);
}

} // namespace

// Qt Test runs each private slot as a test and calls init before every one; each _data slot
// supplies the rows for the slot of the same name.
class TestDocumentWriter : public QObject {
    Q_OBJECT
private slots:
    void init();
    void recordOrder();
    void commonPart_data();
    void commonPart();
    void kindChildren();
    void recordsOfOneElement();
    void preferencesBlocks();
    void documentWithoutEvents();
    void valueForms();
    void writingChangesNothingAndRepeats();
    void illegalCharactersNeverReachTheFile();
    void textAndTreeAgree();

private:
    // Rebuilt in init; tests that change it afterwards leave xml_ and root_ describing the state
    // before their changes.
    std::unique_ptr<AnalysisDocument> doc_;
    QDomElement root_;
    // Owns the DOM that root_ points into, so it is kept as a member for as long as root_ is used.
    QDomDocument xml_;
};

void TestDocumentWriter::init()
{
    doc_ = std::make_unique<AnalysisDocument>();
    test::buildSampleAnalysis(*doc_);
    xml_ = DokToXML(*doc_);
    root_ = xml_.documentElement();
}

void TestDocumentWriter::recordOrder()
{
    QCOMPARE(root_.tagName(), QStringLiteral("root"));
    // Three events in order, each followed by its own records: causes, then barrier, deviation and
    // text boxes; H2 has no causes and H3 has nothing but itself.
    QCOMPARE(test::childNames(root_),
             QStringList({"dokumentinformation", "preferences", "handelse", "orsak", "orsak",
                          "orsak", "orsak", "orsak", "barriar", "avvikelse", "fritext", "fritext",
                          "handelse", "barriar", "avvikelse", "handelse"}));
    // The two leading blocks carry no idnr, so this list is two shorter than the names above;
    // causes follow in pre-order, so H1-O1.2.1 comes before H1-O2.
    QCOMPARE(test::recordIds(root_),
             QStringList({"H1", "H1-O1", "H1-O1.1", "H1-O1.2", "H1-O1.2.1", "H1-O2", "H1-B",
                          "H1-A", "H1-T1", "H1-T2", "H2", "H2-B", "H2-A", "H3"}));
}

void TestDocumentWriter::commonPart_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("parentId"); // "" when the record has none
    QTest::addColumn<QString>("childId");
    QTest::addColumn<QStringList>("kindChildren");
    // Events link to the previous and next event through parentID and childID, so the first has no
    // parent and the last no child; other elements name only their owner as parent.
    QTest::newRow("first event") << "H1" << "" << "H2" << QStringList({"kolumner", "rad"});
    QTest::newRow("middle event") << "H2" << "H1" << "H3" << QStringList({"kolumner", "rad"});
    QTest::newRow("last event") << "H3" << "H2" << "" << QStringList({"kolumner", "rad"});
    QTest::newRow("barrier of 2nd") << "H2-B" << "H2" << "" << QStringList();
    QTest::newRow("sub-cause") << "H1-O1.2" << "H1-O1" << ""
                               << QStringList({"faktor", "hornrundning"});
    QTest::newRow("third level") << "H1-O1.2.1" << "H1-O1.2" << ""
                                 << QStringList({"faktor", "hornrundning"});
    QTest::newRow("text box") << "H1-T2" << "H1" << "" << QStringList();
    // The deviation's own children include "autopos" again, so that name appears twice in its
    // record.
    QTest::newRow("deviation") << "H1-A" << "H1" << ""
                               << QStringList({"forvantatutfall", "verkligtutfall", "xpos2",
                                               "ypos2", "h2", "w2", "autopos", "namn2",
                                               "beskrivning2", "fontsize2", "rutfont2",
                                               "linesize2", "backcolor2", "framecolor2",
                                               "textcolor2"});
}

void TestDocumentWriter::commonPart()
{
    QFETCH(QString, id);
    QFETCH(QString, parentId);
    QFETCH(QString, childId);
    QFETCH(QStringList, kindChildren);
    const QDomElement record = recordWithId(root_, id);
    QVERIFY(!record.isNull());
    // The expected list is "namn", each link only when the row gives one, the common names, then
    // the kind's children; for "last event" H3 that is namn, parentID, the 20 common names,
    // kolumner and rad.
    QStringList expected = {"namn"};
    if (!parentId.isEmpty())
        expected << "parentID";
    if (!childId.isEmpty())
        expected << "childID";
    expected << kCommonAfterLinks << kindChildren;
    QCOMPARE(test::childNames(record), expected);
    // For an absent link firstChildElement returns a null element whose text is empty, so an empty
    // expected id also checks that the link is missing.
    QCOMPARE(record.firstChildElement(QStringLiteral("parentID")).text(), parentId);
    QCOMPARE(record.firstChildElement(QStringLiteral("childID")).text(), childId);
    // "idnr" must be the only attribute of every record.
    QCOMPARE(record.attributes().count(), 1);
}

void TestDocumentWriter::kindChildren()
{
    // Event columns: count is twice the entries, names and values alternate.
    const QDomElement columns = recordWithId(root_, QStringLiteral("H1"))
                                    .firstChildElement(QStringLiteral("kolumner"));
    QCOMPARE(columns.attribute(QStringLiteral("count")), QStringLiteral("10"));
    const QStringList names = test::childNames(columns);
    // Five column entries in the sample give ten children, with names at even indices and values
    // at odd ones.
    QCOMPARE(names.size(), 10);
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(names.at(i), QString(i % 2 ? "kolumndata" : "kolumnnamn"));
    QDomElement first = columns.firstChildElement();
    QCOMPARE(first.text(), QStringLiteral("What happened?"));
    QCOMPARE(first.nextSiblingElement().text(), QStringLiteral("It stopped"));
    QCOMPARE(recordWithId(root_, QStringLiteral("H2")).firstChildElement(QStringLiteral("rad")).text(),
             QStringLiteral("1"));

    // An event without column values: count 0, no children.
    AnalysisDocument bare;
    // The single event is renumbered before writing, as valueForms also does, so its record gets
    // an id.
    bare.AddHandelse(std::make_unique<Handelse>(QStringLiteral("x"), nullptr), -1);
    bare.RenumberAll();
    const QDomElement empty = DokToXML(bare).documentElement().firstChildElement(
        QStringLiteral("handelse")).firstChildElement(QStringLiteral("kolumner"));
    QCOMPARE(empty.attribute(QStringLiteral("count")), QStringLiteral("0"));
    QVERIFY(empty.firstChildElement().isNull());

    // The deviation writes "autopos" twice with the same value.
    const QDomElement deviation = recordWithId(root_, QStringLiteral("H1-A"));
    QCOMPARE(deviation.elementsByTagName(QStringLiteral("autopos")).count(), 2);
    QCOMPARE(deviation.elementsByTagName(QStringLiteral("autopos")).at(0).toElement().text(),
             deviation.elementsByTagName(QStringLiteral("autopos")).at(1).toElement().text());

    // A cause with an empty factor still has an empty "faktor", followed by
    // its corner radius.
    const QDomElement cause = recordWithId(root_, QStringLiteral("H1-O2"));
    QCOMPARE(cause.lastChildElement().tagName(), QStringLiteral("hornrundning"));
    QCOMPARE(cause.lastChildElement().text(), QStringLiteral("20"));
    QCOMPARE(cause.lastChildElement().previousSiblingElement().tagName(), QStringLiteral("faktor"));
    QCOMPARE(cause.lastChildElement().previousSiblingElement().text(), QString());
    // The cause's name is empty as well, yet "namn" is still written.
    QCOMPARE(cause.firstChildElement(QStringLiteral("namn")).text(), QString());
}

// The records the writer makes of one element, put into a DOM tree: the
// common part alone under "element", a cause's whole tree in pre-order, and
// every kind's record as the document holds it.
void TestDocumentWriter::recordsOfOneElement()
{
    const Handelse& h1 = *doc_->Handelserna[0];
    QDomDocument scratch;

    // The first cause of H1 comes out as flat top-level records, one per cause in its subtree,
    // each equal to that cause's record in the whole document.
    const QList<QDomElement> tree = domRecords(scratch, [&](XmlSink& sink) {
        ElementRecords::writeCauseTree(*h1.Orsaker[0], sink);
    });
    QStringList names, ids, parents;
    for (const QDomElement& record : tree) {
        names << record.tagName();
        ids << record.attribute(QStringLiteral("idnr"));
        parents << record.firstChildElement(QStringLiteral("parentID")).text();
        QCOMPARE(record.lastChildElement().tagName(), QStringLiteral("hornrundning"));
        QCOMPARE(canonical(record), canonical(recordWithId(root_, ids.last())));
    }
    QCOMPARE(names, QStringList(4, QStringLiteral("orsak")));
    QCOMPARE(ids, QStringList({"H1-O1", "H1-O1.1", "H1-O1.2", "H1-O1.2.1"}));
    // Each sub-cause names its owning cause as parent and the top cause names the event, so
    // H1-O1.2.1 points at H1-O1.2.
    QCOMPARE(parents, QStringList({"H1", "H1-O1", "H1-O1", "H1-O1.2"}));
    // A cause without sub-causes gives just its own record.
    const QList<QDomElement> leaf = domRecords(scratch, [&](XmlSink& sink) {
        ElementRecords::writeCauseTree(*h1.Orsaker[1], sink);
    });
    QCOMPARE(leaf.size(), 1);
    QCOMPARE(leaf.value(0).attribute(QStringLiteral("idnr")), QStringLiteral("H1-O2"));

    // The common part: named "element", only "idnr", the common children.
    const QDomElement common = domRecords(scratch, [&](XmlSink& sink) {
        ElementRecords::writeCommonRecord(*h1.Barriaren, sink);
    }).value(0);
    QCOMPARE(common.tagName(), QStringLiteral("element"));
    QCOMPARE(common.attributes().count(), 1);
    QCOMPARE(common.attribute(QStringLiteral("idnr")), QStringLiteral("H1-B"));
    QCOMPARE(test::childNames(common), QStringList({"namn", "parentID"}) + kCommonAfterLinks);
    // A cause's common part holds none of its own fields.
    const QDomElement causeCommon = domRecords(scratch, [&](XmlSink& sink) {
        ElementRecords::writeCommonRecord(*h1.Orsaker[0], sink);
    }).value(0);
    QCOMPARE(causeCommon.tagName(), QStringLiteral("element"));
    // The common part ends with the last common child, so neither "faktor" nor "hornrundning" is
    // written.
    QCOMPARE(causeCommon.lastChildElement().tagName(), QStringLiteral("textensYtaY"));

    // One element of each remaining kind: event, barrier, deviation and text box; writeRecord must
    // give exactly one record equal to the tree's.
    const QList<const QUORObjekt*> kinds = {&h1, h1.Barriaren.get(), h1.Avvikelsen.get(),
                                            h1.Fritexter[1].get()};
    for (const QUORObjekt* element : kinds) {
        const QList<QDomElement> record = domRecords(scratch, [&](XmlSink& sink) {
            ElementRecords::writeRecord(*element, sink);
        });
        QCOMPARE(record.size(), 1);
        QCOMPARE(canonical(record.value(0)), canonical(recordWithId(root_, element->IDNRStr)));
    }
}

void TestDocumentWriter::preferencesBlocks()
{
    const QDomElement preferences = root_.firstChildElement(QStringLiteral("preferences"));
    QCOMPARE(test::childNames(preferences),
             QStringList({"DokumentParametrar", "AKolumnRitas", "BKolumnRitas", "TKolumnRitas",
                          "OKolumnRitas", "HKolumnRitas", "HKolumnAktiv", "HKolumnNamn"}));
    for (QDomElement block = preferences.firstChildElement(); !block.isNull();
         block = block.nextSiblingElement()) {
        // Every block's count is one less than its number of children; DokumentParametrar has
        // count 20 and so 21 children.
        QCOMPARE(block.attribute(QStringLiteral("count")).toInt(),
                 test::childNames(block).size() - 1);
    }
    const QDomElement settings = preferences.firstChildElement(QStringLiteral("DokumentParametrar"));
    QCOMPARE(settings.attribute(QStringLiteral("count")), QStringLiteral("20"));
    // Colours are written in the "&h" form with eight hex digits.
    QCOMPARE(settings.firstChildElement(QStringLiteral("HandelseColor")).text(),
             QStringLiteral("&h00FFFFF0"));
    QCOMPARE(settings.firstChildElement(QStringLiteral("bildSkala")).text(), QStringLiteral("1.25"));
    // The sample has eight "aktiv" children here, which by the rule above gives count 7.
    QCOMPARE(test::childNames(preferences.firstChildElement(QStringLiteral("HKolumnAktiv"))),
             QStringList(8, QStringLiteral("aktiv")));
}

void TestDocumentWriter::documentWithoutEvents()
{
    AnalysisDocument doc;
    doc.TKolumnRitas.clear(); // an empty array: count -1, no child
    const QDomElement root = DokToXML(doc).documentElement();
    // A document without events writes only the two leading blocks.
    QCOMPARE(test::childNames(root), QStringList({"dokumentinformation", "preferences"}));
    const QDomElement info = root.firstChildElement();
    // The information block carries version and creator as attributes and has no children.
    QCOMPARE(info.attribute(QStringLiteral("version")), ProgrammetsVersion());
    QCOMPARE(info.attribute(QStringLiteral("creator")), QStringLiteral("QUORH"));
    QVERIFY(!info.hasChildNodes());
    const QDomElement t = root.firstChildElement(QStringLiteral("preferences"))
                              .firstChildElement(QStringLiteral("TKolumnRitas"));
    QCOMPARE(t.attribute(QStringLiteral("count")), QStringLiteral("-1"));
    QVERIFY(!t.hasChildNodes());
}

void TestDocumentWriter::valueForms()
{
    AnalysisDocument doc;
    doc.AddHandelse(std::make_unique<Handelse>(QStringLiteral("x"), nullptr), -1);
    doc.RenumberAll();
    const QDomElement record = DokToXML(doc).documentElement().firstChildElement(
        QStringLiteral("handelse"));
    // A new event that was never placed writes xpos -1; colours use the "&h" form and booleans are
    // written as "True".
    QCOMPARE(record.firstChildElement(QStringLiteral("xpos")).text(), QStringLiteral("-1"));
    QCOMPARE(record.firstChildElement(QStringLiteral("textcolor")).text(), QStringLiteral("&h01000000"));
    QCOMPARE(record.firstChildElement(QStringLiteral("backcolor")).text(), QStringLiteral("&h00FFFFFF"));
    QCOMPARE(record.firstChildElement(QStringLiteral("autopos")).text(), QStringLiteral("True"));
    QCOMPARE(record.firstChildElement(QStringLiteral("namn")).text(), QStringLiteral("x"));
    // The only event has neither link.
    QVERIFY(record.firstChildElement(QStringLiteral("parentID")).isNull());
    QVERIFY(record.firstChildElement(QStringLiteral("childID")).isNull());
}

void TestDocumentWriter::writingChangesNothingAndRepeats()
{
    // Writing twice must give identical bytes and leave ids and the changed flag untouched, so
    // saving has no effect on the document.
    const QByteArray first = documentXmlText(*doc_);
    const QByteArray second = documentXmlText(*doc_);
    QCOMPARE(first, second);
    QCOMPARE(doc_->Handelserna[0]->IDNRStr, QStringLiteral("H1"));
    QVERIFY(!doc_->isChanged());
    // The text begins with an XML declaration naming UTF-8.
    QVERIFY(first.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
}

void TestDocumentWriter::illegalCharactersNeverReachTheFile()
{
    // XML 1.0 does not allow the vertical tab or the control characters set here, but it does
    // allow the tab; the written text must still parse, with the disallowed characters dropped and
    // the tab kept.
    doc_->Handelserna[0]->namn = QStringLiteral("bad\vtitle\x01 end\tok");
    // A disallowed character in a column name must not break parsing either.
    doc_->HKolumnNamn.append(QStringLiteral("col\x02umn"));
    const QByteArray text = documentXmlText(*doc_);
    QDomDocument reparsed;
    QVERIFY(reparsed.setContent(text));
    QCOMPARE(recordWithId(reparsed.documentElement(), QStringLiteral("H1"))
                 .firstChildElement(QStringLiteral("namn")).text(),
             QStringLiteral("badtitle end\tok"));
}

// The text of files and undo states is written without building a tree; it
// must hold exactly the tree DokToXML builds.
void TestDocumentWriter::textAndTreeAgree()
{
    // The values hold quotes, angle brackets, an ampersand, tabs, CR, LF and "]]>" to test
    // escaping in both text and attributes.
    doc_->DokumentParametrar.setText(SettingKey::utskriftsInstallning,
                                     QStringLiteral("a \"quoted\" <setup>\n\tline\r"));
    doc_->Handelserna[0]->IDNRStr = QStringLiteral("H1 & \"odd\"\t");
    doc_->Handelserna[1]->beskrivning = QStringLiteral("cr\r\nlf > gt ]]> end");
    const QString tree = xml_.toString(); // before the changes: must differ
    const QString text = QString::fromUtf8(documentXmlText(*doc_));
    // The changes must show in the output, and the streamed text must equal a tree rebuilt after
    // them.
    QVERIFY(test::canonicalXml(text) != test::canonicalXml(tree));
    QCOMPARE(test::canonicalXml(text), test::canonicalXml(DokToXML(*doc_).toString()));
    QDomDocument reparsed;
    QVERIFY(reparsed.setContent(text));
    // An XML reader turns a literal tab in an attribute into a blank, so the trailing tab survives
    // here only if the writer escapes it.
    QCOMPARE(reparsed.documentElement().firstChildElement(QStringLiteral("handelse"))
                 .attribute(QStringLiteral("idnr")),
             QStringLiteral("H1 & \"odd\"\t"));
}

QTEST_MAIN(TestDocumentWriter)
#include "tst_documentwriter.moc"
