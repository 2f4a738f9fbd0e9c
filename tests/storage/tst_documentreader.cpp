/*
 * Drives the reader DokFromXML and the writer documentXmlText through Qt Test. Each test builds a
 * document with the test helpers or loads a data file, reads it into an AnalysisDocument, and
 * checks the returned ReadOutcome, the messages the ScriptedPlatform collected and the resulting
 * tree. The reader leaves the events' next links unset, so a test calls RenumberAll before it
 * writes a document or compares written text. Round-trip tests then require that what is written
 * reads back as plain Read, with no messages, and writes out byte for byte the same. init runs
 * before every test function, so each test starts with a new platform and an empty message list.
 */
#include "document/AnalysisDocument.h"
#include "Selecting.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "ScriptedPlatform.h"
#include "storage/DocumentXml.h"

#include "SampleAnalysis.h"
#include "TestSupport.h"
#include "XmlTree.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

using namespace orlev;

// Registers ReadOutcome with Qt's meta-type system, which QTest needs to use it as a data-table
// column type in damaged_data and to QFETCH it in damaged.
Q_DECLARE_METATYPE(orlev::ReadOutcome)

namespace {

// Resolves the name against the test data directory and decodes the file's bytes as UTF-8. Callers
// decide whether to pass the result through test::asCurrentVersion before reading.
QString readData(const QString& name)
{
    return QString::fromUtf8(test::fileBytes(test::dataPath(name)));
}

// Flattens a cause tree depth-first into one string list, adding one dot of indent per level so
// that trees compare as lists. For example, "Cause one" with children "Sub one" and "Sub two",
// where "Sub two" holds "Sub sub", gives "Cause one", ".Sub one", ".Sub two", "..Sub sub".
QStringList causeTitles(const Orsak& cause, const QString& indent = QString())
{
    // The cause's own title comes before its children's, so the list is in pre-order.
    QStringList titles{indent + cause.namn};
    for (const auto& sub : cause.Orsaker)
        titles << causeTitles(*sub, indent + QLatin1Char('.'));
    return titles;
}

// Everything an event holds, as lines that compare.
QStringList eventContents(const Handelse& event)
{
    // The lines follow a fixed order: header, columns, cause trees, barrier, deviation, free
    // texts. truncatedAnywhereKeepsWhatCameBefore relies on that order when it compares a partly
    // read event with a prefix of the complete event's lines.
    QStringList lines{QStringLiteral("event ") + event.namn + QLatin1Char('/') + event.beskrivning};
    // Columns are walked by index with keyAt and valueAt, so their stored order also takes part in
    // the comparison.
    for (int i = 0; i < event.Kolumner.count(); ++i)
        lines << QStringLiteral("column ") + event.Kolumner.keyAt(i) + QLatin1Char('=')
                     + event.Kolumner.valueAt(i);
    for (const auto& cause : event.Orsaker)
        lines << causeTitles(*cause);
    // Barrier and deviation are optional pointers, and each adds a line only when it is set.
    if (event.Barriaren)
        lines << QStringLiteral("barrier ") + event.Barriaren->namn;
    if (event.Avvikelsen)
        lines << QStringLiteral("deviation ") + event.Avvikelsen->namn;
    for (const auto& text : event.Fritexter)
        lines << QStringLiteral("text ") + text->namn;
    return lines;
}

} // namespace

// Each private slot is a Qt Test function. Qt calls init before every one of them, and a slot
// ending in _data supplies rows to the slot of the same name, which then runs once per row.
class TestDocumentReader : public QObject {
    Q_OBJECT
private slots:
    void init();
    void roundTripOfEveryKind();
    void handWrittenDocuments_data();
    void handWrittenDocuments();
    void settingsComeBackAsTextAndWork();
    void readReplacesEventsKeepsTheRest();
    void toleratedRecords();
    void toleratedColumns();
    void prefixedNamesAreNotOurs();
    void endlessCauseChain();
    void causeCornerRadius_data();
    void causeCornerRadius();
    void damaged_data();
    void damaged();
    void repairRemovesOnlyIllegalCharacters();
    void truncatedAnywhereKeepsWhatCameBefore();
    void oneMessagePerKindOfFault_data();
    void oneMessagePerKindOfFault();
    void whatIsReadWritesBackUnchanged_data();
    void whatIsReadWritesBackUnchanged();

private:
    // Replaced in init before every test function. It records in its messages list what the reader
    // shows, so a test sees only the messages from its own reads unless it clears the list in
    // between.
    std::unique_ptr<ScriptedPlatform> platform_;
};

void TestDocumentReader::init()
{
    // A new platform per test keeps messages from one test out of the next.
    platform_ = std::make_unique<ScriptedPlatform>();
    // Installed as current before any read, because the tests look for the reader's messages on
    // this object.
    platform_->installAsCurrent();
}

