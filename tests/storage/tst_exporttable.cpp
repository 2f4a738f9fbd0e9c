/*
 * Tests the semicolon-separated table export: the text form of single cells and headings, the
 * exact bytes of a known table against a stored file, and that cells come back unchanged through a
 * spreadsheet-style reader and through the program's own import. Further cases cover a table with
 * no rows and a table with a single column. Going by the expected bytes, each file starts with a
 * UTF-8 byte order mark and every line ends with LF.
 */
#include "storage/ImportText.h"
#include "storage/TableExport.h"

#include "TestSupport.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace orlev;

namespace {

// The UTF-8 byte order mark that starts each exported file.
const QByteArray kByteOrderMark("\xEF\xBB\xBF");

// A reader of semicolon-separated text as spreadsheet programs read it:
// fields in double quotes may hold ";" and doubled quotes.
QList<QStringList> readLikeASpreadsheet(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Inside quotes a doubled quote stands for one literal quote; a single quote ends
                // the quoting, and any characters after it still go into the same field.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.isEmpty()) {
            quoted = true;
        } else if (c == QLatin1Char(';')) {
            row.append(field);
            field.clear();
        } else if (c == QLatin1Char('\n')) {
            row.append(field);
            field.clear();
            rows.append(row);
            row.clear();
        } else {
            field += c;
        }
    }
    // A last row without a trailing LF is dropped, so the input must end with a newline, as
    // fileContent output does.
    return rows;
}

} // namespace

class TestExportTable : public QObject {
    Q_OBJECT
private slots:
    void knownTableGivesExpectedFile();
    void cellForms_data();
    void cellForms();
    void headingLineEndsAreRemoved();
    void cellsSurviveSpreadsheetReader_data();
    void cellsSurviveSpreadsheetReader();
    void importReadsTheExportBack_data();
    void importReadsTheExportBack();
    void emptyTableWritesHeadingsOnly();
    void oneColumnHasNoSeparator();
};

