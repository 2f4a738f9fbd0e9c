// The event table refills in place: after every kind of change it shows
// exactly what a table filled from scratch shows, with the right row
// selected; while it is hidden the refill waits until it is shown.
#include "CommandWindow.h"
#include "TableSamples.h"
#include "TestSupport.h"

#include "document/AnalysisDocument.h"
#include "editing/DocumentSession.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "storage/DocumentFiles.h"
#include "window/EventTable.h"
#include "window/EventTableColumns.h"
#include "window/EventTableHandlers.h"
#include "window/EventTableModel.h"
#include "window/EventTableRows.h"
#include "window/HandelseFonster.h"
#include "window/chpListbox.h"

#include "core/BarrierTypes.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"

#include <QSignalSpy>
#include <QTranslator>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace orlev;

namespace {

// Everything the table shows: headings, cells, and each row's element.
struct TableContents {
    // Headings, cells and elements are compared as whole lists, so order counts as much as
    // content.
    QStringList headings;
    QList<QStringList> cells;
    // Compared by pointer, so a row showing an equal-looking but different element counts as a
    // difference.
    QList<QUORObjekt*> elements;
    // Holds -1 when no row is selected, which is also what indexOf gives for an element not in the
    // list.
    int selectedRow = -1;

    // All four parts must match. Because of this, one QCOMPARE of two contents catches any
    // difference in headings, text, element identity or selection.
    bool operator==(const TableContents& other) const
    {
        return headings == other.headings && cells == other.cells && elements == other.elements
               && selectedRow == other.selectedRow;
    }
};

// QTest finds this overload when a QCOMPARE of two TableContents fails. It prints headings first,
// then one line per row with cells joined by '|', then the selection. Elements are not printed, so
// two sides that differ only in elements print the same text. The string comes from qstrdup, which
// QTest frees with delete[].
char* toString(const TableContents& contents)
{
    QStringList lines{contents.headings.join(QLatin1Char('|'))};
    for (const QStringList& row : contents.cells)
        lines.append(row.join(QLatin1Char('|')));
    lines.append(QStringLiteral("selected row %1").arg(contents.selectedRow));
    return qstrdup(lines.join(QLatin1Char('\n')).toUtf8().constData());
}

// Reads the table as the user sees it: headings and cell text come through the test helpers, each
// row's element comes from the window's event table, and the selection comes from the list box. An
// empty table gives empty lists.
TableContents contentsOf(HandelseFonster& window)
{
    const chpListbox& table = *window.huvudtabellen();
    TableContents contents;
    contents.headings = test::tableHeadings(table);
    for (int row = 0; row < table.rowCount(); ++row) {
        contents.cells.append(test::tableRow(table, row));
        contents.elements.append(window.eventTable().GetDetta(row));
    }
    contents.selectedRow = table.selectedRow();
    return contents;
}

// Other short forms and barrier type names, as another language gives them:
// the rows change while no event's records do.
class OtherWords : public QTranslator {
public:
    // Only the DynStrings context and the three listed keys get an answer. Everything else returns
    // a null string, which Qt takes as "no translation here", so the source text or another
    // translator is used.
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (qstrcmp(context, "DynStrings") != 0)
            return {};
        const QByteArray key(sourceText);
        if (key == "DynStrings.strHkort")
            return QStringLiteral("Ev");
        if (key == "DynStrings.strOkort")
            return QStringLiteral("Ca");
        if (key == "DynStrings.strBFungerande")
            return QStringLiteral("Working");
        return {};
    }
    // Without this override a QTranslator with nothing loaded counts as empty. This one always
    // claims to have content.
    bool isEmpty() const override { return false; }
};

// One instance serves the whole run. Rows install it as needed, and cleanup removes it after every
// row, whether or not that row installed it, so each test starts untranslated.
OtherWords otherWords;

