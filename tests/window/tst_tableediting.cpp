/*
 * Tests the event table in a HandelseFonster window: editing cells and committing them, how the
 * table draws, its keys and context menu, and import and export. Each test drives the table with
 * mouse clicks and keys, and checks what a ScriptedPlatform records: dialogs run, messages, beeps
 * and the items of pop-up menus. init opens a fresh platform and window, shown in table-only view
 * and holding the sample analysis, and cleanup deletes both. Rows are found by the identifier text
 * in column 0 through test::identifierRow, and fieldValue reads back the element field a data row
 * names. The import and export tests build their own windows but still read messages from the
 * platform init installed.
 */
#include "TableSamples.h"
#include "diagram/DisplaySettings.h"
#include "diagram/Sizing.h"
#include "SampleAnalysis.h"

#include "document/AnalysisDocument.h"
#include "ScriptedPlatform.h"
#include "window/EventTableDelegate.h"
#include "window/EventTableHandlers.h"
#include "editing/DocumentSession.h"
#include "window/HandelseFonster.h"
#include "window/chpListbox.h"

#include "TestSupport.h"

#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace orlev;

namespace {

// The field of `element` named as the element classes name it; an event
// column value is "Kolumner:" followed by its key.
QString fieldValue(const QUORObjekt& element, const QString& field)
{
    // The first three names are read from the base element, before any type test, so "namn" on a
    // deviation row reads the base title (the real box), while the expected box's title has to be
    // asked for as "namn2".
    if (field == "namn")
        return element.namn;
    if (field == "beskrivning")
        return element.beskrivning;
    if (field == "typ")
        return QString::number(element.typ);
    // "Kolumner:" is nine characters long, so mid(9) leaves the key: "Kolumner:What happened?"
    // gives "What happened?". The cast does not check the type, so only event rows may name such a
    // field.
    if (field.startsWith("Kolumner:"))
        return static_cast<const Handelse&>(element).Kolumner.value(field.mid(9));
    // These names are only recognised when the element really is an Avvikelse. For any other
    // element they fall through to the marker at the end.
    if (const auto* deviation = dynamic_cast<const Avvikelse*>(&element)) {
        if (field == "forvantatUtfall")
            return deviation->forvantatUtfall;
        if (field == "namn2")
            return deviation->namn2;
        if (field == "beskrivning2")
            return deviation->beskrivning2;
        if (field == "verkligtUtfall")
            return deviation->verkligtUtfall;
    }
    // Like the column case, this cast does not check the type, so only cause rows use "faktor".
    if (field == "faktor")
        return static_cast<const Orsak&>(element).faktor;
    // The marker differs from every expected value in the data rows, so a misspelt field name
    // makes the comparison fail instead of passing by chance.
    return QStringLiteral("<no such field>");
}

// Shows pop-up menus for real, as the desktop does, and chooses an item
// from inside the menu's own event loop.
class RealPopupPlatform : public ScriptedPlatform {
public:
    // The text of the item to choose, compared exactly with each action's text. If nothing
    // matches, Return is still pressed on the menu.
    QString choice;

protected:
    // Shows the real menu instead of returning a scripted choice. Because exec runs a nested event
    // loop, the choice has to be made from inside that loop, the way a user's keys would arrive.
    QAction* popUpMenu(QMenu& menu, const QPoint& globalPos) override
    {
        // The zero-delay timer is queued before exec, so it fires inside exec's own loop once the
        // menu is up. Queued after exec, it would only run after the menu had closed. Because the
        // menu is the timer's context, the call is dropped if the menu is destroyed first.
        QTimer::singleShot(0, &menu, [this, &menu] {
            // Every action whose text matches is made active in turn, so if two items share the
            // text, the last one is the one chosen.
            for (QAction* action : menu.actions())
                if (action->text() == choice)
                    menu.setActiveAction(action);
            QTest::keyClick(&menu, Qt::Key_Return);
        });
        // Returns whatever exec returns: the action triggered by Return, or null if the menu was
        // dismissed.
        return menu.exec(globalPos);
    }
};

// Masks off the alpha byte, so a pixel compares equal to a plain 0xRRGGBB value such as 0xAA0000.
QRgb pixelAt(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

} // namespace

// The forward declaration lets the metatype name a function taking this class before the class is
// defined. Registering the metatype is what allows such functions to be a QTest data column.
class TableEditingTest;
// A change made to the table through its window.
Q_DECLARE_METATYPE(std::function<void(TableEditingTest&)>)

class TableEditingTest : public QObject {
    Q_OBJECT