// Builds the sample analysis, writes it, and reads the text into an empty document. It expects a
// clean Read, identical text after renumbering, and the special characters, line endings and
// parent pointers preserved.
void TestDocumentReader::roundTripOfEveryKind()
{
    AnalysisDocument original;
    test::buildSampleAnalysis(original);
    const QByteArray text = documentXmlText(original);

    AnalysisDocument copy;
    QCOMPARE(DokFromXML(copy, QString::fromUtf8(text)), ReadOutcome::Read);
    QVERIFY(platform_->messages.isEmpty());
    // Identifiers come from the text; the events' next links wait for renumbering.
    QCOMPARE(copy.Handelserna.size(), size_t(3));
    // Straight after reading, the first event has no child link, although the second already
    // points back to it as parent.
    QVERIFY(!copy.Handelserna[0]->child);
    QCOMPARE(copy.Handelserna[1]->parent, copy.Handelserna[0].get());
    // Renumbering sets the links the reader left open; only after that can the written text equal
    // the original.
    copy.RenumberAll();
    // A byte comparison: the writer must be deterministic, and the reader must keep everything the
    // writer emits.
    QCOMPARE(documentXmlText(copy), text);

    const Handelse& h1 = *copy.Handelserna[0];
    QCOMPARE(h1.namn, original.Handelserna[0]->namn); // line break, "&" and "<"
    // The carriage return survives the round trip rather than being reduced to a plain line feed.
    QCOMPARE(h1.Avvikelsen->beskrivning2, QStringLiteral("Expected\r\ndescription"));
    QCOMPARE(h1.Fritexter[1]->beskrivning, QStringLiteral("Note 2\twith tab"));
    // The reader sets the parent of a free text to the event that owns it.
    QCOMPARE(h1.Fritexter[1]->parent, static_cast<const QUORObjekt*>(&h1));
    QCOMPARE(causeTitles(*h1.Orsaker[0]),
             QStringList({"Cause one", ".Sub one", ".Sub two", "..Sub sub"}));
    // A nested cause's parent is its immediate owning cause, here the second child of the top
    // cause.
    QCOMPARE(h1.Orsaker[0]->Orsaker[1]->Orsaker[0]->parent,
             static_cast<QUORObjekt*>(h1.Orsaker[0]->Orsaker[1].get()));
    QCOMPARE(h1.Barriaren->textensYtaW, 13);
    QCOMPARE(h1.Kolumner.value(QStringLiteral("What happened?")), QStringLiteral("It stopped"));
}

void TestDocumentReader::handWrittenDocuments_data()
{
    // Each row gives a data file path and the number of events the file must yield.
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("events");
    QTest::newRow("every kind") << "documents/complete.quoh" << 3;
    QTest::newRow("no events") << "documents/no-events.quoh" << 0;
}

void TestDocumentReader::handWrittenDocuments()
{
    QFETCH(QString, file);
    QFETCH(int, events);
    // An empty text here means the data produced nothing, so the test stops before a reader result
    // is judged.
    const QString text = test::asCurrentVersion(readData(file));
    QVERIFY(!text.isEmpty());
    AnalysisDocument doc;
    QCOMPARE(DokFromXML(doc, text), ReadOutcome::Read);
    QCOMPARE(platform_->messages, QStringList());
    QCOMPARE(int(doc.Handelserna.size()), events);
    doc.RenumberAll();
    // Read and written back, the document is the same tree.
    QCOMPARE(test::canonicalXml(QString::fromUtf8(documentXmlText(doc))), test::canonicalXml(text));
}

void TestDocumentReader::settingsComeBackAsTextAndWork()
{
    AnalysisDocument doc;
    QCOMPARE(DokFromXML(doc, test::asCurrentVersion(readData(QStringLiteral("documents/complete.quoh")))),
             ReadOutcome::Read);
    const DocumentSettings& s = doc.DokumentParametrar;
    // Settings are kept as text (text() returns "0.8"), and typed accessors such as bildSkala and
    // gridSize parse them on demand.
    QCOMPARE(s.count(), 21);
    QCOMPARE(s.text(SettingKey::bildSkala), QStringLiteral("0.8"));
    QCOMPARE(s.bildSkala(), 0.8);
    QCOMPARE(s.gridSize(), 26);
    QCOMPARE(s.distans(), 72);
    // Colours come back as raw quint32 values, compared bit for bit.
    QCOMPARE(s.linjeColor(), quint32(0x00800000));
    QCOMPARE(s.huvudLinjeStorlek(), 3.5);
    QVERIFY(!s.visaAvvikelser());
    QVERIFY(s.visaUtskriftsYta());
    QCOMPARE(doc.HKolumnNamn.size(), 10);
    QCOMPARE(doc.HKolumnNamn.at(9), QStringLiteral("Weather & light"));
    QCOMPARE(doc.HKolumnAktiv.size(), 10);
    QCOMPARE(doc.HKolumnRitas.size(), 10);
    // AKolumnRitas holds seven flags read from the file, in alternating order.
    QCOMPARE(doc.AKolumnRitas, QList<bool>({true, false, true, false, true, false, true}));
    const Handelse& h1 = *doc.Handelserna[0];
    QCOMPARE(h1.Kolumner.value(QStringLiteral("What happened?")),
             QStringLiteral("The pump & the valve\nstopped"));
    QCOMPARE(h1.Orsaker[0]->Orsaker[1]->Orsaker[0]->namn, QStringLiteral("Low sales"));
    QCOMPARE(h1.Orsaker[0]->Orsaker[1]->Orsaker[0]->faktor, QStringLiteral("Enviroment"));
    QCOMPARE(h1.Barriaren->typ, 1);
    QCOMPARE(h1.Avvikelsen->boxAppearance(2).textColor, quint32(0x01000080));
    QCOMPARE(doc.Handelserna[1]->rad, 1);
}