// The cells `rows` give in a table of `columns` columns.
QList<QStringList> cellsOf(const QList<EventTableRow>& rows, int columns)
{
    // Each row is cut or padded to exactly `columns` cells so it lines up with the table. For
    // example, 9 cells in a 7-column table keep the first 7, and 5 cells get two empty strings
    // added.
    QList<QStringList> cells;
    for (const EventTableRow& row : rows) {
        QStringList shown = row.cells.mid(0, columns);
        while (shown.size() < columns)
            shown.append(QString());
        cells.append(shown);
    }
    return cells;
}

} // namespace

// Registers the edit type so QTest::addColumn<Edit> and QFETCH can carry the lambdas through the
// data tables.
Q_DECLARE_METATYPE(std::function<void(HandelseFonster&)>)

class EventTableRefillTest : public test::WindowTestCase {
    Q_OBJECT

    using Edit = std::function<void(HandelseFonster&)>;

    // Handelserna holds owning pointers (see .get() below). at() throws on a bad index, and the
    // result is dereferenced to give the event itself.
    Handelse& event(int index) { return *doc().Handelserna.at(index); }

    // The sample with the table shown beside the picture and filled.
    void openSampleWithTableShown()
    {
        // The order matters: document first, then the view that shows the table, then an explicit
        // fill. The table must hold rows before an edit, or the edit would only leave a refill
        // pending and nothing in place would be tested.
        test::fillSampleAnalysis(doc());
        window->SetVy(2);
        QVERIFY(!table().isHidden());
        window->FyllTabellen();
    }

    // What a table filled from scratch shows for the document as it is.
    TableContents freshFill() { return freshFill(*window); }

    // Static so it also works on windows other than the fixture's. The table's rows are dropped
    // with its signals blocked, so the list box tells no one and the document keeps its selection.
    // FyllTabellen then builds every row anew, and that result is the reference for a refill in
    // place.
    static TableContents freshFill(HandelseFonster& w)
    {
        {
            // Emptied behind the table's back: the document keeps its selection.
            const QSignalBlocker quiet(w.huvudtabellen());
            // The blocker ends with the inner braces, so the signals FyllTabellen sends are not
            // blocked.
            w.huvudtabellen()->rows().clear();
        }
        w.FyllTabellen();
        return contentsOf(w);
    }

    // The edits themselves are made on the document before this call. The callback changes nothing
    // and returns true; `structural` chooses between Restructured (rows added, removed or moved)
    // and Edited (content only). Each call also gives undo a state to come back to.
    static void finish(HandelseFonster& w, bool structural)
    {
        w.session().apply(structural ? ChangeKind::Restructured : ChangeKind::Edited,
                          [] { return true; });
    }

    // A user column "Cost", switched on, with a value for event `valued`.
    static void addCostColumn(AnalysisDocument& doc, int valued)
    {
        doc.HKolumnNamn.append(QStringLiteral("Cost"));
        doc.HKolumnAktiv.append(true);
        doc.HKolumnRitas.append(true);
        doc.Handelserna.at(valued)->Kolumner.setValue(QStringLiteral("Cost"), QStringLiteral("5 kEUR"));
    }

    // The row is found by its identifier exactly as the table shows it, leading spaces included,
    // as in "   E2-C1" for a row under E2.
    static void selectRowOf(HandelseFonster& w, const QString& identifier)
    {
        w.huvudtabellen()->setSelectedRow(test::identifierRow(*w.huvudtabellen(), identifier));
    }

private slots:
    // QtTest runs init and cleanup around every test function and every data row, so each row gets
    // a new window.
    void init() { startWindow(); }
    void cleanup()
    {
        // The translator is taken away before the window stops, so the next row begins with the
        // untranslated words.
        QCoreApplication::removeTranslator(&otherWords);
        stopWindow();
    }