    ScriptedPlatform* platform = nullptr;
    // Both pointers are owned by the test. openWindowWith sets them and cleanup deletes them, the
    // window first and then the platform it was opened under.
    HandelseFonster* window = nullptr;

    // These accessors dereference without a check, so they are only valid between init and
    // cleanup.
    chpListbox& table() { return *window->huvudtabellen(); }
    AnalysisDocument& doc() { return window->document(); }
    EventTableHandlers& handlers() { return *window->tableHandlers(); }

    // Clicks the centre of the cell's visual rectangle in viewport coordinates. The cell has to be
    // on screen for the click to land on it.
    void clickCell(int row, int column)
    {
        const QRect cell = table().visualRect(table().model()->index(row, column));
        QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, cell.center());
    }

    // The delegate's open editor, which may be null. editing() also needs it to be visible, so an
    // editor that exists but is hidden does not count as an edit in progress.
    QLineEdit* editor() { return handlers().delegate()->openEditor(); }
    bool editing() { return editor() && editor()->isVisible(); }

    // Clicks the cell and types `text` into the editor that opens.
    void typeIntoCell(const QString& identifier, int column, const QString& text)
    {
        // QVERIFY inside a helper returns only from the helper. A failure here is recorded, but
        // the calling test goes on.
        const int row = test::identifierRow(table(), identifier);
        QVERIFY(row >= 0);
        clickCell(row, column);
        QVERIFY(editing());
        QVERIFY(editor());
        // setText replaces the editor's contents in one step, with no key events, and does not
        // commit anything. Committing is left to Return, a click elsewhere or endCellEdit.
        editor()->setText(text);
    }

private slots:
    // Every test function gets a new platform and window holding the sample analysis, so no test
    // sees another test's edits.
    void init() { openWindowWith(new ScriptedPlatform); }

    void cleanup()
    {
        // realPopUpKeepsTheEditorOpen calls this itself and then opens a new pair. The framework's
        // later cleanup deletes that second pair, so the pointers are not reused after deletion.
        delete window;
        delete platform;
    }

private:
    // A shown window with the table alone, holding the sample analysis.
    void openWindowWith(ScriptedPlatform* scripted)
    {
        // The platform is installed as current before the window is constructed, so it is already
        // in place when the window is built.
        platform = scripted;
        platform->installAsCurrent();
        window = new HandelseFonster;
        window->ViewHelSkarm_Action(); // the table alone
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The sample analysis goes into the document, and FyllTabellen then fills the table from
        // it. Every identifier the tests look up comes from that fill.
        test::fillSampleAnalysis(doc());
        window->FyllTabellen();
    }

private slots:
    // ---- Cell editing ------------------------------------------------------