// Reads a document with no events over the populated sample analysis. The event list is replaced
// and the selection dropped. Settings keys missing from the text, surplus column names, title and
// dokumentfil all stay.
void TestDocumentReader::readReplacesEventsKeepsTheRest()
{
    AnalysisDocument doc;
    test::buildSampleAnalysis(doc);
    // Selects a cause inside the first event, so the test can check that the selection does not
    // outlive the events it belonged to.
    test::selectIn(doc, doc.Handelserna[0]->Orsaker[0].get());
    doc.DokumentParametrar.setText(QStringLiteral("onlyHere"), QStringLiteral("1"));
    doc.HKolumnNamn << QStringLiteral("Extra column");
    doc.HKolumnAktiv << true;
    doc.HKolumnRitas << true;
    doc.title = QStringLiteral("Kept");
    doc.dokumentfil = QStringLiteral("/tmp/kept.quoh");
    QCOMPARE(DokFromXML(doc, test::asCurrentVersion(readData(QStringLiteral("documents/no-events.quoh")))),
             ReadOutcome::Read);
    QVERIFY(doc.Handelserna.empty());
    // The selected cause belonged to a replaced event, so valtElement must be null rather than
    // point into the old tree.
    QVERIFY(!doc.valtElement());
    QCOMPARE(doc.DokumentParametrar.text(QStringLiteral("onlyHere")), QStringLiteral("1"));
    QCOMPARE(doc.HKolumnNamn.size(), 9); // a text with fewer columns shortens nothing
    QCOMPARE(doc.HKolumnNamn.at(8), QStringLiteral("Extra column"));
    QCOMPARE(doc.title, QStringLiteral("Kept"));
    QCOMPARE(doc.dokumentfil, QStringLiteral("/tmp/kept.quoh"));
}

void TestDocumentReader::toleratedRecords()
{
    // Clears earlier messages before each read, then requires a plain Read with no messages at
    // all. Every file in this test must be accepted silently.
    const auto read = [&](const QString& name, AnalysisDocument& doc) {
        platform_->messages.clear();
        const ReadOutcome outcome = DokFromXML(doc, test::asCurrentVersion(readData(name)));
        QCOMPARE(platform_->messages, QStringList());
        QCOMPARE(outcome, ReadOutcome::Read);
    };
    {
        AnalysisDocument doc;
        // Records that come before the first event do not end up attached to it: the one event has
        // neither causes nor a barrier.
        read(QStringLiteral("tolerated/records-before-first-event.quoh"), doc);
        QCOMPARE(doc.Handelserna.size(), size_t(1));
        QVERIFY(!doc.Handelserna[0]->HarOrsaker());
        QVERIFY(!doc.Handelserna[0]->HarBarriar());
    }
    {
        AnalysisDocument doc;
        read(QStringLiteral("tolerated/orphan-cause.quoh"), doc);
        const Handelse& h = *doc.Handelserna[0];
        QCOMPARE(h.Orsaker.size(), size_t(2)); // kept as top-level causes, not lost
        QCOMPARE(h.Orsaker[0]->namn, QStringLiteral("lost owner"));
        // The second top-level cause is parented to the event itself, the same as a normally
        // placed cause.
        QCOMPARE(h.Orsaker[1]->parent, static_cast<const QUORObjekt*>(&h));
    }
    {
        AnalysisDocument doc;
        read(QStringLiteral("tolerated/statiskstorlek.quoh"), doc);
        QVERIFY(!doc.Handelserna[0]->fastVidd);
        QVERIFY(!doc.Handelserna[1]->fastVidd);
        QVERIFY(doc.Handelserna[2]->fastVidd);
    }
    {
        AnalysisDocument doc;
        read(QStringLiteral("tolerated/empty-fields.quoh"), doc);
        const Avvikelse& a = *doc.Handelserna[0]->Avvikelsen;
        QCOMPARE(a.namn, QStringLiteral("Real outcome"));
        QCOMPARE(a.namn2, QStringLiteral("Expected outcome"));
        // An empty position field leaves Xpos at -1 here.
        QCOMPARE(a.Xpos, -1);
    }
    {
        AnalysisDocument doc;
        read(QStringLiteral("tolerated/bad-values.quoh"), doc);
        const Handelse& h = *doc.Handelserna[0];
        // A default-constructed event with an empty name and no owner is the reference: fields
        // whose values cannot be used keep the value a new event has.
        const Handelse fresh(QString(), nullptr);
        QCOMPARE(h.Ypos, fresh.Ypos);
        QCOMPARE(h.backColor, fresh.backColor);
        QCOMPARE(h.automatiskPlacering, fresh.automatiskPlacering);
        QCOMPARE(h.w, 3);
        QCOMPARE(h.h, 100000); // sizes are kept within their range
        QCOMPARE(h.textColor, quint32(0x0000FF00));
        // A field's value is its first child node: text before a child element
        // counts, a field that starts with an element has none.
        QCOMPARE(h.beskrivning, QStringLiteral("kept"));
        QCOMPARE(h.rutFont, fresh.rutFont);
    }
    {
        AnalysisDocument doc;
        read(QStringLiteral("tolerated/second-barrier.quoh"), doc);
        // When a second barrier or deviation record follows, the later one is what the event
        // keeps.
        QCOMPARE(doc.Handelserna[0]->Barriaren->namn, QStringLiteral("second barrier"));
        QCOMPARE(doc.Handelserna[0]->Avvikelsen->namn, QStringLiteral("second dev"));
    }
    {
        AnalysisDocument doc;
        read(QStringLiteral("tolerated/ignored-links.quoh"), doc);
        // Links written in the file are not taken over: the first event has neither parent nor
        // child after reading, and the barrier and causes attach to their owners all the same.
        QVERIFY(!doc.Handelserna[0]->parent);
        QVERIFY(!doc.Handelserna[0]->child);
        const Handelse& h2 = *doc.Handelserna[1];
        QCOMPARE(h2.Barriaren->parent, static_cast<const QUORObjekt*>(&h2));
        QCOMPARE(h2.Orsaker.size(), size_t(1));
        QCOMPARE(h2.Orsaker[0]->Orsaker.size(), size_t(1));
    }
}