    // Each row is one edit, or a chain of edits, applied to the filled sample;
    // refillEqualsFreshFill then checks the table against the document.
    void refillEqualsFreshFill_data()
    {
        QTest::addColumn<Edit>("edit");
        // Goes through the cell handler for column 1 of the selected row, the way a typed title
        // reaches the document.
        QTest::newRow("title edited in its cell") << Edit([](HandelseFonster& w) {
            selectRowOf(w, "   E2-C1.1");
            w.tableHandlers()->huvudtabellen_CellAction(
                w.huvudtabellen()->selectedRow(), 1, QStringLiteral("Damp air"));
        });
        // The appearance is copied from E1 and pasted onto E2-B through the window's command, not
        // by calling the document directly.
        QTest::newRow("appearance pasted") << Edit([](HandelseFonster& w) {
            selectRowOf(w, "E1");
            w.KopieraValtElement();
            selectRowOf(w, "   E2-B");
            QVERIFY(test::triggerCommand(w, "EditPasteUtseende"));
        });
        // Index 1 puts the new event before the second one while "   E2-D" is selected, so the
        // selection has to follow its element to a lower row.
        QTest::newRow("event inserted in the middle") << Edit([](HandelseFonster& w) {
            selectRowOf(w, "   E2-D");
            w.document().AddHandelse(std::make_unique<Handelse>(QStringLiteral("Alarm")), 1);
            finish(w, true);
        });
        // At index 0, every existing row moves down and its identifier is renumbered.
        QTest::newRow("event inserted first") << Edit([](HandelseFonster& w) {
            w.document().AddHandelse(std::make_unique<Handelse>(QStringLiteral("Alarm")), 0);
            finish(w, true);
        });
        QTest::newRow("selected cause cut") << Edit([](HandelseFonster& w) {
            selectRowOf(w, "   E2-C1");
            QVERIFY(test::triggerCommand(w, "EditCut"));
        });
        QTest::newRow("first event cut") << Edit([](HandelseFonster& w) {
            selectRowOf(w, "E1");
            QVERIFY(test::triggerCommand(w, "EditCut"));
        });
        // Removes the second event's deviation while another row of the same event stays selected.
        QTest::newRow("deviation taken, selection kept") << Edit([](HandelseFonster& w) {
            selectRowOf(w, "   E2-C2");
            w.document().Handelserna.at(1)->SetAvvikelse(nullptr);
            finish(w, true);
        });
        QTest::newRow("sub-cause added") << Edit([](HandelseFonster& w) {
            Orsak& cause = *w.document().Handelserna.at(1)->Orsaker.at(1);
            test::addTableCause(cause, QStringLiteral("No reminder"));
            finish(w, true);
        });
        // Swapping the owning pointers moves whole events while each element stays the same
        // object.
        QTest::newRow("events reordered") << Edit([](HandelseFonster& w) {
            selectRowOf(w, "   E2-T2");
            auto& events = w.document().Handelserna;
            std::swap(events.at(0), events.at(1));
            finish(w, true);
        });
        // The title edit is recorded by finish(false); undo then brings the earlier title back.
        QTest::newRow("undo of a title edit") << Edit([](HandelseFonster& w) {
            w.document().Handelserna.at(0)->namn = QStringLiteral("Pump stopped");
            finish(w, false);
            QVERIFY(test::triggerCommand(w, "EditUndo"));
        });
        QTest::newRow("undo of an insert") << Edit([](HandelseFonster& w) {
            w.document().AddHandelse(std::make_unique<Handelse>(QStringLiteral("Alarm")), 1);
            finish(w, true);
            QVERIFY(test::triggerCommand(w, "EditUndo"));
        });
        // Cut, undo and redo in a row, so the table must follow the document through all three.
        QTest::newRow("redo of a cut") << Edit([](HandelseFonster& w) {
            selectRowOf(w, "   E2-B");
            QVERIFY(test::triggerCommand(w, "EditCut"));
            QVERIFY(test::triggerCommand(w, "EditUndo"));
            QVERIFY(test::triggerCommand(w, "EditRedo"));
        });
        // The headings are refreshed for the selection before finish, the same order the other
        // column rows use.
        QTest::newRow("column switched off") << Edit([](HandelseFonster& w) {
            selectRowOf(w, "E2");
            w.document().HKolumnAktiv[4] = false;
            w.eventTable().showSelectionHeadings();
            finish(w, false);
        });
        QTest::newRow("user column added last") << Edit([](HandelseFonster& w) {
            selectRowOf(w, "   E2-D");
            AnalysisDocument& doc = w.document();
            addCostColumn(doc, 1);
            w.eventTable().showSelectionHeadings();
            finish(w, false);
        });
        // Two recorded steps: first a user column appears, then the user columns are moved to the
        // front with the extraKolumnerSist setting set to false.
        QTest::newRow("user columns moved first") << Edit([](HandelseFonster& w) {
            AnalysisDocument& doc = w.document();
            addCostColumn(doc, 0);
            finish(w, false);
            doc.DokumentParametrar.setBool(SettingKey::extraKolumnerSist, false);
            w.eventTable().showSelectionHeadings();
            finish(w, false);
        });
        // Columns 3 to 7 go off and come back on, each step finished, so the second refill has to
        // bring back cells the first one emptied.
        QTest::newRow("columns off then on again") << Edit([](HandelseFonster& w) {
            AnalysisDocument& doc = w.document();
            for (int j = 3; j < 8; ++j)
                doc.HKolumnAktiv[j] = false;
            w.eventTable().showSelectionHeadings();
            finish(w, false);
            for (int j = 3; j < 8; ++j)
                doc.HKolumnAktiv[j] = true;
            w.eventTable().showSelectionHeadings();
            finish(w, false);
        });
        // No record changes here; only the words that Qt's translation gives for them change.
        QTest::newRow("short forms translated") << Edit([](HandelseFonster& w) {
            QCoreApplication::installTranslator(&otherWords);
            finish(w, false);
        });
        // The barrier type is set and recorded first, so the translated type name has a cell to
        // appear in.
        QTest::newRow("barrier type name translated") << Edit([](HandelseFonster& w) {
            w.document().Handelserna.at(1)->Barriaren->typ = BarrierFunctional;
            finish(w, false);
            QCoreApplication::installTranslator(&otherWords);
            finish(w, false);
        });
        // Installing and then removing the translator should leave the table as it was before
        // either step.
        QTest::newRow("translation taken away again") << Edit([](HandelseFonster& w) {
            QCoreApplication::installTranslator(&otherWords);
            finish(w, false);
            QCoreApplication::removeTranslator(&otherWords);
            finish(w, false);
        });
        // A value is stored under the old column name. The column is then renamed and another
        // event gets a value under the new name.
        QTest::newRow("column renamed") << Edit([](HandelseFonster& w) {
            AnalysisDocument& doc = w.document();
            doc.Handelserna.at(0)->Kolumner.setValue(doc.HKolumnNamn.at(3), QStringLiteral("Hall 2"));
            finish(w, false);
            doc.HKolumnNamn[3] = QStringLiteral("Site");
            doc.Handelserna.at(1)->Kolumner.setValue(QStringLiteral("Site"), QStringLiteral("Yard"));
            w.eventTable().showSelectionHeadings();
            finish(w, false);
        });
        QTest::newRow("column switched off, no event changed") << Edit([](HandelseFonster& w) {
            AnalysisDocument& doc = w.document();
            doc.Handelserna.at(1)->Kolumner.setValue(doc.HKolumnNamn.at(5), QStringLiteral("Night"));
            finish(w, false);
            doc.HKolumnAktiv[3] = false;
            w.eventTable().showSelectionHeadings();
            finish(w, false);
        });
        // The reverse of "user columns moved first": the columns start in front and move to the
        // end.
        QTest::newRow("user columns moved last, no event changed") << Edit([](HandelseFonster& w) {
            AnalysisDocument& doc = w.document();
            addCostColumn(doc, 0);
            doc.DokumentParametrar.setBool(SettingKey::extraKolumnerSist, false);
            finish(w, false);
            doc.DokumentParametrar.setBool(SettingKey::extraKolumnerSist, true);
            w.eventTable().showSelectionHeadings();
            finish(w, false);
        });
        // The insert at 0 renumbers every row. The sample's second event, now at index 2, then
        // gets field edits with only an Edited finish, so the refill must write into rows it has
        // just moved.
        QTest::newRow("rows renumbered, then a field below edited") << Edit([](HandelseFonster& w) {
            w.document().AddHandelse(std::make_unique<Handelse>(QStringLiteral("Alarm")), 0);
            finish(w, true);
            Handelse& moved = *w.document().Handelserna.at(2);
            moved.Avvikelsen->verkligtUtfall = QStringLiteral("Valve half open");
            moved.Orsaker.at(0)->faktor = QStringLiteral("Wear");
            finish(w, false);
        });
        QTest::newRow("redo of an insert") << Edit([](HandelseFonster& w) {
            w.document().AddHandelse(std::make_unique<Handelse>(QStringLiteral("Alarm")), 1);
            finish(w, true);
            QVERIFY(test::triggerCommand(w, "EditUndo"));
            QVERIFY(test::triggerCommand(w, "EditRedo"));
        });
        QTest::newRow("edits after an undo brought new elements") << Edit([](HandelseFonster& w) {
            finish(w, false); // the sample recorded, so the undo comes back to it
            w.document().Handelserna.at(0)->namn = QStringLiteral("Pump stopped");
            finish(w, false);
            QVERIFY(test::triggerCommand(w, "EditUndo"));
            // The undo brings the sample's two events back. The row's name says these are new
            // elements, and the edits below go to them.
            QCOMPARE(w.document().Handelserna.size(), size_t(2));
            Handelse& second = *w.document().Handelserna.at(1);
            second.Fritexter.at(1)->beskrivning = QStringLiteral("Seen at 14:02");
            second.Barriaren->typ = BarrierFunctional;
            second.Kolumner.setValue(w.document().HKolumnNamn.at(4), QStringLiteral("Day"));
            finish(w, false);
        });
        // Changes an event's column value and a deviation text in a single Edited refill.
        QTest::newRow("event value and deviation box edited") << Edit([](HandelseFonster& w) {
            AnalysisDocument& doc = w.document();
            doc.Handelserna.at(0)->Kolumner.setValue(doc.HKolumnNamn.at(6), QStringLiteral("Hall 4"));
            doc.Handelserna.at(1)->Avvikelsen->namn2 = QStringLiteral("Expected open");
            finish(w, false);
        });
        QTest::newRow("element kinds swapped in place") << Edit([](HandelseFonster& w) {
            // The same number of rows, each showing an element of another kind.
            Handelse& second = *w.document().Handelserna.at(1);
            // One free text goes and one cause comes, so the row count stays the same while the
            // kind of element in those rows changes.
            second.Fritexter.pop_back();
            test::addTableCause(second, QStringLiteral("Late delivery"));
            finish(w, true);
        });
        QTest::newRow("column switched off while rows are kept, then a value edited") << Edit([](HandelseFonster& w) {
            AnalysisDocument& doc = w.document();
            doc.HKolumnAktiv[3] = false;
            w.eventTable().showSelectionHeadings();
            finish(w, false);
            doc.Handelserna.at(0)->Kolumner.setValue(doc.HKolumnNamn.at(6), QStringLiteral("Hall 5"));
            finish(w, false);
        });
        // The headings are refreshed twice with no finish in between, so the one refill sees the
        // columns as they started.
        QTest::newRow("columns taken and given back between refills") << Edit([](HandelseFonster& w) {
            AnalysisDocument& doc = w.document();
            const QList<bool> active = doc.HKolumnAktiv;
            for (int j = 3; j < 8; ++j)
                doc.HKolumnAktiv[j] = false;
            w.eventTable().showSelectionHeadings();
            doc.HKolumnAktiv = active;
            w.eventTable().showSelectionHeadings();
            finish(w, false);
        });
        // The selection is cleared before the events go, so the expected selected row is -1 and
        // the expected headings are those for "H".
        QTest::newRow("everything cleared") << Edit([](HandelseFonster& w) {
            w.session().select(nullptr);
            w.document().clearEvents();
            finish(w, true);
        });
    }