    void everyEditableCellCommitsOneUndoState_data()
    {
        // identifier is the text of column 0, with the leading spaces of child rows included.
        // field is the name fieldValue reads back. stored is the text the element must hold after
        // the commit.
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("stored");
        QTest::newRow("event title") << "E1" << 1 << "Pump halted" << "namn" << "Pump halted";
        // Leading and trailing blanks are kept in the stored text, not trimmed.
        QTest::newRow("event description") << "E1" << 2 << "  blanks kept  " << "beskrivning"
                                           << "  blanks kept  ";
        QTest::newRow("event column, key missing")
            << "E2" << 6 << "Hall 4" << "Kolumner:Where did it happen?" << "Hall 4";
        QTest::newRow("event column, key present")
            << "E1" << 3 << "Stopped" << "Kolumner:What happened?" << "Stopped";
        QTest::newRow("text box title") << "   E2-T1" << 1 << "Heading" << "namn" << "Heading";
        QTest::newRow("text box text") << "   E2-T2" << 2 << "New note" << "beskrivning" << "New note";
        // Each deviation column edits the box its heading names.
        QTest::newRow("expected box title") << "   E2-D" << 1 << "E" << "namn2" << "E";
        QTest::newRow("expected box description") << "   E2-D" << 2 << "ED" << "beskrivning2" << "ED";
        QTest::newRow("expected outcome") << "   E2-D" << 3 << "Opens" << "forvantatUtfall" << "Opens";
        QTest::newRow("real box title") << "   E2-D" << 4 << "R" << "namn" << "R";
        QTest::newRow("real box description") << "   E2-D" << 5 << "RD" << "beskrivning" << "RD";
        QTest::newRow("real outcome") << "   E2-D" << 6 << "Shut" << "verkligtUtfall" << "Shut";
        QTest::newRow("barrier title") << "   E2-B" << 1 << "Check" << "namn" << "Check";
        QTest::newRow("barrier description") << "   E2-B" << 2 << "Daily" << "beskrivning" << "Daily";
        // typ is compared as text, because fieldValue formats the number. A name matched in any
        // case gives 0. The digit "2" gives 1, as does unrecognised text, which is the same value
        // that "Broken" gives in the pop-up test.
        QTest::newRow("barrier type by name, any case") << "   E2-B" << 3 << "fUNCTIONAL" << "typ" << "0";
        QTest::newRow("barrier type by digit") << "   E2-B" << 3 << "2" << "typ" << "1";
        QTest::newRow("barrier type unknown is broken") << "   E2-B" << 3 << "maybe" << "typ" << "1";
        QTest::newRow("cause title") << "   E2-C1.1" << 1 << "Damp" << "namn" << "Damp";
        QTest::newRow("cause description") << "   E2-C2" << 2 << "Plan" << "beskrivning" << "Plan";
        QTest::newRow("cause factor") << "   E2-C1" << 3 << "Human" << "faktor" << "Human";
        // Of "a\tb\x01", the control character is dropped and the tab survives, which leaves
        // "a\tb".
        QTest::newRow("control characters dropped, tab kept")
            << "E1" << 1 << "a\tb\x01" << "namn" << "a\tb";
    }

    void everyEditableCellCommitsOneUndoState()
    {
        QFETCH(QString, identifier);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, field);
        QFETCH(QString, stored);

        // Typing selects the row's element, which is why valtElement is read after it.
        typeIntoCell(identifier, column, text);
        QUORObjekt* element = doc().valtElement();
        QVERIFY(element);
        // The undo count and the changed flag are taken after typing, so that only the commit
        // triggered by Return is measured.
        const int statesBefore = doc().undoStateCount();
        doc().setChanged(false);

        QTest::keyClick(editor(), Qt::Key_Return);
        QTRY_VERIFY(!editing());
        // Return ends the cell edit only: it does not also open the element's
        // editor (whose OK would write the old text back).
        QCOMPARE(platform->dialogsRun, QStringList());