void TestDocumentReader::toleratedColumns()
{
    AnalysisDocument doc;
    QCOMPARE(DokFromXML(doc, test::asCurrentVersion(readData(QStringLiteral("tolerated/columns.quoh")))),
             ReadOutcome::Read);
    QCOMPARE(platform_->messages, QStringList());
    // More event columns than the document had: the three lists grow together.
    QCOMPARE(doc.HKolumnNamn.size(), 10);
    QCOMPARE(doc.HKolumnNamn.at(8), QStringLiteral("Extra"));
    QCOMPARE(doc.HKolumnNamn.at(9), QString());
    QCOMPARE(doc.HKolumnAktiv.size(), 10);
    // Flags read from the text overwrite by position; the entry added for the new tenth column is
    // false, like its empty name.
    QCOMPARE(doc.HKolumnAktiv.at(0), false);
    QCOMPARE(doc.HKolumnAktiv.at(1), true);
    QCOMPARE(doc.HKolumnAktiv.at(9), false);
    QCOMPARE(doc.HKolumnRitas.size(), 10);
    // A fixed-size list keeps its size.
    QCOMPARE(doc.AKolumnRitas.size(), 7);
    QCOMPARE(doc.AKolumnRitas.at(0), true);
    QCOMPARE(doc.AKolumnRitas.at(6), false);
    // A settings key the reader does not know is kept as text rather than dropped.
    QCOMPARE(doc.DokumentParametrar.text(QStringLiteral("egenNyckel")), QStringLiteral("kept"));
    QCOMPARE(doc.DokumentParametrar.bildSkala(), 2.44140625);
    const Handelse& h1 = *doc.Handelserna[0];
    QCOMPARE(h1.Kolumner.value(QStringLiteral("What happened?")), QStringLiteral("value"));
    QCOMPARE(h1.Kolumner.value(QStringLiteral("Extra")), QString());
    const Handelse& h2 = *doc.Handelserna[1];
    QCOMPARE(h2.Kolumner.value(QStringLiteral("Unknown column")), QStringLiteral("kept"));
    QCOMPARE(h2.Kolumner.value(QString()), QString()); // a pair without a name sets nothing
}