    // Checks each part on its own first, so a failure says whether elements, cells, selection or
    // headings went wrong. Then it compares everything against a fill from scratch.
    void refillEqualsFreshFill()
    {
        QFETCH(Edit, edit);
        openSampleWithTableShown();
        edit(*window);
        const TableContents refilled = contentsOf(*window);
        // Every row names the element the document holds in that place.
        QList<QUORObjekt*> documentOrder;
        for (const EventTableRow& row : EventTableRows::build(doc()))
            documentOrder.append(row.element);
        QCOMPARE(refilled.elements, documentOrder);
        // Every cell holds what reading the document afresh gives: no row
        // kept from an earlier refill is stale.
        QCOMPARE(refilled.cells, cellsOf(EventTableRows::build(doc()), table().columnCount()));
        // The selected row is the selected element's, and it is headed for it.
        const QUORObjekt* selected = doc().valtElement();
        // A selected element missing from documentOrder gives -1 here as well, which would fail
        // against a real selection.
        QCOMPARE(refilled.selectedRow, selected ? documentOrder.indexOf(selected) : -1);
        // Headings follow the selected element's type, or "H" when nothing is selected, cut to the
        // number of columns the table has.
        QCOMPARE(refilled.headings,
                 EventTableColumns::headingsFor(doc(), selected ? selected->GetElementType() : "H")
                     .mid(0, table().columnCount()));
        // Comes last because freshFill empties and refills the table, replacing the rows being
        // checked.
        QCOMPARE(refilled, freshFill());
    }