        QCOMPARE(fieldValue(*element, field), stored);
        QCOMPARE(doc().undoStateCount(), statesBefore + 1);
        QVERIFY(doc().isChanged());
        // The table was filled again and still shows the edited element.
        QCOMPARE(doc().valtElement(), element);
        const int row = test::identifierRow(table(), identifier);
        QCOMPARE(table().selectedRow(), row);
        // Once the commit is done, the model does not report the cell as editable, even though it
        // was just edited.
        QVERIFY(!(table().model()->flags(table().model()->index(row, column)) & Qt::ItemIsEditable));
        // A type cell shows the type's name while the element stores a number, so its shown text
        // is left out of this check.
        if (field != "typ")
            QCOMPARE(table().cellText(row, column), stored);
    }

    // A click on another row commits the edit into the first row's element as one undo state, then
    // selects the clicked row.
    void clickingAnotherRowCommitsTheEdit()
    {
        Handelse& first = *doc().Handelserna.at(0);
        Handelse& second = *doc().Handelserna.at(1);
        const int statesBefore = doc().undoStateCount();
        typeIntoCell("E1", 1, "Pump halted");
        clickCell(test::identifierRow(table(), "E2"), 0);
        QTRY_VERIFY(!editing());
        QCOMPARE(first.namn, QString("Pump halted"));
        QCOMPARE(doc().undoStateCount(), statesBefore + 1);
        QCOMPARE(doc().valtElement(), static_cast<QUORObjekt*>(&second));
        QCOMPARE(table().selectedRow(), test::identifierRow(table(), "E2"));
    }

    void editFitsTheElementAndLaysOutAgain()
    {
        Handelse& event = *doc().Handelserna.at(1);
        const int heightBefore = event.h;
        // The long description is repeated four times and committed directly with endCellEdit. The
        // event must grow taller, and the deviation below it is placed again at the event's Ypos +
        // h + gridSize.
        typeIntoCell("E2", 2, QString("A description long enough to wrap over several lines ").repeated(4));
        table().endCellEdit();
        QVERIFY(event.h > heightBefore);
        // The deviation stands below the grown event again.
        QCOMPARE(event.Avvikelsen->Ypos, event.Ypos + event.h + doc().DokumentParametrar.gridSize());
    }

    void barrierTypeComesFromThePopUp_data()
    {
        // An empty choice dismisses the pop-up. The type then stays 2, and the editor shows the
        // name of the current type.
        QTest::addColumn<QString>("choice"); // empty: dismissed
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("shown");
        QTest::newRow("functional") << "Functional" << 0 << "Functional";
        QTest::newRow("broken") << "Broken" << 1 << "Broken";
        QTest::newRow("dismissed keeps the text") << "" << 2 << "Lacking/Potential";
    }

    void barrierTypeComesFromThePopUp()
    {
        QFETCH(QString, choice);
        QFETCH(int, type);
        QFETCH(QString, shown);
        Barriar& barrier = *doc().Handelserna.at(1)->Barriaren;
        // Precondition: the sample barrier starts as type 2, which is shown as
        // "Lacking/Potential".
        QCOMPARE(barrier.typ, 2);
        platform->queuePopupChoice(choice);
        clickCell(test::identifierRow(table(), "   E2-B"), 3);
        // The pop-up offers exactly these three items, in this order. popupMenus records the item
        // texts of each menu shown.
        QCOMPARE(platform->popupMenus,
                 QList<QStringList>{(QStringList{"Functional", "Broken", "Lacking/Potential"})});
        // After the pop-up, the editor stays open with the chosen name, and only endCellEdit
        // writes the type.
        QVERIFY(editing());
        QCOMPARE(editor()->text(), shown);
        table().endCellEdit();
        QCOMPARE(barrier.typ, type);
        QCOMPARE(table().cellText(test::identifierRow(table(), "   E2-B"), 3), shown);
    }

    void realPopUpKeepsTheEditorOpen()
    {
        // The scripted platform is swapped for one that shows real menus, partway through the
        // test, by tearing down and opening a new window.
        cleanup();
        auto* real = new RealPopupPlatform;
        real->choice = "Functional";
        openWindowWith(real);
        Barriar& barrier = *doc().Handelserna.at(1)->Barriaren;
        clickCell(test::identifierRow(table(), "   E2-B"), 3);
        QVERIFY(editing());
        QCOMPARE(editor()->text(), QString("Functional"));
        QTest::keyClick(editor(), Qt::Key_Return);
        QTRY_VERIFY(!editing());
        // Return ends the cell edit only: it does not also open the element's
        // editor (whose OK would write the old text back).
        QCOMPARE(platform->dialogsRun, QStringList());
        // Choosing "Functional" stores type 0, matching the scripted pop-up case.
        QCOMPARE(barrier.typ, 0);
    }

    // Only column 3 of a barrier row opens a pop-up. The title column opens the plain editor.
    void otherBarrierColumnsHaveNoPopUp()
    {
        clickCell(test::identifierRow(table(), "   E2-B"), 1);
        QVERIFY(editing());
        QVERIFY(platform->popupMenus.isEmpty());
    }

    void cellsThatCannotBeEdited_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<int>("column");
        // The identifier column, the columns with a blank heading, and column 3 of a text box do
        // not open an editor.
        QTest::newRow("identifier") << "E1" << 0;
        QTest::newRow("barrier, blank heading") << "   E2-B" << 4;
        QTest::newRow("cause, blank heading") << "   E2-C1" << 5;
        QTest::newRow("text box, column 3") << "   E2-T1" << 3;
    }

    void cellsThatCannotBeEdited()
    {
        QFETCH(QString, identifier);
        QFETCH(int, column);
        const int row = test::identifierRow(table(), identifier);
        clickCell(row, column);
        // The click still selects the row, even though no editor opens.
        QCOMPARE(table().selectedRow(), row); // the row is selected all the same
        QVERIFY(!editing());
    }

    // Two cases share one undo count: Escape puts the old title back, and committing the same text
    // the element already holds records nothing.
    void abandonedOrUnchangedEditRecordsNothing()
    {
        Handelse& event = *doc().Handelserna.at(0);
        const int statesBefore = doc().undoStateCount();
        typeIntoCell("E1", 1, "Changed");
        QTest::keyClick(editor(), Qt::Key_Escape);
        QTRY_VERIFY(!editing());
        QCOMPARE(event.namn, QString("Pump started"));

        typeIntoCell("E1", 1, "Pump started");
        table().endCellEdit();
        QCOMPARE(doc().undoStateCount(), statesBefore);
    }

    // The title is changed directly in the document, not through a cell, and then the table is
    // filled again. The fill must neither record an undo state nor mark the document changed.
    void fillingTheTableIsNoEdit()
    {
        const int statesBefore = doc().undoStateCount();
        doc().setChanged(false);
        doc().Handelserna.at(0)->namn = "Renamed elsewhere";
        window->FyllTabellen();
        QCOMPARE(doc().undoStateCount(), statesBefore);
        QVERIFY(!doc().isChanged());
    }

    // The selection moved away from the row being edited (by the program,
    // not by a click or a key, which end the edit first): the text still
    // goes into the element of the row it was typed in, selected again.
    void commitWritesTheEditedRowWhateverIsSelected_data()
    {
        // -1 selects nothing. Any other value is the index of the event to select while the edit
        // is still open.
        QTest::addColumn<int>("selectedEvent"); // -1: none
        QTest::newRow("no selection") << -1;
        QTest::newRow("another row selected") << 1;
    }

    void commitWritesTheEditedRowWhateverIsSelected()
    {
        QFETCH(int, selectedEvent);
        Handelse& first = *doc().Handelserna.at(0);
        typeIntoCell("E1", 1, "Typed here");
        // The selection is moved by the session, not by a click or a key, so the open editor is
        // not committed at this point.
        window->session().select(selectedEvent < 0 ? nullptr : doc().Handelserna.at(selectedEvent).get());
        const int statesBefore = doc().undoStateCount();
        table().endCellEdit();
        QCOMPARE(first.namn, QString("Typed here"));
        // The event that was selected stays untouched, and the text goes only to the row it was
        // typed in.
        QCOMPARE(doc().Handelserna.at(1)->namn, QString("Valve stuck"));
        QCOMPARE(doc().undoStateCount(), statesBefore + 1);
        QCOMPARE(doc().valtElement(), static_cast<QUORObjekt*>(&first));
        QCOMPARE(table().selectedRow(), test::identifierRow(table(), "E1"));
    }

    // ---- Table events ------------------------------------------------------

    void rowsAreStripedAndRuled()
    {
        // The colours are given as 0x00RRGGBB. The light colour fills the even stripes, and the
        // dark colour draws the rules.
        doc().DokumentParametrar.setColour(SettingKey::tabellRandLight, 0x00112233);
        doc().DokumentParametrar.setColour(SettingKey::tabellRandDark, 0x00AA0000);
        window->session().select(nullptr);
        window->FyllTabellen();
        // Rows are 25 pixels high. Every offset below rests on that: +12 is mid-row and +25 is the
        // next row's top.
        QCOMPARE(table().verticalHeader()->defaultSectionSize(), 25);
        const QImage image = table().viewport()->grab().toImage();

        const int column = 1;
        const int left = table().columnViewportPosition(column);
        const int right = left + table().columnWidth(column) - 1;
        // Four pixels left of the right edge, clear of the right-edge rule, so the stripe colour
        // is read there.
        const int inside = right - 4;
        const auto rowTop = [&](int row) { return table().rowViewportPosition(row); };

        // Row 1 is an event on an odd row: white, double rule on top.
        QCOMPARE(pixelAt(image, inside, rowTop(1) + 12), QRgb(0xFFFFFF));
        // Rule, white, rule at offsets 0, 1 and 2 make up the double rule on top of an event row.
        QCOMPARE(pixelAt(image, inside, rowTop(1)), QRgb(0xAA0000));
        QCOMPARE(pixelAt(image, inside, rowTop(1) + 1), QRgb(0xFFFFFF));
        QCOMPARE(pixelAt(image, inside, rowTop(1) + 2), QRgb(0xAA0000));
        // Row 2 is a text box on an even row: the light stripe, no top rule.
        QCOMPARE(pixelAt(image, inside, rowTop(2) + 12), QRgb(0x112233));
        QCOMPARE(pixelAt(image, inside, rowTop(2)), QRgb(0x112233));
        // The right-edge rule on every row.
        QCOMPARE(pixelAt(image, right, rowTop(2) + 12), QRgb(0xAA0000));
        // The empty places below the last row go on with stripes and rules.
        const int rows = table().rowCount();
        // The first empty place below the rows takes the next index, so its stripe follows from
        // the row count's parity. For example, with 12 rows it is index 12, even, and so light
        // (0x112233), and the place after it is white.
        const int firstEmpty = rowTop(rows - 1) + 25;
        // The viewport must leave room for two empty places below the last row.
        QVERIFY(firstEmpty + 50 < image.height());
        const QRgb emptyOdd = rows % 2 == 0 ? QRgb(0x112233) : QRgb(0xFFFFFF);
        const QRgb emptyEven = rows % 2 == 0 ? QRgb(0xFFFFFF) : QRgb(0x112233);
        QCOMPARE(pixelAt(image, inside, firstEmpty + 12), emptyOdd);
        QCOMPARE(pixelAt(image, inside, firstEmpty + 25 + 12), emptyEven);
        QCOMPARE(pixelAt(image, inside, firstEmpty + 25), emptyEven); // no top rule
        QCOMPARE(pixelAt(image, right, firstEmpty + 12), QRgb(0xAA0000));
    }

    // A cell that looks as it did is drawn from its picture; after any
    // change the table looks as it does painted afresh.
    void cellsDrawnAgainLookAsPaintedAfresh_data()
    {
        QTest::addColumn<std::function<void(TableEditingTest&)>>("change");
        using Change = std::function<void(TableEditingTest&)>;
        QTest::newRow("title edited") << Change([](TableEditingTest& t) {
            t.typeIntoCell("E1", 1, "Pump halted at dawn");
            QTest::keyClick(t.editor(), Qt::Key_Return);
        });
        QTest::newRow("other row selected") << Change([](TableEditingTest& t) {
            t.clickCell(test::identifierRow(t.table(), "E2"), 0);
        });
        QTest::newRow("stripe colour") << Change([](TableEditingTest& t) {
            t.doc().DokumentParametrar.setColour(SettingKey::tabellRandLight, 0x00336699);
        });
        QTest::newRow("rule colour") << Change([](TableEditingTest& t) {
            t.doc().DokumentParametrar.setColour(SettingKey::tabellRandDark, 0x0000AA00);
        });
        QTest::newRow("column narrowed") << Change([](TableEditingTest& t) {
            t.table().horizontalHeader()->resizeSection(1, 30);
        });
        QTest::newRow("row taken away") << Change([](TableEditingTest& t) {
            // The accepted dialog answers the delete confirmation, so the row really goes.
            t.clickCell(test::identifierRow(t.table(), "E1"), 0);
            t.platform->queueDialogResult(QDialog::Accepted);
            QTest::keyClick(&t.table(), Qt::Key_Delete);
        });
        QTest::newRow("focus gone") << Change([](TableEditingTest& t) {
            t.clickCell(test::identifierRow(t.table(), "E2"), 1);
            // The edit opened by the click is cancelled first, so only the loss of focus is what
            // changes the drawing.
            QTest::keyClick(t.editor(), Qt::Key_Escape);
            t.table().clearFocus();
        });
    }

    void cellsDrawnAgainLookAsPaintedAfresh()
    {
        QFETCH(std::function<void(TableEditingTest&)>, change);
        const QImage before = table().viewport()->grab().toImage();
        change(*this);
        // Pending events run first, and update() then forces a repaint, so drawn is the picture
        // after the change.
        QCoreApplication::processEvents();
        table().viewport()->update();
        const QImage drawn = table().viewport()->grab().toImage();
        // Dropping the delegate's cached cell pictures makes the next grab paint every cell
        // afresh. Comparing the two grabs shows whether any cache was left stale.
        handlers().delegate()->forgetCellPictures();
        const QImage afresh = table().viewport()->grab().toImage();
        QVERIFY2(drawn != before, "the change shows nothing");
        QVERIFY(drawn == afresh);
    }

    void headingPressNeverReordersRows()
    {
        // The first and last identifiers are compared before and after a click on a heading, which
        // must not sort the rows.
        const QString firstBefore = table().cellText(0, 0);
        const QString lastBefore = table().cellText(table().rowCount() - 1, 0);
        QHeaderView* header = table().horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2));
        QCOMPARE(table().cellText(0, 0), firstBefore);
        QCOMPARE(table().cellText(table().rowCount() - 1, 0), lastBefore);
    }

    void keysNeedASelectedRow()
    {
        window->session().select(nullptr);
        window->FyllTabellen();
        // The return value says whether the key was handled. With no row selected, neither key is
        // handled and no message is shown.
        QVERIFY(!handlers().huvudtabellen_KeyDown(Qt::Key_Backspace));
        QVERIFY(!handlers().huvudtabellen_KeyDown(Qt::Key_Return));
        QVERIFY(platform->messages.isEmpty());

        clickCell(test::identifierRow(table(), "E1"), 0);
        QVERIFY(handlers().huvudtabellen_KeyDown(Qt::Key_Return));
        // Return is handled once a row is selected, but an ordinary letter is not.
        QVERIFY(!handlers().huvudtabellen_KeyDown(Qt::Key_A));
    }

    void deleteKeysDeleteTheSelectedRow_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("backspace") << int(Qt::Key_Backspace);
        QTest::newRow("delete") << int(Qt::Key_Delete);
    }

    // Both keys that delete on a PC keyboard delete from the table, as they
    // do on the picture: the delete command asks about the selected element.
    void deleteKeysDeleteTheSelectedRow()
    {
        QFETCH(int, key);
        clickCell(test::identifierRow(table(), "E1"), 0);
        // Exactly one more dialog must run, and it must be the delete confirmation.
        const int asked = platform->dialogsRun.size();
        table().setFocus();
        QTest::keyClick(&table(), static_cast<Qt::Key>(key));
        QCOMPARE(platform->dialogsRun.size(), asked + 1);
        QCOMPARE(platform->dialogsRun.last(), QStringLiteral("orlev::dialogFonster"));
    }

    void doubleClickWithoutSelectionBeeps()
    {
        window->session().select(nullptr);
        window->FyllTabellen();
        handlers().huvudtabellen_DoubleClick();
        // A double-click beeps only when nothing is selected. The second call, with E2 selected,
        // adds no beep.
        QCOMPARE(platform->beeps, 1);
        clickCell(test::identifierRow(table(), "E2"), 0);
        handlers().huvudtabellen_DoubleClick();
        QCOMPARE(platform->beeps, 1);
    }

    void contextMenuItems_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QStringList>("items");
        // "-" stands for a separator. Paste is offered only when the clipboard holds text.
        QTest::newRow("no text") << "" << QStringList{"Copy", "-", "Clear"};
        QTest::newRow("text") << "words" << QStringList{"Copy", "Paste", "-", "Clear"};
    }

    void contextMenuItems()
    {
        QFETCH(QString, clipboard);
        QFETCH(QStringList, items);
        platform->setClipboardText(clipboard);
        emit table().customContextMenuRequested(QPoint(5, 5));
        QCOMPARE(platform->popupMenus, QList<QStringList>{items});
    }

    void contextMenuRunsTheCommands()
    {
        window->session().select(nullptr);
        window->FyllTabellen();
        platform->setClipboardText("words");
        // The two queued choices are used in order, one for each menu. Both commands, run with
        // nothing selected, report through messages in that order.
        platform->queuePopupChoice("Clear");
        platform->queuePopupChoice("Paste");
        emit table().customContextMenuRequested(QPoint(5, 5));
        emit table().customContextMenuRequested(QPoint(5, 5));
        QCOMPARE(platform->messages, (QStringList{"Nothing to delete!", "There is nothing to paste."}));
    }

    // ---- Import and export through the window ------------------------------

    void importMarksTheWindowChanged()
    {
        // The window is built on the stack next to the one from init, and it reports through the
        // same platform.
        HandelseFonster fresh;
        QVERIFY(!fresh.document().isChanged());
        const int statesBefore = fresh.document().undoStateCount();
        QVERIFY(fresh.ImportFile(test::dataPath("import/full.txt")));
        // "[*]" is Qt's placeholder for the modified mark in a window title.
        QCOMPARE(fresh.windowTitle(), QString("full[*]"));
        QCOMPARE(int(fresh.document().Handelserna.size()), 10);
        fresh.SetVy(2); // the table shows the import once it is shown
        QCOMPARE(fresh.huvudtabellen()->rowCount(), 10 + 2 + 3 + 2 + 6);
        QVERIFY(fresh.document().isChanged());
        QCOMPARE(fresh.document().undoStateCount(), statesBefore + 1);
        // The message includes its trailing space. contains matches the whole string.
        QVERIFY(platform->messages.contains("12 rows with 5 columns will be imported. "));
        // The autosave file holds the imported analysis.
        const QByteArray autosaved = test::autosavedBytes(fresh.document());
        QVERIFY(autosaved.contains("Spare part missing"));
        // It has no file yet: Save asks for one, proposing its title.
        QVERIFY(fresh.document().dokumentfil.isEmpty());
        // An empty path answers the save dialog as cancelled, so mFileSave fails and the document
        // stays changed.
        platform->queueSaveFile(QString());
        QVERIFY(!fresh.mFileSave());
        QCOMPARE(platform->saveFileProposals, QStringList{QStringLiteral("full.quoh")});
        QVERIFY(fresh.document().isChanged());
    }

    void importSizesBoxesForTheDocumentsDisplayFlags()
    {
        HandelseFonster fresh;
        AnalysisDocument& doc = fresh.document();
        // Causes show every field: identifier, title, description and factor.
        for (int i = 0; i < doc.OKolumnRitas.size(); ++i)
            doc.OKolumnRitas[i] = true;
        QVERIFY(fresh.ImportFile(test::dataPath("import/full.txt")));
        QList<int> heightsAfterImport;
        for (const auto& event : doc.Handelserna)
            for (const auto& cause : event->Orsaker)
                heightsAfterImport.append(cause->h);
        QVERIFY(!heightsAfterImport.isEmpty());
        // Sizing again from the document's flags changes nothing: the import
        // already sized every box for what it draws.
        SetAllRitaPara(fresh.document());
        JusteraAllasStorlek(fresh.document());
        QList<int> heightsResized;
        for (const auto& event : doc.Handelserna)
            for (const auto& cause : event->Orsaker)
                heightsResized.append(cause->h);
        // Sizing again from the document's own flags must give the same heights, in the same
        // order.
        QCOMPARE(heightsAfterImport, heightsResized);
    }

    void failedImportTellsWhyAndChangesNothing()
    {
        HandelseFonster fresh;
        QTemporaryDir dir;
        const QString titleBefore = fresh.windowTitle();
        // The file does not exist in the new temporary folder, so the import fails. It leaves the
        // title, the events and the changed flag as they were, and shows one message naming the
        // file.
        QVERIFY(!fresh.ImportFile(dir.filePath("gone.txt")));
        QCOMPARE(fresh.windowTitle(), titleBefore);
        QVERIFY(fresh.document().Handelserna.empty());
        QVERIFY(!fresh.document().isChanged());
        QCOMPARE(platform->messages.size(), 1);
        QVERIFY(platform->messages.front().contains("gone.txt"));
    }

    void exportOfKnownDocumentEqualsExpectedFile()
    {
        // The description holds a semicolon and a line break, so the expected file also fixes how
        // the export writes them.
        doc().Handelserna.at(0)->beskrivning = "Operator pressed start;\nthen left";
        window->FyllTabellen();
        // Selecting a cause row switches the table to cause headings. The export still writes
        // event headings and leaves the table's headings alone.
        clickCell(test::identifierRow(table(), "   E2-C1"), 0); // cause headings shown
        QTemporaryDir dir;
        const QString path = dir.filePath("t_Untitled.csv");
        const int statesBefore = doc().undoStateCount();
        QVERIFY(window->ExporteraTabell(path));
        QCOMPARE(test::fileBytes(path), test::fileBytes(test::dataPath("export/sample-expected.csv")));
        // Written under the event headings; the table keeps the selected
        // cause's headings.
        QCOMPARE(table().heading(3), QString("Factor"));
        // Exporting records no undo state.
        QCOMPARE(doc().undoStateCount(), statesBefore);
    }

    void failedExportTellsWhy()
    {
        QTemporaryDir dir;
        // The folder does not exist, so writing fails. Exactly one message is shown, and it names
        // the file.
        QVERIFY(!window->ExporteraTabell(dir.filePath("no/such/folder/t.csv")));
        QCOMPARE(platform->messages.size(), 1);
        QVERIFY(platform->messages.front().contains("t.csv"));
    }
};

QTEST_MAIN(TableEditingTest)
#include "tst_tableediting.moc"