// An element named with a prefix, "a:handelse", is not read as an event. It is reported once as an
// unknown node, the outcome becomes ReadWithWarnings, and the one unprefixed event and the
// settings are still read.
void TestDocumentReader::prefixedNamesAreNotOurs()
{
    AnalysisDocument doc;
    QCOMPARE(DokFromXML(doc, test::asCurrentVersion(readData(QStringLiteral("tolerated/namespaced-setting.quoh")))),
             ReadOutcome::ReadWithWarnings);
    QCOMPARE(platform_->messages, QStringList({QStringLiteral("node a:handelse")}));
    QCOMPARE(doc.DokumentParametrar.count(), 21);
    QCOMPARE(doc.DokumentParametrar.gridSize(), 20);
    QCOMPARE(doc.DokumentParametrar.distans(), 66);
    QCOMPARE(doc.Handelserna.size(), size_t(1));
    QCOMPARE(doc.Handelserna[0]->namn, QStringLiteral("First"));
    // What was read writes out to a text that reads back cleanly.
    platform_->messages.clear();
    AnalysisDocument again;
    // The second read gives a clean Read, so the unknown node is not carried into the written
    // text.
    QCOMPARE(DokFromXML(again, QString::fromUtf8(documentXmlText(doc))), ReadOutcome::Read);
    QVERIFY(platform_->messages.isEmpty());
}

// A file holding one long chain of causes, each under the one before: the
// first hundred levels stay nested, the causes below join the deepest level
// in their order, so nothing is lost and the identifiers stay short.
void TestDocumentReader::endlessCauseChain()
{
    const int causes = 2000;
    // The chain is built inline: event H1, then causes c1 to c2000, each naming the one before as
    // parentID; cause i is named i.
    QString text = QStringLiteral("<root><handelse idnr=\"H1\"><namn>Event</namn></handelse>");
    for (int i = 1; i <= causes; ++i) {
        text += QStringLiteral("<orsak idnr=\"c%1\"><namn>%1</namn><parentID>%2</parentID></orsak>")
                    .arg(i)
                    .arg(i == 1 ? QStringLiteral("H1") : QStringLiteral("c%1").arg(i - 1));
    }
    text += QStringLiteral("</root>");
    AnalysisDocument doc;
    QCOMPARE(DokFromXML(doc, text), ReadOutcome::Read);
    QVERIFY(platform_->messages.isEmpty());
    doc.RenumberAll();
    const Handelse& event = *doc.Handelserna[0];
    QCOMPARE(event.Orsaker.size(), size_t(1));
    // Ninety-nine levels below the top cause make one hundred nested causes, with "100" as the
    // deepest.
    QCOMPARE(event.Orsaker[0]->GetOrsakerLevels(), 99);
    const Orsak* deepest = event.Orsaker[0].get();
    while (deepest->HarOrsaker())
        deepest = deepest->Orsaker[0].get();
    QCOMPARE(deepest->namn, QStringLiteral("100"));
    // The deepest nested cause's owner is the level that takes the whole overflow.
    const Orsak* owner = static_cast<const Orsak*>(deepest->parent);
    // The owner holds cause 100 plus causes 101 to 2000: 1 + 1900 = 1901, which is 2000 - 99.
    QCOMPARE(int(owner->Orsaker.size()), causes - 99);
    // The overflowing causes keep their order, so the last child is "2000".
    QCOMPARE(owner->Orsaker.back()->namn, QString::number(causes));
    // Written and read again, the document is the same.
    const QByteArray written = documentXmlText(doc);
    // A 100 MiB ceiling on the written text catches identifiers that would grow with depth.
    QVERIFY(written.size() < 100 * 1024 * 1024);
    AnalysisDocument again;
    QCOMPARE(DokFromXML(again, QString::fromUtf8(written)), ReadOutcome::Read);
    again.RenumberAll();
    QCOMPARE(documentXmlText(again), written);
}

void TestDocumentReader::causeCornerRadius_data()
{
    // An empty string inserts no element, as in an older file.
    QTest::addColumn<QString>("cornerChild"); // the record's "hornrundning" child, or none
    QTest::addColumn<int>("expected");
    QTest::newRow("older file without it") << "" << 20;
    QTest::newRow("square") << "<hornrundning>0</hornrundning>" << 0;
    QTest::newRow("edited") << "<hornrundning>12</hornrundning>" << 12;
    // A negative radius is kept as written rather than clamped.
    QTest::newRow("negative") << "<hornrundning>-3</hornrundning>" << -3;
    // Text that is not a number gives the new-cause radius of 20, the same result as a missing
    // element.
    QTest::newRow("not a number") << "<hornrundning>abc</hornrundning>" << 20;
}

// A cause keeps the corner radius its editor sets: it is written after the
// factor and read back; a file without it gives the radius a new cause has.
void TestDocumentReader::causeCornerRadius()
{
    QFETCH(QString, cornerChild);
    QFETCH(int, expected);
    // %1 places the optional element right after faktor in the cause record.
    const QString text = QStringLiteral(
        "<root><handelse idnr=\"H1\"><namn>Event</namn></handelse>"
        "<orsak idnr=\"H1-O1\"><namn>Cause</namn><parentID>H1</parentID>"
        "<faktor>Skill</faktor>%1</orsak></root>").arg(cornerChild);
    AnalysisDocument doc;
    QCOMPARE(DokFromXML(doc, text), ReadOutcome::Read);
    QVERIFY(platform_->messages.isEmpty());
    doc.RenumberAll();
    Orsak& cause = *doc.Handelserna[0]->Orsaker[0];
    QCOMPARE(cause.faktor, QStringLiteral("Skill"));
    QCOMPARE(cause.hornRundning, expected);

    // Written and read again the radius stays.
    AnalysisDocument again;
    // The radius is written out and read back, including the default of 20 for a file that had
    // none.
    QCOMPARE(DokFromXML(again, QString::fromUtf8(documentXmlText(doc))), ReadOutcome::Read);
    QCOMPARE(again.Handelserna[0]->Orsaker[0]->hornRundning, expected);
}

