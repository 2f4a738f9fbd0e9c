/*
 * Checks the table of named English texts with no translation loaded. Each entry is read three
 * ways: through its accessor, by name through text(), and through englishDefault(). All three must
 * give the same text, down to blanks, odd spellings and single-character ellipses. The list of
 * names is compared with the DYNSTRING entries of the table's source file, in order and without
 * repeats. Counts of entries with ellipses and line feeds pin down the table's contents, and
 * unknown names must give empty text.
 */
#include "strings/DynStrings.h"

#include "TestSupport.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace orlev;

namespace {

// Builds the expected body of the two support mails: the first line, blank form fields, a notice,
// then three em dashes. For "User Support" that is 12 + 112 + 3 + 2 = 129 characters. "Technical
// Support" is five characters longer, which gives the 134 checked in tableShape.
QString mailText(const QString& firstLine)
{
    return firstLine
        + QStringLiteral("\n\nYour Name: \n\nYour Phone Number: \n\nCompany: \n\nIssue:\n\n\n\n"
                         "Please do not change the information below. Thank You!\n")
        + QString(3, QChar(0x2014)) + QStringLiteral("\n\n");
}

} // namespace

// Without any translation installed every entry gives its English default,
// character for character, blanks and odd spellings included.
class TestDynStrings : public QObject {
    Q_OBJECT
private slots:
    void exactDefaults_data();
    void exactDefaults();
    void accessorsAgreeWithLookupByName();
    void tableShape();
    void unknownNameGivesEmptyText();
};

void TestDynStrings::exactDefaults_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("viaAccessor");

    // The ellipsis is the single character U+2026, not three dots, so rows built from it fail if
    // the table holds dots.
    const QString ellipsis(QChar(0x2026));
    // Expected texts keep the table's spellings as they stand; a corrected spelling here would
    // fail the row.
    QTest::newRow("misspelt environment") << "strMiljo" << "Enviroment" << DynStrings::strMiljo();
    QTest::newRow("two blanks before vs")
        << "strFMROB" << "Work resources  vs demands" << DynStrings::strFMROB();
    QTest::newRow("ends with fil.") << "strErrorBounds"
                                    << "The Picture is too big to be saved as one (1) fil."
                                    << DynStrings::strErrorBounds();
    QTest::newRow("ellipsis is one character")
        << "strMenuFileOpen" << QString(QStringLiteral("Open") + ellipsis) << DynStrings::strMenuFileOpen();
    QTest::newRow("ellipsis inside brackets") << "strTitelF"
                                              << QString(QStringLiteral("Title (Expected") + ellipsis + ")")
                                              << DynStrings::strTitelF();
    QTest::newRow("import fragment 1") << "strDiaImport1" << " rows with " << DynStrings::strDiaImport1();
    QTest::newRow("import fragment 2")
        << "strDiaImport2" << " columns will be imported. " << DynStrings::strDiaImport2();
    QTest::newRow("delete fragment") << "strDelete" << "Deleting " << DynStrings::strDelete();
    QTest::newRow("edit fragment") << "strDiaEdit" << "Edit " << DynStrings::strDiaEdit();
    QTest::newRow("text box letter") << "strTkort" << "T" << DynStrings::strTkort();
    // Two entries may hold the same text; this row checks the second one separately.
    QTest::newRow("U letter is also T") << "strUkort" << "T" << DynStrings::strUkort();
    QTest::newRow("irregular ends with @")
        << "strErrorIrreg" << "Irregular file: data count <> child count. @" << DynStrings::strErrorIrreg();
    QTest::newRow("version opens a bracket")
        << "strErrorVersion"
        << "The document is created with another version of the software. Compatibility issues may occur. ("
        << DynStrings::strErrorVersion();
    QTest::newRow("undo fragment 1") << "strErrorUndo1" << "Too many Undos (" << DynStrings::strErrorUndo1();
    QTest::newRow("undo fragment 2")
        << "strErrorUndo2" << "). Please save the document." << DynStrings::strErrorUndo2();
    QTest::newRow("textboxes in one word")
        << "strDeleteT" << "with linked Textboxes" << DynStrings::strDeleteT();
    QTest::newRow("user support mail")
        << "strMailUserSupport" << mailText(QStringLiteral("User Support")) << DynStrings::strMailUserSupport();
    QTest::newRow("technical support mail") << "strMailTechnicalSupport"
                                            << mailText(QStringLiteral("Technical Support"))
                                            << DynStrings::strMailTechnicalSupport();
    QTest::newRow("side by side") << "strMenuViewSide" << "Side-by-side" << DynStrings::strMenuViewSide();
    QTest::newRow("above under") << "strMenuViewAbove" << "Above-under" << DynStrings::strMenuViewAbove();
    QTest::newRow("product name")
        << "strHNamn" << "ORLEV - Tool for Event Analysis" << DynStrings::strHNamn();
}