void TestExportTable::knownTableGivesExpectedFile()
{
    TableExport::Table table;
    table.headings = {"IDNR", "Title", "Description", "What happened?", "Say \"when\""};
    table.rows = {
        {"E1", "Fire", "Smoke in the store\nroom", "", ""},
        {"   E1-T1", "", "A note on\r\ntwo lines"}, // a short row is padded with empty cells
        {"   E1-D", "Real outcome", "", "Door shut; alarm on", "Expected outcome"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("t_Untitled.csv");
    QVERIFY(TableExport::writeFile(nullptr, path, table));
    // Compared byte for byte with the stored file, so the mark, separators, quoting and line ends
    // all count.
    QCOMPARE(test::fileBytes(path), test::fileBytes(test::dataPath("export/table-expected.csv")));
}

void TestExportTable::cellForms_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << "Fire" << "Fire";
    QTest::newRow("blanks kept") << "  a  " << "  a  ";
    // Each line end, the CR LF pair included, becomes one blank, while tabs and other blanks are
    // kept as they are.
    QTest::newRow("LF") << "a\nb" << "a b";
    QTest::newRow("CR LF is one blank") << "a\r\nb" << "a b";
    QTest::newRow("CR") << "a\rb" << "a b";
    QTest::newRow("tab kept") << "a\tb" << "a\tb";
    // A cell holding ";" or a quote is wrapped in quotes and its own quotes are doubled.
    QTest::newRow("separator quoted") << "a;b" << "\"a;b\"";
    QTest::newRow("quote doubled") << "say \"hi\"" << "\"say \"\"hi\"\"\"";
    QTest::newRow("non-ASCII") << QString::fromUtf8("förråd") << QString::fromUtf8("förråd");
}

void TestExportTable::cellForms()
{
    QFETCH(QString, cell);
    QFETCH(QString, written);
    QCOMPARE(TableExport::cellText(cell), written);
}

void TestExportTable::headingLineEndsAreRemoved()
{
    // Unlike cells, headings drop line ends without putting a blank in their place.
    QCOMPARE(TableExport::headingText("Who\nwas\r\nthere"), QString("Whowasthere"));
}

void TestExportTable::cellsSurviveSpreadsheetReader_data()
{
    QTest::addColumn<QString>("cell");
    QTest::newRow("separator") << "a;b;c";
    QTest::newRow("quotes") << "\"quoted\" and \"\"double\"\"";
    QTest::newRow("both") << "x;\"y\";z";
    QTest::newRow("leading quote only") << "\"";
    QTest::newRow("tab") << "a\tb";
}

void TestExportTable::cellsSurviveSpreadsheetReader()
{
    QFETCH(QString, cell);
    TableExport::Table table;
    table.headings = {"IDNR", "Title", "Description"};
    table.rows = {{"E1", cell, "after"}};
    const QString text = QString::fromUtf8(TableExport::fileContent(table));
    const QList<QStringList> rows = readLikeASpreadsheet(text);
    // The heading row and the one data row.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(1), (QStringList{"E1", cell, "after"}));
}

// What the export writes, the import reads back cell for cell (a line end
// inside a cell is written as a blank, so it comes back as one).
void TestExportTable::importReadsTheExportBack_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("plain") << "Fire" << "Fire";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("separator") << "a;b" << "a;b";
    QTest::newRow("only a separator") << ";" << ";";
    QTest::newRow("quotes inside") << "say \"hi\" twice" << "say \"hi\" twice";
    QTest::newRow("leading quote") << "\"Quick\" fix" << "\"Quick\" fix";
    QTest::newRow("lone quote") << "\"" << "\"";
    QTest::newRow("two quotes") << "\"\"" << "\"\"";
    QTest::newRow("quote and separator") << "x;\"y\";z" << "x;\"y\";z";
    QTest::newRow("blanks kept") << "  a  " << "  a  ";
    QTest::newRow("tab") << "a\tb" << "a\tb";
    QTest::newRow("non-ASCII") << QString::fromUtf8("förråd ±") << QString::fromUtf8("förråd ±");
    QTest::newRow("line end becomes a blank") << "a\r\nb;c" << "a b;c";
}

void TestExportTable::importReadsTheExportBack()
{
    QFETCH(QString, cell);
    QFETCH(QString, readBack);
    TableExport::Table table;
    table.headings = {"IDNR", "Say \"when\"; or not", "Description"};
    // The cell is placed at the start of a row and in later columns, and the heading holds a quote
    // and a separator, so quoting is tested in every position.
    table.rows = {{"E1", cell, "after"}, {cell, "", cell}};
    const QByteArray bytes = TableExport::fileContent(table);
    const QList<QStringList> rows = ImportText::rows(ImportText::decode(bytes));
    QCOMPARE(rows, (QList<QStringList>{{"IDNR", "Say \"when\"; or not", "Description"},
                                       {"E1", readBack, "after"},
                                       {readBack, "", readBack}}));
}

void TestExportTable::emptyTableWritesHeadingsOnly()
{
    TableExport::Table table;
    table.headings = {"IDNR", " ", " ", " ", " "};
    // Blank headings are written as they stand; with no rows the file is the mark followed by one
    // heading line.
    QCOMPARE(TableExport::fileContent(table), kByteOrderMark + "IDNR; ; ; ; \n");
}

void TestExportTable::oneColumnHasNoSeparator()
{
    TableExport::Table table;
    table.headings = {"IDNR"};
    table.rows = {{"E1"}, {"   E1-B"}};
    // With one column no ";" is written at all, and the leading blanks of the ids stay.
    QCOMPARE(TableExport::fileContent(table), kByteOrderMark + "IDNR\nE1\n   E1-B\n");
}

QTEST_GUILESS_MAIN(TestExportTable)
#include "tst_exporttable.moc"