void TestDocumentReader::damaged_data()
{
    // Expected messages: "PARSE" stands for a parser message followed by the
    // repair notice, "CODE" for a parser message with its error code.
    QTest::addColumn<QString>("file");
    QTest::addColumn<ReadOutcome>("outcome");
    QTest::addColumn<QStringList>("messages");
    // The events column is the count after reading. For NotADocument rows it is the sample's 3,
    // because the document is left untouched.
    QTest::addColumn<int>("events");
    // The "@" is followed by the name of the element whose count did not match.
    const QString irregular = QStringLiteral("Irregular file: data count <> child count. @");
    QTest::newRow("control character") << "damaged/control-character.quoh" << ReadOutcome::Repaired
                                       << QStringList{"PARSE"} << 1;
    QTest::newRow("empty") << "damaged/empty.quoh" << ReadOutcome::Unreadable
                           << QStringList{"PARSE", "CODE"} << 0;
    // "SALVAGE n" stands for the breaks-off message, which must contain "kept: n events".
    QTest::newRow("truncated") << "damaged/truncated.quoh" << ReadOutcome::Salvaged
                               << QStringList{"PARSE", "SALVAGE 1"} << 1;
    QTest::newRow("not xml") << "damaged/not-xml.quoh" << ReadOutcome::Unreadable
                             << QStringList{"PARSE", "CODE"} << 0;
    QTest::newRow("mismatched tags") << "damaged/mismatched-tags.quoh" << ReadOutcome::Salvaged
                                     << QStringList{"PARSE", "SALVAGE 0"}
                                     << 0;
    QTest::newRow("control and truncated") << "damaged/control-and-truncated.quoh"
                                           << ReadOutcome::Salvaged
                                           << QStringList{"PARSE", "SALVAGE 0"}
                                           << 0;
    QTest::newRow("illegal reference") << "damaged/illegal-reference.quoh"
                                       << ReadOutcome::Salvaged
                                       << QStringList{"PARSE", "SALVAGE 0"}
                                       << 0;
    QTest::newRow("broken mid-way") << "damaged/broken-midway.quoh" << ReadOutcome::Salvaged
                                    << QStringList{"PARSE", "SALVAGE 2"} << 2;
    QTest::newRow("cut in a cause") << "damaged/cut-in-cause.quoh" << ReadOutcome::Salvaged
                                    << QStringList{"PARSE", "SALVAGE 1"} << 1;
    QTest::newRow("cut in the preferences") << "damaged/cut-in-preferences.quoh"
                                            << ReadOutcome::Salvaged
                                            << QStringList{"PARSE", "SALVAGE 0"} << 0;
    // Nothing of a document: nothing taken, nothing told (the caller names the file).
    QTest::newRow("foreign root") << "damaged/foreign-root.quoh" << ReadOutcome::NotADocument
                                  << QStringList{} << 3;
    QTest::newRow("no document data") << "damaged/no-document-data.quoh"
                                      << ReadOutcome::NotADocument << QStringList{} << 3;
    QTest::newRow("settings count") << "damaged/count-preferences.quoh" << ReadOutcome::ReadWithWarnings
                                    << QStringList{irregular + "preferences"} << 1;
    QTest::newRow("count missing") << "damaged/count-missing.quoh" << ReadOutcome::ReadWithWarnings
                                   << QStringList{irregular + "preferences"} << 1;
    QTest::newRow("columns count") << "damaged/count-kolumner.quoh" << ReadOutcome::ReadWithWarnings
                                   << QStringList{irregular + "handelse"} << 1;
    QTest::newRow("unknown nodes") << "damaged/unknown-nodes.quoh" << ReadOutcome::ReadWithWarnings
                                   << QStringList{"node extra"} << 2;
    // A file from the sibling product gives ForeignProduct and a single message saying which
    // program to use.
    QTest::newRow("sibling product")
        << "damaged/zerad.quoh" << ReadOutcome::ForeignProduct
        << QStringList{"The document is created with QUOR-Task Analysis. Use it to edit the document."}
        << 1;
    QTest::newRow("other build")
        << "damaged/other-build.quoh" << ReadOutcome::ReadWithWarnings
        << QStringList{"The document is created with another version of the software. "
                       "Compatibility issues may occur. (Version 1.0.0 Build 999 for Linux)"}
        << 1;
    // Several faults produce their messages in this order: version notice, settings count, event
    // count, unknown node.
    QTest::newRow("several faults")
        << "damaged/several-faults.quoh" << ReadOutcome::ReadWithWarnings
        << QStringList{"The document is created with another version of the software. "
                       "Compatibility issues may occur. (Version 0.9)",
                       irregular + "preferences", irregular + "handelse", "node unknown"}
        << 1;
}

