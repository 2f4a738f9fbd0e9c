/*
 * Tests the import of semicolon-separated text files into an analysis document. ImportText splits
 * decoded text into rows of fields, looks fields up by position and picks the text's encoding, and
 * Import::importFile turns a whole file into events, causes, barriers and text boxes, posting one
 * summary message to the platform. Before each test, init installs a fresh ScriptedPlatform and
 * builds an empty document, so every slot starts from nothing and reads its messages from that
 * platform. Each slot named with "_data" fills the table of cases that the slot of the same name
 * runs once per row.
 */
#include "document/AnalysisDocument.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "storage/DocumentXml.h"
#include "ScriptedPlatform.h"
#include "storage/Import.h"
#include "storage/ImportText.h"

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace orlev;

namespace {

// "title=description" for each top-level cause, joined by "|".
QString causesText(const Handelse& event)
{
    QStringList parts;
    for (const auto& cause : event.Orsaker)
        parts.append(cause->namn + QLatin1Char('=') + cause->beskrivning);
    return parts.join(QLatin1Char('|'));
}

// Joins the event's text-box descriptions with "|", in the event's order; an event without text
// boxes gives an empty string, so an expected "" checks that there are none.
QString textBoxesText(const Handelse& event)
{
    QStringList parts;
    for (const auto& textBox : event.Fritexter)
        parts.append(textBox->beskrivning);
    return parts.join(QLatin1Char('|'));
}

// The file lives inside dir and goes away with it, so the caller must keep dir alive until the
// import has read the path.
QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath("import.txt");
    test::writeFileBytes(path, bytes);
    return path;
}

} // namespace

class TestImport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void rows_data();
    void rows();
    void fieldsBeyondTheRowAreEmpty();
    void decoding_data();
    void decoding();

    void summaryMessage_data();
    void summaryMessage();
    void fullFileGivesTheElements_data();
    void fullFileGivesTheElements();
    void fullFileNumbersAndLinksEvents();
    void encodedFilesGiveTheirTexts_data();
    void encodedFilesGiveTheirTexts();
    void quotedCellsImportAsWrittenByHand();
    void spreadsheetCellsKeepSeparatorsQuotesAndLineBreaks();
    void importedTextBoxesStandUnderTheFirstEvent();
    void textBoxesBeforeTheFirstEvent_data();
    void textBoxesBeforeTheFirstEvent();
    void charactersADocumentCannotHoldAreDropped();
    void unreadableFileIsReportedAndChangesNothing();

private:
    std::unique_ptr<ScriptedPlatform> platform;
    std::unique_ptr<AnalysisDocument> document;
    bool importData(const QString& name);
};

void TestImport::init()
{
    // The platform is installed before the document is built, so whatever the import reports lands
    // in platform->messages for the checks.
    platform = std::make_unique<ScriptedPlatform>();
    platform->installAsCurrent();
    document = std::make_unique<AnalysisDocument>();
}

void TestImport::cleanup()
{
    // Releases the two objects in the reverse of the order in which init made them.
    document.reset();
    platform.reset();
}

bool TestImport::importData(const QString& name)
{
    // The name is resolved under the import folder of the test data.
    return Import::importFile(*document, test::dataPath("import/" + name), nullptr);
}

using Rows = QList<QStringList>;

