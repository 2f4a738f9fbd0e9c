/*
 * Drives a live window to check how the event table's rows map to analysis elements, and how the
 * selected row, the document's selected element, each element's markeratElement flag and the
 * column headings stay in step. Before each test, init starts a window, fills it with the sample
 * analysis and fills the table; cleanup stops the window afterwards. Rows are found by the text of
 * their identifier cell, and elements are checked by their stored IDNRStr. The data shows the two
 * differ: stored letters H, O and A are shown as E, C and D, and child rows are indented by three
 * spaces.
 */
#include "TableSamples.h"

#include "document/AnalysisDocument.h"
#include "editing/DocumentSession.h"
#include "model/Handelse.h"
#include "ScriptedPlatform.h"
#include "window/EventTableDelegate.h"
#include "window/EventTableHandlers.h"
#include "window/EventTable.h"
#include "window/HandelseFonster.h"
#include "window/chpListbox.h"

#include <QtTest>

using namespace orlev;

// The fixture gets window, platform, doc() and table() from WindowTestCase, and each slot below
// starts from the state that init builds.
class TableSelectionTest : public test::WindowTestCase {
    Q_OBJECT

    Handelse& event(int index) { return *doc().Handelserna.at(index); }

    void clickRow(int r)
    {
        // The click lands in the middle of the row's column 1 cell and goes through the viewport,
        // so the table's own mouse handling picks the row, not setSelectedRow.
        const QRect cell = table().visualRect(table().model()->index(r, 1));
        QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, cell.center());
    }

