/*
 * Tests the window's event table against the sample analysis: the order and indentation of its
 * rows, the text of each cell, the headings for each element kind, user columns, column widths and
 * clicks on the header. QtTest calls init before each test and cleanup after it, so every test
 * starts with its own window from startWindow. openSample fills the document and then refills the
 * table. A test that changes the document after that must call FyllTabellen again before it reads
 * the table. The test helpers read headings, identifiers and rows back as string lists, so one
 * comparison checks a whole row.
 */
#include "TableSamples.h"

#include "document/AnalysisDocument.h"
#include "document/TableColumnWidths.h"
#include "model/Handelse.h"
#include "ScriptedPlatform.h"
#include "window/EventTable.h"
#include "window/HandelseFonster.h"
#include "window/chpListbox.h"

#include <QHeaderView>
#include <QtTest>

using namespace orlev;

namespace {

// The eight headings for events. headingsPerKind shows that an unknown kind letter also gets them.
// Other tests copy this list and then add a user column to it.
QStringList standardEventHeadings()
{
    return {"IDNR", "Title", "Description", "What happened?", "Who was involved?",
            "When did it happen?", "Where did it happen?", "Reference"};
}

} // namespace

// doc(), table(), window, startWindow and stopWindow are not declared here, so they come from the
// test::WindowTestCase base.
class EventTableTest : public test::WindowTestCase {
    Q_OBJECT


    void openSample()
    {
        test::fillSampleAnalysis(doc());
        // The table is refilled after the document changes, so its rows show the sample rather
        // than the empty start.
        window->FyllTabellen();
    }

private slots:
    void init()
    {
        startWindow();
    }

    void cleanup() { stopWindow(); }

    void newWindowHasEmptyTableWithDefaultWidths()
    {
        QCOMPARE(table().rowCount(), 0);
        QCOMPARE(table().columnCount(), 8);
        // One width for each of the eight columns: 80 for the identifier column and 180 for each
        // of the other seven.
        QCOMPARE(doc().DokumentParametrar.kolumnVidder(),
                 QStringLiteral("80, 180, 180, 180, 180, 180, 180, 180"));
        // Headed before any row exists or is selected.
        QCOMPARE(test::tableHeadings(table()), standardEventHeadings());
        QCOMPARE(table().columnWidth(0), 80);
        QCOMPARE(table().columnWidth(7), 180);
    }

    void rowsFollowDocumentOrder()
    {
        openSample();
        // Events have no indent, and the elements attached to them are indented by three spaces.
        // Under E2 the text boxes come first, then the deviation, then the barrier, then the
        // causes depth first: C1, its sub-causes C1.1 and C1.1.1, then C1.2, then C2.
        const QStringList expected{"E1",          "E2",           "   E2-T1",   "   E2-T2",
                                   "   E2-D",     "   E2-B",      "   E2-C1",   "   E2-C1.1",
                                   "   E2-C1.1.1", "   E2-C1.2",  "   E2-C2"};
        QCOMPARE(test::tableIdentifiers(table()), expected);
    }