    // The spies start after the fill. A Restructured finish with no change in the document must
    // then send neither dataChanged nor rowsInserted.
    void unchangedRefillTouchesNoCell()
    {
        openSampleWithTableShown();
        QSignalSpy cellChanges(table().model(), &QAbstractItemModel::dataChanged);
        QSignalSpy rowChanges(table().model(), &QAbstractItemModel::rowsInserted);
        finish(*window, true);
        QCOMPARE(cellChanges.count(), 0);
        QCOMPARE(rowChanges.count(), 0);

        // One title: one cell.
        event(1).Orsaker.at(1)->namn = QStringLiteral("Service skipped");
        finish(*window, false);
        QSet<QPair<int, int>> changedCells;
        // Each dataChanged gives a top-left and a bottom-right index, and every cell in that
        // rectangle counts. For example, (2,1) to (3,2) gives four cells.
        for (const QList<QVariant>& change : cellChanges) {
            const auto from = change.at(0).value<QModelIndex>();
            const auto to = change.at(1).value<QModelIndex>();
            for (int row = from.row(); row <= to.row(); ++row)
                for (int column = from.column(); column <= to.column(); ++column)
                    changedCells.insert({row, column});
        }
        // The row is looked up after the refill, so the check uses the row as it is now.
        const int row = test::identifierRow(table(), "   E2-C2");
        QCOMPARE(changedCells, (QSet<QPair<int, int>>{{row, 1}}));
        QCOMPARE(rowChanges.count(), 0);
    }