private slots:
    void init()
    {
        startWindow();
        test::fillSampleAnalysis(doc());
        // The table must be filled again after the sample data goes in, or it would not list the
        // new elements.
        window->FyllTabellen();
    }

    void cleanup() { stopWindow(); }

    // Each identifier is the cell text as shown, and storedId is the IDNRStr of the element behind
    // that row. For example, stored H2-O1.1 reads as E2-C1.1.
    void rowGivesItsElement_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("storedId");
        QTest::newRow("event") << "E2" << "H2";
        QTest::newRow("text box 2") << "   E2-T2" << "H2-T2";
        QTest::newRow("deviation") << "   E2-D" << "H2-A";
        QTest::newRow("barrier") << "   E2-B" << "H2-B";
        QTest::newRow("sub-cause") << "   E2-C1.1" << "H2-O1.1";
        QTest::newRow("deep sub-cause") << "   E2-C1.1.1" << "H2-O1.1.1";
        QTest::newRow("second cause") << "   E2-C2" << "H2-O2";
    }

    void rowGivesItsElement()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, storedId);
        // GetDetta takes a row index and returns the element the row holds, or null.
        const QUORObjekt* element = window->eventTable().GetDetta(test::identifierRow(table(), identifier));
        QVERIFY(element);
        QCOMPARE(element->IDNRStr, storedId);
    }

    // A row knows its element: nothing is read back from the identifier
    // cell, so a cell that reads like no element (or like another one) still
    // gives the row's own element, and rows outside the table give none.
    void rowsKeepTheirElementWhateverTheirText_data()
    {
        QTest::addColumn<QString>("storedId");
        QTest::addColumn<QString>("cellText");
        QTest::newRow("event beyond the last") << "H9" << "E9";
        QTest::newRow("unknown kind letter") << "H2-X1" << "E2-X1";
        QTest::newRow("another element's identifier") << "H2-B" << "E2-B";
    }

    void rowsKeepTheirElementWhateverTheirText()
    {
        QFETCH(QString, storedId);
        QFETCH(QString, cellText);
        // Only event 0's stored id changes. The refill then shows the new text, for example H9
        // becomes E9, while the row still gives the same object.
        event(0).IDNRStr = storedId;
        window->FyllTabellen();
        QCOMPARE(table().cellText(0, 0), cellText);
        QCOMPARE(window->eventTable().GetDetta(0), &event(0));
        // No beep means an id that names no real element is not treated as an error.
        QCOMPARE(platform->beeps, 0);
        // Both sides of the range are tried: -1 and rowCount(), one past the last row, give no
        // element.
        QCOMPARE(window->eventTable().GetDetta(-1), nullptr);
        QCOMPARE(window->eventTable().GetDetta(table().rowCount()), nullptr);
    }

    void clickOnRowSelectsItsElement()
    {
        // The first call shows the table alone, so the rows are on screen for the mouse click.
        window->ViewHelSkarm_Action();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const int r = test::identifierRow(table(), "   E2-C1");
        clickRow(r);
        QCOMPARE(table().selectedRow(), r);
        Orsak* cause = event(1).Orsaker.at(0).get();
        QCOMPARE(doc().valtElement(), cause);
        QVERIFY(cause->markeratElement);
        // A cause row switches heading 3 to the cause headings.
        QCOMPARE(table().heading(3), QStringLiteral("Factor"));

        clickRow(test::identifierRow(table(), "   E2-D"));
        // Selecting another row clears the mark on the element that was selected before.
        QVERIFY(!cause->markeratElement);
        QVERIFY(event(1).Avvikelsen->markeratElement);
        QCOMPARE(table().heading(1), QStringLiteral("Title (Expected…)"));
    }

    void rowFollowsSelection()
    {
        Barriar* barrier = event(1).Barriaren.get();
        window->session().select(barrier);
        // SetTabellSelection moves the table's row to whatever element the session holds as
        // selected.
        window->eventTable().SetTabellSelection();
        QCOMPARE(table().selectedRow(), test::identifierRow(table(), "   E2-B"));
        QCOMPARE(table().heading(3), QStringLiteral("Type"));
        QVERIFY(barrier->markeratElement);

        window->session().select(nullptr);
        window->eventTable().SetTabellSelection();
        // With no element selected, the table has no row selected either.
        QCOMPARE(table().selectedRow(), -1);
    }

    void refillKeepsSelection()
    {
        // Setting the row alone is enough to make its element the document's selection, which the
        // next two lines show.
        table().setSelectedRow(test::identifierRow(table(), "   E2-T1"));
        QUORObjekt* textBox = doc().valtElement();
        QVERIFY(textBox);
        // A refill rebuilds the rows, but the same element stays selected and marked, and its row
        // is selected again.
        window->FyllTabellen();
        QCOMPARE(doc().valtElement(), textBox);
        QVERIFY(textBox->markeratElement);
        QCOMPARE(table().selectedRow(), test::identifierRow(table(), "   E2-T1"));
    }

    void clearingRowClearsSelection()
    {
        table().setSelectedRow(0);
        QUORObjekt* first = doc().valtElement();
        // Row -1 clears the document's selection and removes the mark from the element.
        table().setSelectedRow(-1);
        QCOMPARE(doc().valtElement(), nullptr);
        QVERIFY(!first->markeratElement);
    }

    void tabWalksThroughNoRow()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QWidget* picture = window->huvudbilden();
        picture->setFocus();
        const int rows = table().rowCount();
        // With the focus on the picture, each Tab moves to the next row. With n rows, n presses
        // end on row n-1.
        for (int step = 0; step < rows; ++step) {
            QTest::keyClick(picture, Qt::Key_Tab);
            QCOMPARE(table().selectedRow(), step);
        }
        QCOMPARE(doc().valtElement(), window->eventTable().GetDetta(rows - 1));
        QTest::keyClick(picture, Qt::Key_Tab); // past the last row: nothing
        QCOMPARE(table().selectedRow(), -1);
        QCOMPARE(doc().valtElement(), nullptr);
        QTest::keyClick(picture, Qt::Key_Tab); // and round to the first
        QCOMPARE(table().selectedRow(), 0);

        QTest::keyClick(picture, Qt::Key_Tab, Qt::ShiftModifier); // before the first: nothing
        QCOMPARE(table().selectedRow(), -1);
        QTest::keyClick(picture, Qt::Key_Tab, Qt::ShiftModifier); // and round to the last
        QCOMPARE(table().selectedRow(), rows - 1);
        // Tab steps the table's rows but never moves the focus away from the picture.
        QCOMPARE(picture, QApplication::focusWidget());
    }

    void switchingViewsEndsCellEditKeepingText()
    {
        window->ViewHelSkarm_Action();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
        table().setSelectedRow(0);
        // This opens an editor on row 0, column 1, the title.
        window->tableHandlers()->RedigeraDennaCell(0, 1);
        QLineEdit* editor = window->tableHandlers()->delegate()->openEditor();
        QVERIFY(editor);
        QVERIFY(table().isEditingCell());
        editor->setText(QStringLiteral("Pump restarted"));
        // Switching view ends the edit and keeps its text. QTRY waits until the text reaches the
        // event's namn.
        window->SetVy(2);
        QVERIFY(!table().isEditingCell());
        QTRY_COMPARE(event(0).namn, QStringLiteral("Pump restarted"));
        QCOMPARE(table().cellText(0, 1), QStringLiteral("Pump restarted"));
        QCOMPARE(window->currentViewMode(), ViewMode::SideBySide);
    }

    void selectedRowSurvivesAnAddedColumn()
    {
        // A column added while the table is hidden (no refill) leaves the
        // selected row selected, and the steps go on from it.
        const int r = test::identifierRow(table(), "   E2-B");
        table().setSelectedRow(r);
        // The three column lists are parallel and grow together, one entry each for the new
        // column.
        doc().HKolumnNamn.append(QStringLiteral("Cost"));
        doc().HKolumnAktiv.append(true);
        doc().HKolumnRitas.append(true);
        QSignalSpy changes(&table(), &chpListbox::selectedRowChanged);
        // Passing "H" sets the event headings even though a barrier row is selected, so heading 3
        // reads as an event heading here.
        window->eventTable().SetKolumnNamnen(QStringLiteral("H"));
        QCOMPARE(table().columnCount(), 9);
        QCOMPARE(table().selectedRow(), r);
        QVERIFY(table().selectionModel()->isRowSelected(r, QModelIndex()));
        // Rebuilding the columns must not emit selectedRowChanged, so nothing listening sees the
        // selection change.
        QCOMPARE(changes.count(), 0);
        QCOMPARE(table().heading(3), QStringLiteral("What happened?"));
        // Stepping goes on from the kept row, r to r+1, and selects that row's element.
        window->eventTable().NastaElement();
        QCOMPARE(table().selectedRow(), r + 1);
        QCOMPARE(doc().valtElement(), window->eventTable().GetDetta(r + 1));
    }

    void hidingTheTableKeepsTheSelection_data()
    {
        QTest::addColumn<QString>("identifier"); // empty: no row selected
        QTest::newRow("nothing selected") << QString();
        QTest::newRow("a row selected, last cell current") << "   E2-B";
    }

    void hidingTheTableKeepsTheSelection()
    {
        QFETCH(QString, identifier);
        window->session().select(nullptr);
        window->FyllTabellen();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->ViewHelSkarm_Action(); // the table alone, with the focus
        QCOMPARE(QApplication::focusWidget(), &table());
        const int row = identifier.isEmpty() ? -1 : test::identifierRow(table(), identifier);
        if (row >= 0) {
            table().setSelectedRow(row);
            // NoUpdate moves the current cell to the last column without changing which rows are
            // selected.
            table().selectionModel()->setCurrentIndex(
                table().model()->index(row, table().columnCount() - 1), QItemSelectionModel::NoUpdate);
        }
        QUORObjekt* const selected = doc().valtElement();
        // The second toggle shows the picture alone and moves the focus there. Neither the row nor
        // the document's selection may change.
        window->ViewHelSkarm_Action(); // the picture alone: the table loses the focus
        QCOMPARE(QApplication::focusWidget(), window->huvudbilden());
        QCOMPARE(table().selectedRow(), row);
        QCOMPARE(doc().valtElement(), selected);
    }

    // The table shows the headings of the selected row's kind, and the event
    // headings whenever no row is selected, however the selection went.
    void headingsFollowTheSelection_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("heading3");
        QTest::newRow("filled, nothing selected") << "fill" << "What happened?";
        QTest::newRow("barrier selected") << "select" << "Type";
        QTest::newRow("row cleared") << "clear" << "What happened?";
        QTest::newRow("selected element removed") << "remove" << "What happened?";
        QTest::newRow("table exported") << "export" << "Type";
        QTest::newRow("emptied and filled again") << "empty" << "What happened?";
    }

    void headingsFollowTheSelection()
    {
        QFETCH(QString, step);
        QFETCH(QString, heading3);
        // Every case except fill first selects the barrier row. The branches below then undo or
        // keep that selection in different ways.
        if (step != QLatin1String("fill"))
            table().setSelectedRow(test::identifierRow(table(), "   E2-B"));
        if (step == QLatin1String("clear")) {
            table().setSelectedRow(-1);
        } else if (step == QLatin1String("remove")) {
            // The selection is cleared before the barrier goes, so no selected element points at a
            // removed object. The refill then shows event headings.
            window->session().select(nullptr);
            event(1).SetBarriar(nullptr);
            window->FyllTabellen();
        } else if (step == QLatin1String("export")) {
            // QTemporaryDir deletes its directory when it goes out of scope, so the exported file
            // does not outlive the test.
            QTemporaryDir dir;
            QVERIFY(window->ExporteraTabell(dir.filePath("table.txt")));
        } else if (step == QLatin1String("empty")) {
            window->session().select(nullptr);
            // The table is filled empty first, then filled again from the samples, so headings are
            // checked after passing through an empty table.
            doc().clearEvents();
            window->FyllTabellen();
            test::fillSampleAnalysis(doc());
            window->FyllTabellen();
        }
        // Heading 1 reads Title in every case, barrier included. Only heading 3 tells the kinds
        // apart.
        QCOMPARE(table().heading(1), QStringLiteral("Title"));
        QCOMPARE(table().heading(3), heading3);
    }

    void stepsOnEmptyTableSelectNothing()
    {
        doc().clearEvents();
        window->FyllTabellen();
        // On an empty table neither step in either direction selects a row or an element.
        window->eventTable().ForegaendeElement();
        QCOMPARE(table().selectedRow(), -1);
        window->eventTable().NastaElement();
        QCOMPARE(table().selectedRow(), -1);
        QCOMPARE(doc().valtElement(), nullptr);
    }
};

// QTEST_MAIN supplies main and runs the private slots. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TableSelectionTest)
#include "tst_tableselection.moc"