    void cellsShowTheirFields_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("event") << "E1"
                               << QStringList{"E1", "Pump started", "Operator pressed start", "Started",
                                              "", "", "Hall 3", ""};
        QTest::newRow("text box") << "   E2-T2" << QStringList{"   E2-T2", "", "Note two", "", "", "", "", ""};
        // The "Expected" headings stand over the expected-outcome box.
        QTest::newRow("deviation") << "   E2-D"
                                   << QStringList{"   E2-D", "Expected title", "Expected description",
                                                  "Valve opens", "Real title", "Real description",
                                                  "Valve stays shut", ""};
        QTest::newRow("barrier") << "   E2-B"
                                 << QStringList{"   E2-B", "Inspection", "", "Lacking/Potential", "", "", "", ""};
        QTest::newRow("cause") << "   E2-C1" << QStringList{"   E2-C1", "Corrosion", "", "Equipment", "", "", "", ""};
        QTest::newRow("sub-cause")
            << "   E2-C1.1" << QStringList{"   E2-C1.1", "Moisture", "", "Environment", "", "", "", ""};
    }

    void cellsShowTheirFields()
    {
        QFETCH(QString, identifier);
        QFETCH(QStringList, cells);
        openSample();
        const int r = test::identifierRow(table(), identifier);
        QVERIFY(r >= 0);
        QCOMPARE(test::tableRow(table(), r), cells);
    }

    void fillAddsNoMissingColumnValues()
    {
        openSample();
        // The first event holds exactly two column values after the fill. The fill adds no empty
        // entries for the columns this event has no value for.
        QCOMPARE(doc().Handelserna.at(0)->Kolumner.count(), 2);
        QVERIFY(!doc().Handelserna.at(1)->Kolumner.contains(doc().HKolumnNamn.at(4)));
    }

    void barrierTypeOutsideRangeShowsError()
    {
        openSample();
        // 7 lies outside the barrier types, so the Type cell (column 3) shows the error text
        // instead of a type name.
        doc().Handelserna.at(1)->Barriaren->typ = 7;
        window->FyllTabellen();
        QCOMPARE(table().cellText(test::identifierRow(table(), "   E2-B"), 3), QStringLiteral("Error: Barrier Type"));
    }

    void tabOrSeparatorInCauseFieldsStaysInItsCell()
    {
        openSample();
        Orsak& cause = *doc().Handelserna.at(1)->Orsaker.at(1);
        cause.namn = QStringLiteral("Missed\tservice");
        cause.beskrivning = QStringLiteral("OneChr(29)Two");
        cause.faktor = QStringLiteral("Organi\tsation");
        // The row count is kept so a tab in a field cannot be seen to split a row. Each cell must
        // hold the stored text unchanged, and the cause's fifth column stays empty.
        const int rowsBefore = table().rowCount();
        window->FyllTabellen();
        QCOMPARE(table().rowCount(), rowsBefore);
        const int r = test::identifierRow(table(), "   E2-C2");
        QCOMPARE(table().cellText(r, 1), QStringLiteral("Missed\tservice"));
        QCOMPARE(table().cellText(r, 2), QStringLiteral("OneChr(29)Two"));
        QCOMPARE(table().cellText(r, 3), QStringLiteral("Organi\tsation"));
        QCOMPARE(table().cellText(r, 4), QString());
    }

    void headingsPerKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("event") << "H" << standardEventHeadings();
        // A letter with no headings of its own falls back to the standard event headings.
        QTest::newRow("unknown letter") << "U" << standardEventHeadings();
        QTest::newRow("deviation") << "A"
                                   << QStringList{"IDNR", "Title (Expected…)", "Description (Expected…)",
                                                  "Expected outcome", "Title (Real…)", "Description (Real…)",
                                                  "Real outcome", " "};
        // Columns a kind does not use are headed by a single space, so every kind still fills all
        // eight headings.
        QTest::newRow("barrier") << "B" << QStringList{"IDNR", "Title", "Description", "Type", " ", " ", " ", " "};
        QTest::newRow("cause") << "O" << QStringList{"IDNR", "Title", "Description", "Factor", " ", " ", " ", " "};
        QTest::newRow("text box") << "T" << QStringList{"IDNR", "Title", "Description", " ", " ", " ", " ", " "};
    }

    void headingsPerKind()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, expected);
        window->eventTable().SetKolumnNamnen(kind);
        QCOMPARE(test::tableHeadings(table()), expected);
    }

    void userColumnFirstOrLast_data()
    {
        QTest::addColumn<bool>("last");
        QTest::addColumn<QStringList>("expectedHeadings");
        QTest::addColumn<QStringList>("expectedEventRow");
        QStringList lastHeadings = standardEventHeadings();
        lastHeadings.append("Cost");
        QTest::newRow("after the standard columns")
            << true << lastHeadings
            << QStringList{"E1", "Pump started", "Operator pressed start", "Started", "", "", "Hall 3", "", "12 kEUR"};
        QStringList firstHeadings = standardEventHeadings();
        // When the user column is not put last, it goes in at index 3, right after Description.
        // The event's "Started" value and everything after it move one column to the right.
        firstHeadings.insert(3, "Cost");
        QTest::newRow("after the description")
            << false << firstHeadings
            << QStringList{"E1", "Pump started", "Operator pressed start", "12 kEUR", "Started", "", "", "Hall 3", ""};
    }

    void userColumnFirstOrLast()
    {
        QFETCH(bool, last);
        QFETCH(QStringList, expectedHeadings);
        QFETCH(QStringList, expectedEventRow);
        openSample();
        doc().HKolumnNamn.append("Cost");
        doc().HKolumnAktiv.append(true);
        doc().HKolumnRitas.append(true);
        doc().Handelserna.at(0)->Kolumner.setValue("Cost", "12 kEUR");
        // extraKolumnerSist decides where the user column goes. The headings are set again and the
        // rows refilled, so both follow the new setting.
        doc().DokumentParametrar.setBool(SettingKey::extraKolumnerSist, last);
        window->eventTable().SetKolumnNamnen("H");
        window->FyllTabellen();
        QCOMPARE(test::tableHeadings(table()), expectedHeadings);
        QCOMPARE(test::tableRow(table(), 0), expectedEventRow);
    }

    void switchedOffColumnsKeepFiveColumns()
    {
        openSample();
        // Switching off columns 3 to 7 leaves three active columns. The table still keeps five,
        // and it heads the spare two with a space.
        for (int j = 3; j < 8; ++j)
            doc().HKolumnAktiv[j] = false;
        QCOMPARE(TableColumnWidths::CheckKolumnAntal(doc()), 3);
        window->eventTable().SetKolumnNamnen("H");
        QCOMPARE(test::tableHeadings(table()), (QStringList{"IDNR", "Title", "Description", " ", " "}));
        window->FyllTabellen();
        // Five columns: the deviation's last two values are not shown.
        QCOMPARE(test::tableRow(table(), test::identifierRow(table(), "   E2-D")),
                 (QStringList{"   E2-D", "Expected title", "Expected description", "Valve opens", "Real title"}));
    }

    void defaultWidthsFollowColumnCount()
    {
        // Two user columns make ten columns in all, so InitKolumnVidder writes 80 followed by nine
        // 180s.
        for (int i = 0; i < 2; ++i) {
            doc().HKolumnNamn.append(QStringLiteral("User %1").arg(i));
            doc().HKolumnAktiv.append(true);
            doc().HKolumnRitas.append(true);
        }
        window->eventTable().InitKolumnVidder();
        QCOMPARE(doc().DokumentParametrar.kolumnVidder(),
                 QStringLiteral("80") + QStringLiteral(", 180").repeated(9));
    }

    void draggedWidthsSurviveRefill()
    {
        openSample();
        // A width set on the table must survive the refill. It is also written back as the third
        // value of the document's width text.
        table().setColumnWidth(2, 333);
        window->FyllTabellen();
        QCOMPARE(table().columnWidth(2), 333);
        QVERIFY(doc().DokumentParametrar.kolumnVidder().startsWith("80, 180, 333"));
    }

    void widthTextToleratesDamage()
    {
        // Only columns 0 and 2 are checked. The unreadable first entry leaves column 0 at its
        // default of 80, and the valid third entry sets column 2 to 90.
        table().setColumnWidthsText(QStringLiteral("abc, -5, 90,, 180, 1e9"));
        QCOMPARE(table().columnWidth(0), 80);
        QCOMPARE(table().columnWidth(2), 90);
    }

    void headingPressNeverSorts()
    {
        openSample();
        // The window is switched with ViewHelSkarm_Action and shown so the header has real
        // geometry to click. The click lands 5 pixels into the Title section at half the header's
        // height.
        window->ViewHelSkarm_Action();
        window->show();
        const QStringList before = test::tableIdentifiers(table());
        QHeaderView* header = table().horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
        QCOMPARE(test::tableIdentifiers(table()), before);
    }
};

// QTEST_MAIN runs each private slot as a test. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(EventTableTest)
#include "tst_eventtable.moc"