    // prepare runs before the spy exists, so only the changes made by `edit` are counted.
    void everyWrittenCellIsTold_data()
    {
        QTest::addColumn<Edit>("prepare");
        QTest::addColumn<Edit>("edit");
        const Edit nothing = [](HandelseFonster&) {};
        // A swap and a value change in one Restructured finish, so moved rows and a changed value
        // are reported together.
        QTest::newRow("events swapped, a value set") << nothing << Edit([](HandelseFonster& w) {
            auto& events = w.document().Handelserna;
            std::swap(events.at(0), events.at(1));
            events.at(1)->Kolumner.setValue(w.document().HKolumnNamn.at(6), QStringLiteral("Hall 9"));
            finish(w, true);
        });
        QTest::newRow("one value changed") << nothing << Edit([](HandelseFonster& w) {
            w.document().Handelserna.at(0)->Kolumner.setValue(w.document().HKolumnNamn.at(6),
                                                              QStringLiteral("Hall 9"));
            finish(w, false);
        });
        QTest::newRow("a value where there was none") << nothing << Edit([](HandelseFonster& w) {
            w.document().Handelserna.at(1)->Kolumner.setValue(w.document().HKolumnNamn.at(5),
                                                              QStringLiteral("Night"));
            finish(w, false);
        });
        // prepare records a value in its own step; the edit is the undo that takes it away again.
        QTest::newRow("a value taken away by Undo") << Edit([](HandelseFonster& w) {
            finish(w, false); // the sample recorded, so the undo comes back to it
            w.document().Handelserna.at(1)->Kolumner.setValue(w.document().HKolumnNamn.at(5),
                                                              QStringLiteral("Night"));
            finish(w, false);
        }) << Edit([](HandelseFonster& w) { QVERIFY(test::triggerCommand(w, "EditUndo")); });
        QTest::newRow("barrier type and deviation outcome") << nothing << Edit([](HandelseFonster& w) {
            Handelse& second = *w.document().Handelserna.at(1);
            second.Barriaren->typ = BarrierFunctional;
            second.Avvikelsen->forvantatUtfall = QStringLiteral("Valve opens at once");
            finish(w, false);
        });
        QTest::newRow("identifiers moved on") << nothing << Edit([](HandelseFonster& w) {
            // As many rows as before; those below the new text box show the
            // same elements under new identifiers.
            auto& events = w.document().Handelserna;
            // The selection is cleared, then the first event is dropped straight from the list.
            // The free text added below keeps the row count equal, as the size check in
            // everyWrittenCellIsTold needs.
            w.document().clearSelection();
            events.erase(events.begin());
            Handelse& first = *events.front();
            first.AddFritext(std::make_unique<Fritext>(QStringLiteral("Note three"), &first));
            finish(w, true);
        });
    }