// An empty text still gives one row with one empty field, and a final line end adds no row, so
// "\n" is one empty row but "\n\n" is two. A quote opens a quoted field only as a field's first
// character, and a quote that never closes leaves the field as written. In "never closed, later
// quotes doubled" the first field stays `"a`, while the second starts with a quote, so `""""` is a
// quoted field whose doubled quote gives one `"`.
void TestImport::rows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Rows>("expected");
    // Lines and separators.
    QTest::newRow("empty text is one empty row") << "" << Rows{{""}};
    QTest::newRow("line end after last line") << "a;b\nc;d\n" << Rows{{"a", "b"}, {"c", "d"}};
    QTest::newRow("no final line end") << "a\nb" << Rows{{"a"}, {"b"}};
    QTest::newRow("empty line in the middle") << "a\n\nb\n" << Rows{{"a"}, {""}, {"b"}};
    QTest::newRow("CR LF and CR") << "a\r\nb\rc" << Rows{{"a"}, {"b"}, {"c"}};
    QTest::newRow("only a line end") << "\n" << Rows{{""}};
    QTest::newRow("two line ends") << "\n\n" << Rows{{""}, {""}};
    QTest::newRow("blanks kept, empty fields") << " ;b;;" << Rows{{" ", "b", "", ""}};
    // Fields in double quotes, as spreadsheet programs write them.
    QTest::newRow("quotes removed") << "\"a\";\"b\"" << Rows{{"a", "b"}};
    QTest::newRow("separator inside") << "\"a;b\";c" << Rows{{"a;b", "c"}};
    QTest::newRow("doubled quote is one") << "\"say \"\"hi\"\"\";x" << Rows{{"say \"hi\"", "x"}};
    QTest::newRow("only a doubled quote") << "\"\"\"\"" << Rows{{"\""}};
    QTest::newRow("empty quoted field") << "\"\";b" << Rows{{"", "b"}};
    QTest::newRow("quoted empty field is a row") << "a\n\"\"" << Rows{{"a"}, {""}};
    QTest::newRow("LF inside") << "\"two\nlines\";b\nc" << Rows{{"two\nlines", "b"}, {"c"}};
    QTest::newRow("CR LF inside, CR LF rows") << "\"a\r\nb\"\r\nc\r\n" << Rows{{"a\r\nb"}, {"c"}};
    QTest::newRow("quoted last field, no line end") << "a;\"b\"" << Rows{{"a", "b"}};
    // After the closing quote, the rest of the field is appended unquoted, so `"a"b` gives "ab".
    QTest::newRow("text after the closing quote kept") << "\"a\"b;c" << Rows{{"ab", "c"}};
    // Quotes that do not open a quoted field are ordinary characters.
    QTest::newRow("quote inside a field") << "say \"hi\";x" << Rows{{"say \"hi\"", "x"}};
    // The blank means the field does not start with a quote, so the quote is ordinary and the
    // separator splits "a;b".
    QTest::newRow("blank before the quote") << " \"a;b\"" << Rows{{" \"a", "b\""}};
    QTest::newRow("never closed") << "\"a;b\nc" << Rows{{"\"a", "b"}, {"c"}};
    QTest::newRow("never closed, later quotes doubled")
        << "\"a;\"\"\"\";c" << Rows{{"\"a", "\"", "c"}};
}

void TestImport::rows()
{
    QFETCH(QString, text);
    QFETCH(Rows, expected);
    QCOMPARE(ImportText::rows(text), expected);
}

// Field positions count from 1: position 1 is the first field, while 0 and any position past the
// end give an empty string.
void TestImport::fieldsBeyondTheRowAreEmpty()
{
    const QStringList fields{" ", "b"};
    QCOMPARE(ImportText::field(fields, 1), QString(" "));
    QCOMPARE(ImportText::field(fields, 2), QString("b"));
    QCOMPARE(ImportText::field(fields, 3), QString());
    QCOMPARE(ImportText::field(fields, 0), QString());
}

// Valid UTF-8 is decoded as UTF-8 with any byte-order mark dropped. The Latin-1 case holds bytes
// that are not valid UTF-8, and they come back read as Latin-1.
void TestImport::decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("UTF-8") << QByteArray("f\xc3\xb6r") << QString::fromUtf8("för");
    QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xef\xbb\xbf" "a;b") << QString("a;b");
    QTest::newRow("Latin-1") << QByteArray("f\xf6r\xe5") << QString::fromUtf8("förå");
    QTest::newRow("plain ASCII") << QByteArray("a;b\n") << QString("a;b\n");
}

void TestImport::decoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(ImportText::decode(bytes), text);
}