void TestDynStrings::exactDefaults()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QFETCH(QString, viaAccessor);
    // The accessor, lookup by name and the English default must all agree, because no translation
    // is installed.
    QCOMPARE(viaAccessor, expected);
    QCOMPARE(DynStrings::text(name), expected);
    QCOMPARE(DynStrings::englishDefault(name), expected);
}

void TestDynStrings::accessorsAgreeWithLookupByName()
{
    // Pairs that share a default are still separate entries.
    QCOMPARE(DynStrings::strMenuEdit(), DynStrings::strEdit());
    QCOMPARE(DynStrings::strMenuFileNew(), DynStrings::strNy());
    QCOMPARE(DynStrings::text(QStringLiteral("strMenuEdit")), QStringLiteral("Edit"));
    // Repeats that agreement for every name the lookup knows, not just the rows above.
    for (const QString& name : DynStrings::constantNames())
        QCOMPARE(DynStrings::text(name), DynStrings::englishDefault(name));
}

void TestDynStrings::tableShape()
{
    const QStringList names = DynStrings::constantNames();
    // The lookup knows every entry of the table's source, in its order.
    QStringList inSource;
    // The source path is taken relative to the test data folder.
    const QString source = QString::fromUtf8(
        test::fileBytes(test::dataPath(QStringLiteral("../../src/strings/DynStringsTable.inc"))));
    // MultilineOption makes ^ match at each line start. The capture is the first argument of each
    // DYNSTRING line, the entry's name.
    static const QRegularExpression entry(QStringLiteral("^DYNSTRING\\((\\w+),"),
                                          QRegularExpression::MultilineOption);
    for (auto match = entry.globalMatch(source); match.hasNext();)
        inSource << match.next().captured(1);
    // Without this, an unread file or an unmatched pattern would compare equal to an empty name
    // list.
    QVERIFY(!inSource.isEmpty());
    QCOMPARE(names, inSource);
    // Turning the list into a set drops repeats, so equal sizes mean no name occurs twice.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());

    int withEllipsis = 0;
    QStringList withLineFeed;
    // Each entry's name starts with str. Its default is never empty and holds no carriage return;
    // line breaks are bare line feeds.
    for (const QString& name : names) {
        QVERIFY2(name.startsWith(QStringLiteral("str")), qPrintable(name));
        const QString text = DynStrings::englishDefault(name);
        QVERIFY2(!text.isEmpty(), qPrintable(name));
        QVERIFY2(!text.contains(QChar('\r')), qPrintable(name));
        if (text.contains(QChar(0x2026)))
            ++withEllipsis;
        if (text.contains(QChar('\n')))
            withLineFeed.append(name);
    }
    // Exactly 21 defaults hold an ellipsis; a changed count means entries were added, removed or
    // respelt with dots.
    QCOMPARE(withEllipsis, 21);
    // Only the two mail texts span lines, listed in table order.
    QCOMPARE(withLineFeed,
             QStringList({QStringLiteral("strMailUserSupport"), QStringLiteral("strMailTechnicalSupport")}));
    QCOMPARE(DynStrings::strMailUserSupport().size(), 129);
    QCOMPARE(DynStrings::strMailTechnicalSupport().size(), 134);
}

void TestDynStrings::unknownNameGivesEmptyText()
{
    QVERIFY(DynStrings::text(QStringLiteral("strNoSuchEntry")).isEmpty());
    // Lookup takes the bare entry name, so a name with the class prefix is unknown and gives empty
    // text.
    QVERIFY(DynStrings::englishDefault(QStringLiteral("DynStrings.strOK")).isEmpty());
}

QTEST_GUILESS_MAIN(TestDynStrings)
#include "tst_dynstrings.moc"