    // Every cell a refill changes is told to the views, also when the cells
    // are told in blocks.
    void everyWrittenCellIsTold()
    {
        QFETCH(Edit, prepare);
        QFETCH(Edit, edit);
        openSampleWithTableShown();
        prepare(*window);
        const TableContents before = contentsOf(*window);
        QSignalSpy cellChanges(table().model(), &QAbstractItemModel::dataChanged);
        edit(*window);
        const TableContents after = contentsOf(*window);
        // Cells are compared by position, so the edit must keep the number of rows.
        QCOMPARE(after.cells.size(), before.cells.size());
        QSet<QPair<int, int>> told;
        for (const QList<QVariant>& change : cellChanges) {
            const auto from = change.at(0).value<QModelIndex>();
            const auto to = change.at(1).value<QModelIndex>();
            // An invalid index gives row and column -1, which would mark no real cell, so each
            // reported change must name real cells.
            QVERIFY(from.isValid() && to.isValid());
            for (int row = from.row(); row <= to.row(); ++row)
                for (int column = from.column(); column <= to.column(); ++column)
                    told.insert({row, column});
        }
        QSet<QPair<int, int>> changed;
        // value() gives an empty string past the end of the old row. A new non-empty cell
        // therefore counts as changed, and a new empty one does not.
        for (int row = 0; row < after.cells.size(); ++row)
            for (int column = 0; column < after.cells.at(row).size(); ++column)
                if (after.cells.at(row).at(column) != before.cells.at(row).value(column))
                    changed.insert({row, column});
        // An edit that changed nothing would make the containment check below pass trivially.
        QVERIFY(!changed.isEmpty());
        // Passes when every changed cell is among those reported. Reporting more cells than
        // changed is allowed.
        QVERIFY2(told.contains(changed), "a changed cell was not told");
        // Reporting the right cells is not enough: the table must also match a fill from scratch.
        QCOMPARE(after, freshFill());
    }

    // Without SetVy the window shows the picture alone, so the table stays hidden.
    void hiddenTableRefillsWhenShown()
    {
        test::fillSampleAnalysis(doc());
        window->FyllTabellen();
        QVERIFY(table().isHidden()); // the picture alone
        QSignalSpy refills(&window->eventTable(), &EventTable::refilled);
        event(0).namn = QStringLiteral("Pump stopped");
        doc().AddHandelse(std::make_unique<Handelse>(QStringLiteral("Alarm")), 1);
        finish(*window, true);
        finish(*window, false);
        // Two finishes while hidden produce no refill, only the pending flag.
        QCOMPARE(refills.count(), 0);
        QVERIFY(window->eventTable().refillPending());
        // Rows waiting for their refill name no element.
        QCOMPARE(window->eventTable().GetDetta(0), nullptr);

        // Showing the table refills it exactly once, however many changes were waiting.
        window->SetVy(3); // the table above the picture
        QCOMPARE(refills.count(), 1);
        QVERIFY(!window->eventTable().refillPending());
        // Row 0, column 1 is the first event's title, which was edited while the table was hidden.
        QCOMPARE(table().cellText(0, 1), QStringLiteral("Pump stopped"));
        const TableContents shown = contentsOf(*window);
        QCOMPARE(shown, freshFill());
    }