// The counts agree with ImportText::rows: an empty file is one row with one empty field, so it
// reports 1 row with 1 column. Each expected message ends with a blank.
void TestImport::summaryMessage_data()
{
    QTest::addColumn<QString>("file");     // under tests/data/import, or empty for an empty file
    QTest::addColumn<QString>("message");
    QTest::newRow("full") << "full.txt" << "12 rows with 5 columns will be imported. ";
    QTest::newRow("Latin-1") << "latin1.txt" << "1 rows with 2 columns will be imported. ";
    QTest::newRow("UTF-8 with mark and CR LF") << "utf8-bom.txt" << "2 rows with 2 columns will be imported. ";
    QTest::newRow("empty file") << "" << "1 rows with 1 columns will be imported. ";
    QTest::newRow("every text cell quoted") << "full-quoted.csv" << "12 rows with 5 columns will be imported. ";
    QTest::newRow("line break inside a cell")
        << "spreadsheet.csv" << "4 rows with 5 columns will be imported. ";
}

void TestImport::summaryMessage()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = file.isEmpty() ? writeFile(dir, QByteArray())
                                        : test::dataPath("import/" + file);
    QVERIFY(Import::importFile(*document, path, nullptr));
    // Exactly one message must be posted, and it must be the summary.
    QCOMPARE(platform->messages, QStringList{message});
}

// full.txt has 12 rows that make 10 events. The two notes end up under event 0, whatever rows they
// stand on.
void TestImport::fullFileGivesTheElements_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("hasDeviation");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("real");
    QTest::addColumn<QString>("barrier"); // empty: no barrier
    QTest::addColumn<QString>("causes");
    QTest::addColumn<QString>("textBoxes");
    QTest::newRow("barrier only, text boxes of later rows")
        << 0 << "Start" << "Shift begins" << false << "" << "" << "Check list" << ""
        << "Note about the alarm|Second note";
    QTest::newRow("everything, gap among causes")
        << 1 << "Alarm" << "Sensor fires" << true << "Alarm stops machine" << "Machine runs on"
        << "Interlock" << "Worn relay=2|Bypass=3|Training=5" << "";
    QTest::newRow("empty line") << 2 << "" << "" << false << "" << "" << "" << "" << "";
    QTest::newRow("short row") << 3 << "Short" << "" << false << "" << "" << "" << "" << "";
    QTest::newRow("expected outcome only")
        << 4 << "Stop" << "Line stopped" << true << "Expected only" << "" << "" << "" << "";
    QTest::newRow("blank title is an event")
        << 5 << " " << "Blank title" << false << "" << "" << "" << "" << "";
    QTest::newRow("long row, real outcome only")
        << 6 << "Repair" << "Fitter called" << true << "" << "Delay" << ""
        << "Spare part missing=8" << "";
    QTest::newRow("plain event") << 7 << "Restart" << "Line restarted" << false << "" << "" << "" << "" << "";
    QTest::newRow("causes without barrier")
        << 8 << "Report" << "Written up" << false << "" << "" << ""
        << "Late report=2|Unclear form=3" << "";
    QTest::newRow("last") << 9 << "End" << "Shift ends" << false << "" << "" << "" << "" << "";
}

void TestImport::fullFileGivesTheElements()
{
    QFETCH(int, index);
    QFETCH(QString, title);
    QFETCH(QString, description);
    QFETCH(bool, hasDeviation);
    QFETCH(QString, expected);
    QFETCH(QString, real);
    QFETCH(QString, barrier);
    QFETCH(QString, causes);
    QFETCH(QString, textBoxes);

    QVERIFY(importData("full.txt"));
    QCOMPARE(int(document->Handelserna.size()), 10);
    const Handelse& event = *document->Handelserna.at(index);
    QCOMPARE(event.namn, title);
    QCOMPARE(event.beskrivning, description);
    QCOMPARE(event.HarAvvikelse(), hasDeviation);
    if (hasDeviation) {
        QCOMPARE(event.Avvikelsen->forvantatUtfall, expected);
        QCOMPARE(event.Avvikelsen->verkligtUtfall, real);
        // The deviation's two names are these fixed texts on every imported event, not taken from
        // the row.
        QCOMPARE(event.Avvikelsen->namn, QString("Real outcome"));
        QCOMPARE(event.Avvikelsen->namn2, QString("Expected outcome"));
        QCOMPARE(event.Avvikelsen->parent, &event);
    }
    QCOMPARE(event.HarBarriar(), !barrier.isEmpty());
    if (!barrier.isEmpty()) {
        QCOMPARE(event.Barriaren->namn, barrier);
        // Every imported barrier has type 1.
        QCOMPARE(event.Barriaren->typ, 1);
        QCOMPARE(event.Barriaren->parent, &event);
    }
    QCOMPARE(causesText(event), causes);
    // Imported causes are flat: each hangs directly under its event and has no causes of its own.
    for (const auto& cause : event.Orsaker) {
        QVERIFY(cause->Orsaker.empty());
        QCOMPARE(cause->parent, &event);
    }
    QCOMPARE(textBoxesText(event), textBoxes);

    // Column values are not imported: every event column is there, empty.
    const QStringList columns = document->HKolumnNamn.mid(3);
    QCOMPARE(event.Kolumner.keys(), columns);
    for (const QString& column : columns)
        QCOMPARE(event.Kolumner.value(column), QString());
}