void TestDocumentReader::damaged()
{
    QFETCH(QString, file);
    QFETCH(ReadOutcome, outcome);
    QFETCH(QStringList, messages);
    QFETCH(int, events);
    AnalysisDocument doc;
    // Starts from the populated sample with its first event selected and a copy of the settings,
    // so the test can see what the reader changed.
    test::buildSampleAnalysis(doc);
    test::selectIn(doc, doc.Handelserna[0].get());
    const DocumentSettings settingsBefore = doc.DokumentParametrar;
    const QByteArray data = test::dataAsCurrentVersion(file);
    // Only the empty file may give no data.
    QVERIFY(!data.isEmpty() || file.endsWith(QLatin1String("empty.quoh")));
    QCOMPARE(DokFromXML(doc, QString::fromUtf8(data)), outcome);
    // Compares the counts first, so that the loop indexes safely and any extra message fails the
    // test.
    QCOMPARE(platform_->messages.size(), messages.size());
    for (int i = 0; i < messages.size(); ++i) {
        const QString& shown = platform_->messages.at(i);
        if (messages.at(i) == QLatin1String("PARSE")) {
            QVERIFY2(shown.endsWith(QStringLiteral("\nI will try to fix this!")), qPrintable(shown));
            // The repair notice plus its line feed is 24 characters, so more than 25 means at
            // least two characters of parser text come before it.
            QVERIFY2(shown.size() > 25, qPrintable(shown)); // the parser's own words come first
        } else if (messages.at(i).startsWith(QLatin1String("SALVAGE "))) {
            // Says how many events were kept and where the text broke.
            const QString kept = QStringLiteral("kept: %1 events").arg(messages.at(i).mid(8));
            QVERIFY2(shown.startsWith(QStringLiteral("The document breaks off at line ")), qPrintable(shown));
            QVERIFY2(shown.contains(kept), qPrintable(shown));
        } else if (messages.at(i) == QLatin1String("CODE")) {
            // Requires some text, a period, " Error Code: " and digits at the very end.
            QVERIFY2(shown.contains(QRegularExpression(QStringLiteral(".+\\. Error Code: \\d+$"))),
                     qPrintable(shown));
        } else {
            QCOMPARE(shown, messages.at(i));
        }
    }
    QCOMPARE(int(doc.Handelserna.size()), events);
    if (outcome == ReadOutcome::NotADocument) {
        // Nothing changed: the sample is still there, selection and all.
        QVERIFY(doc.valtElement() == doc.Handelserna[0].get());
        QVERIFY(doc.DokumentParametrar == settingsBefore);
        return;
    }
    // Every other outcome, Unreadable included, has replaced the events, so the selection on the
    // old first event is gone.
    QVERIFY(!doc.valtElement()); // the old elements are gone, so is the selection
    // Unreadable keeps the settings as they were; the other outcomes may replace them.
    if (outcome == ReadOutcome::Unreadable)
        QVERIFY(doc.DokumentParametrar == settingsBefore);
}

void TestDocumentReader::repairRemovesOnlyIllegalCharacters()
{
    AnalysisDocument doc;
    // Read without asCurrentVersion; the control character makes the reader repair the text and
    // report Repaired.
    QCOMPARE(DokFromXML(doc, readData(QStringLiteral("damaged/control-character.quoh"))),
             ReadOutcome::Repaired);
    // Tab and line feed, both legal in XML, remain in the repaired values.
    QCOMPARE(doc.Handelserna[0]->namn, QStringLiteral("Badtitle\twith tab"));
    QCOMPARE(doc.Handelserna[0]->beskrivning, QStringLiteral("line one\nline two"));
}