    // While a refill is pending, walking through the elements and exporting go by the document,
    // not by rows that no longer match it.
    void hiddenTableWalksAndExportsWhatTheDocumentHolds()
    {
        test::fillSampleAnalysis(doc());
        window->FyllTabellen();
        doc().AddHandelse(std::make_unique<Handelse>(QStringLiteral("Alarm")), 0);
        finish(*window, true);
        QVERIFY(window->eventTable().refillPending());
        // The step lands on the inserted Alarm at index 0, which no row shows yet.
        window->eventTable().NastaElement();
        QCOMPARE(doc().valtElement(), doc().Handelserna.at(0).get());

        doc().Handelserna.at(0)->namn = QStringLiteral("Siren");
        finish(*window, false);
        QTemporaryDir dir;
        // The name is changed after the refill was left pending, yet the exported file already
        // holds it.
        QVERIFY(window->ExporteraTabell(dir.filePath("table.txt")));
        QVERIFY(test::fileBytes(dir.filePath("table.txt")).contains("Siren"));
    }

    void openingFillsTheTableOnce_data()
    {
        QTest::addColumn<bool>("tableShown");
        QTest::addColumn<int>("refillsOnOpen");
        // With the table shown before reading, opening refills once. With the picture alone,
        // opening refills nothing and the refill waits for the table to be shown.
        QTest::newRow("table shown") << true << 1;
        QTest::newRow("picture alone: filled when shown") << false << 0;
    }

    void openingFillsTheTableOnce()
    {
        QFETCH(bool, tableShown);
        QFETCH(int, refillsOnOpen);
        test::fillSampleAnalysis(doc());
        QTemporaryDir dir;
        // The file is written into a temporary directory, which is removed when the directory
        // object goes out of scope.
        const QString path = dir.filePath("sample.quoh");
        QVERIFY(window->WriteToFile(path));

        // A second window on the stack opens the file the fixture window wrote.
        HandelseFonster opened;
        if (tableShown)
            opened.SetVy(2);
        QSignalSpy refills(&opened.eventTable(), &EventTable::refilled);
        opened.ReadFile(path);
        QCOMPARE(refills.count(), refillsOnOpen);
        // Showing the table brings the count to 1 in both rows; in the shown case it does not add
        // a second refill.
        opened.SetVy(2);
        QCOMPARE(refills.count(), 1);
        // The fixture window is filled so its identifiers can stand as the expected ones for the
        // reopened copy.
        window->FyllTabellen();
        QCOMPARE(test::tableIdentifiers(*opened.huvudtabellen()), test::tableIdentifiers(table()));
    }

    // An import adds many elements at once, but the shown table must still be refilled only once.
    void importFillsTheTableOnce()
    {
        HandelseFonster fresh;
        fresh.SetVy(2);
        QSignalSpy refills(&fresh.eventTable(), &EventTable::refilled);
        QVERIFY(fresh.ImportFile(test::dataPath("import/full.txt")));
        QCOMPARE(refills.count(), 1);
        // The 23 rows are the number the import data file yields in this table.
        QCOMPARE(fresh.huvudtabellen()->rowCount(), 23);
        const TableContents imported = contentsOf(fresh);
        // The static freshFill is used because the imported window is not the fixture's.
        QCOMPARE(imported, freshFill(fresh));
    }
};

// QTEST_MAIN supplies main. The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(EventTableRefillTest)
#include "tst_eventtablerefill.moc"