// Events are numbered H1, H2, ... in file order and chained like a list: each one's parent is the
// one before and its child the one after. Causes, barriers and text boxes get numbers derived from
// their event's, such as H2-O3, H2-B and H1-T2.
void TestImport::fullFileNumbersAndLinksEvents()
{
    QVERIFY(importData("full.txt"));
    const auto& events = document->Handelserna;
    for (size_t i = 0; i < events.size(); ++i) {
        QCOMPARE(events[i]->IDNRStr, QString("H%1").arg(i + 1));
        // The first event has no parent and the last has no child.
        QCOMPARE(events[i]->parent, i == 0 ? nullptr : events[i - 1].get());
        QCOMPARE(events[i]->child, i + 1 == events.size() ? nullptr : events[i + 1].get());
    }
    QCOMPARE(events[1]->Orsaker[2]->IDNRStr, QString("H2-O3"));
    QCOMPARE(events[1]->Barriaren->IDNRStr, QString("H2-B"));
    QCOMPARE(events[0]->Fritexter[1]->IDNRStr, QString("H1-T2"));
}

void TestImport::encodedFilesGiveTheirTexts_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("descriptions");
    QTest::newRow("Latin-1 bytes") << "latin1.txt" << QStringList{QString::fromUtf8("Brand i förrådet")}
                                   << QStringList{QString::fromUtf8("Rök upptäcktes")};
    QTest::newRow("UTF-8 with mark and CR LF")
        << "utf8-bom.txt" << QStringList{QString::fromUtf8("Händelse"), QString::fromUtf8("Två")}
        << QStringList{"Beskrivning", "Rader"};
}

void TestImport::encodedFilesGiveTheirTexts()
{
    QFETCH(QString, file);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, descriptions);
    QVERIFY(importData(file));
    QStringList actualTitles;
    QStringList actualDescriptions;
    // Titles and descriptions are gathered in document order, so the comparison also checks how
    // many events there are.
    for (const auto& event : document->Handelserna) {
        actualTitles.append(event->namn);
        actualDescriptions.append(event->beskrivning);
    }
    QCOMPARE(actualTitles, titles);
    QCOMPARE(actualDescriptions, descriptions);
}

// A spreadsheet that quotes every text cell (and ends lines with CR LF behind
// a byte-order mark) gives the same document as the hand-written file.
void TestImport::quotedCellsImportAsWrittenByHand()
{
    QVERIFY(importData("full.txt"));
    const QByteArray byHand = documentXmlText(*document);
    // A new document is used before the second import so that its events are not added to those of
    // the first file.
    document = std::make_unique<AnalysisDocument>();
    QVERIFY(importData("full-quoted.csv"));
    QCOMPARE(documentXmlText(*document), byHand);
}