// A real document cut off at every 37th character: nothing crashes, and every
// record completed before the cut comes back as it was in the whole document.
void TestDocumentReader::truncatedAnywhereKeepsWhatCameBefore()
{
    // The whole document, read cleanly, is the reference for every cut.
    const QString whole = test::asCurrentVersion(readData(QStringLiteral("documents/complete.quoh")));
    AnalysisDocument full;
    QCOMPARE(DokFromXML(full, whole), ReadOutcome::Read);
    // Cuts past this position include the end of the settings, so the settings must match the
    // complete read.
    const qsizetype settingsEnd = whole.indexOf(QStringLiteral("</preferences>"));
    QVERIFY(settingsEnd > 0);
    // Cuts begin at 0, the empty text, and advance by 37. A text of 1000 characters gets 28 cuts:
    // 0, 37, …, 999.
    for (qsizetype cut = 0; cut < whole.size(); cut += 37) {
        const QString part = whole.left(cut);
        AnalysisDocument doc;
        platform_->messages.clear();
        const ReadOutcome outcome = DokFromXML(doc, part);
        // A cut text is salvaged or unreadable; plain Read and the warning outcomes do not occur
        // here.
        QVERIFY2(outcome == ReadOutcome::Salvaged || outcome == ReadOutcome::Unreadable,
                 qPrintable(QString::number(cut)));
        QVERIFY(!platform_->messages.isEmpty());
        // Events whose end tag came before the cut are all there.
        const qsizetype complete = part.count(QStringLiteral("</handelse>"));
        QCOMPARE(qsizetype(doc.Handelserna.size()), complete);
        for (qsizetype i = 0; i < complete; ++i) {
            const QStringList expected = eventContents(*full.Handelserna[i]);
            const QStringList got = eventContents(*doc.Handelserna[i]);
            if (i + 1 < complete) {
                QCOMPARE(got, expected); // its attachments all came before the next event
            } else {
                // The last one has the attachments completed before the cut.
                QCOMPARE(got, expected.mid(0, got.size()));
            }
        }
        if (cut > settingsEnd)
            QVERIFY(doc.DokumentParametrar == full.DokumentParametrar);
        // A salvaged read ends with the message telling where the text broke.
        if (outcome == ReadOutcome::Salvaged) {
            QVERIFY(platform_->messages.last().startsWith(
                QStringLiteral("The document breaks off at line ")));
        }
    }
}

void TestDocumentReader::oneMessagePerKindOfFault_data()
{
    QTest::addColumn<int>("faults");
    QTest::addColumn<QStringList>("messages");
    // Identical faults are reported once: a single occurrence gets no suffix, while a thousand add
    // " (in 1000 places)".
    const QString irregular = QStringLiteral("Irregular file: data count <> child count. @handelse");
    // The unknown-node message carries no count, even with a thousand unknown elements.
    QTest::newRow("one") << 1 << QStringList{irregular, "node extra"};
    QTest::newRow("a thousand") << 1000
                                << QStringList{irregular + " (in 1000 places)", "node extra"};
}

// Every event with a wrong column count, and unknown records between them:
// one message per kind of fault, saying how often it occurred.
void TestDocumentReader::oneMessagePerKindOfFault()
{
    QFETCH(int, faults);
    QFETCH(QStringList, messages);
    // Each event declares count 7 but holds one column pair, one count fault per event, and is
    // followed by an unknown empty element.
    QString text = QStringLiteral("<root><preferences/>");
    for (int i = 0; i < faults; ++i) {
        text += QStringLiteral("<handelse idnr=\"H%1\"><namn>%1</namn><kolumner count=\"7\">"
                               "<kolumnnamn>What happened?</kolumnnamn><kolumndata>x</kolumndata>"
                               "</kolumner></handelse><extra/>")
                    .arg(i + 1);
    }
    text += QStringLiteral("</root>");
    AnalysisDocument doc;
    QCOMPARE(DokFromXML(doc, text), ReadOutcome::ReadWithWarnings);
    QCOMPARE(platform_->messages, messages);
    // The warnings cost no events: all of them are read.
    QCOMPARE(int(doc.Handelserna.size()), faults);
}

void TestDocumentReader::whatIsReadWritesBackUnchanged_data()
{
    QTest::addColumn<QString>("file");
    // One row per .quoh file in each of the three folders, named folder/file so that a failure
    // shows its file.
    for (const QString folder : {"documents", "tolerated", "damaged"}) {
        QDirIterator it(test::dataPath(folder), {QStringLiteral("*.quoh")}, QDir::Files);
        while (it.hasNext()) {
            const QString name = folder + QLatin1Char('/') + QFileInfo(it.next()).fileName();
            QTest::newRow(qPrintable(name)) << name;
        }
    }
}

// Whatever a file makes of a document, damaged or not, that document is
// saved to a text that opens again without a message and saves unchanged.
void TestDocumentReader::whatIsReadWritesBackUnchanged()
{
    QFETCH(QString, file);
    AnalysisDocument doc;
    // The outcome is left unchecked on purpose: whatever the read left in the document, even after
    // an unreadable or foreign file, is written out.
    DokFromXML(doc, test::asCurrentVersion(readData(file)));
    // Renumbering before writing, as everywhere else, so the written links are complete.
    doc.RenumberAll();
    const QByteArray written = documentXmlText(doc);

    // Drops the first read's messages, which may be many for damaged files, before the clean read
    // is checked.
    platform_->messages.clear();
    AnalysisDocument again;
    QCOMPARE(DokFromXML(again, QString::fromUtf8(written)), ReadOutcome::Read);
    QCOMPARE(platform_->messages, QStringList());
    again.RenumberAll();
    QCOMPARE(documentXmlText(again), written);
}

// Generates main, which creates the application object and runs every private slot of
// TestDocumentReader. The moc include that follows is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(TestDocumentReader)
#include "tst_documentreader.moc"