void TestImport::spreadsheetCellsKeepSeparatorsQuotesAndLineBreaks()
{
    // The file's 4 rows give 3 events. Quoted cells keep their separators and doubled quotes, and
    // a CR LF inside a cell stays in the text.
    QVERIFY(importData("spreadsheet.csv"));
    const auto& events = document->Handelserna;
    QCOMPARE(int(events.size()), 3);
    const Handelse& start = *events[0];
    QCOMPARE(start.namn, QString("Start"));
    QCOMPARE(start.beskrivning, QString("Crew of \"four\"; one new"));
    QVERIFY(start.HarBarriar());
    QCOMPARE(start.Barriaren->namn, QString("Check list; signed"));
    QCOMPARE(textBoxesText(start), QString("Note written\r\nover two lines"));
    const Handelse& alarm = *events[1];
    QCOMPARE(alarm.namn, QString("Alarm"));
    QVERIFY(alarm.HarAvvikelse());
    QCOMPARE(alarm.Avvikelsen->forvantatUtfall, QString("Alarm stops machine"));
    QCOMPARE(alarm.Avvikelsen->verkligtUtfall, QString("Machine runs on; long"));
    QVERIFY(!alarm.HarBarriar());
    // A quoted cell whose text itself has doubled quotes keeps them as plain quote characters in
    // the cause's title.
    QCOMPARE(causesText(alarm), QString("Worn relay=2|\"Bypass\"=3"));
    QCOMPARE(events[2]->namn, QString("Leak"));
    QVERIFY(!events[2]->HarAvvikelse() && !events[2]->HarBarriar() && events[2]->Orsaker.empty());
}

// Every imported text box hangs under the first event at position (0, 50).
void TestImport::importedTextBoxesStandUnderTheFirstEvent()
{
    QVERIFY(importData("full.txt"));
    const Handelse& first = *document->Handelserna.front();
    for (const auto& textBox : first.Fritexter) {
        QCOMPARE(textBox->parent, &first);
        QCOMPARE(textBox->Xpos, 0);
        QCOMPARE(textBox->Ypos, 50);
    }
}

// Text-box rows that come before any event row still go to the first event. With no event row at
// all, one event with an empty title is made to hold them.
void TestImport::textBoxesBeforeTheFirstEvent_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("firstEventTextBoxes");
    QTest::newRow("then events") << "textbox-first.txt" << QStringList{"First", "Second"}
                                 << "Early note|Second early note";
    QTest::newRow("no event row at all") << "only-textbox.txt" << QStringList{""} << "Lonely note";
}

void TestImport::textBoxesBeforeTheFirstEvent()
{
    QFETCH(QString, file);
    QFETCH(QStringList, titles);
    QFETCH(QString, firstEventTextBoxes);
    QVERIFY(importData(file));
    QStringList actual;
    for (const auto& event : document->Handelserna)
        actual.append(event->namn);
    QCOMPARE(actual, titles);
    QCOMPARE(textBoxesText(*document->Handelserna.front()), firstEventTextBoxes);
}

// The control bytes 0x01, 0x0b, 0x02 and 0x1f are removed from every field, while the tab is kept.
// As this row shows, the fifth and sixth fields give the barrier's and the cause's titles.
void TestImport::charactersADocumentCannotHoldAreDropped()
{
    QTemporaryDir dir;
    QVERIFY(Import::importFile(*document, writeFile(dir, "Ti\x01tle;a\tb\x0b;;;Bar\x02;Cause\x1f\n"), nullptr));
    const Handelse& event = *document->Handelserna.front();
    QCOMPARE(event.namn, QString("Title"));
    QCOMPARE(event.beskrivning, QString("a\tb"));
    QCOMPARE(event.Barriaren->namn, QString("Bar"));
    QCOMPARE(event.Orsaker.front()->namn, QString("Cause"));
}

// A file that cannot be read makes the import return false and leaves the document without events.
// Exactly one message is posted: it names the file and is not the summary.
void TestImport::unreadableFileIsReportedAndChangesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("no such file.txt");
    QVERIFY(!Import::importFile(*document, path, nullptr));
    QVERIFY(document->Handelserna.empty());
    QCOMPARE(platform->messages.size(), 1);
    QVERIFY(platform->messages.front().contains("no such file.txt"));
    QVERIFY(!platform->messages.front().contains("will be imported"));
}

// Expands to the main function that runs every private slot of TestImport.
QTEST_MAIN(TestImport)
#include "tst_import.moc"
