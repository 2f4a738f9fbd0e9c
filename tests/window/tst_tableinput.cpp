// The event table under the pointer and the keyboard, driven as a user
// drives it: the table scrolled sideways with the wheel, clicks on the cells
// of rows not yet selected, typing into the in-place editor, Tab and
// Shift+Tab out of it, a window command's key pressed in it, and keys typed
// while no editor is open; what was typed is read back from the file saved.
#include "CommandTableTestCase.h"
#include "TableSamples.h"

#include "document/AnalysisDocument.h"
#include "editing/DocumentSession.h"
#include "storage/DocumentXml.h"
#include "window/EventTable.h"
#include "window/HandelseFonster.h"
#include "window/chpListbox.h"

#include "CommandWindow.h"
#include "ElementTrees.h"
#include "ScriptedPlatform.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QScrollBar>
#include <QStyleHints>
#include <QWheelEvent>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace orlev;

namespace {

// The name of the column the user added; the table shows it last.
const QString kTag = QStringLiteral("Tag");

// A field of an element of a saved document, named as the element classes
// name it; an event column value is "Kolumner:" followed by its key.
QString savedField(const QUORObjekt& element, const QString& field)
{
    if (field == QLatin1String("namn"))
        return element.namn;
    if (field == QLatin1String("beskrivning"))
        return element.beskrivning;
    if (field == QLatin1String("faktor"))
        return static_cast<const Orsak&>(element).faktor;
    if (field.startsWith(QLatin1String("Kolumner:")))
        return static_cast<const Handelse&>(element).Kolumner.value(field.mid(9));
    return QStringLiteral("<no such field>");
}

// The element with the stored identifier `id` in `doc`, or none.
const QUORObjekt* elementWithId(const AnalysisDocument& doc, const QString& id)
{
    for (const auto& event : doc.Handelserna) {
        if (event->IDNRStr == id)
            return event.get();
        if (event->Barriaren && event->Barriaren->IDNRStr == id)
            return event->Barriaren.get();
        for (const auto& text : event->Fritexter)
            if (text->IDNRStr == id)
                return text.get();
        for (const auto& cause : event->Orsaker)
            if (cause->IDNRStr == id)
                return cause.get();
    }
    return nullptr;
}

// Where a key moves the table's cursor from the edited row.
enum CursorMove { Previous, Next, First, Last };

// Every text and type the elements of `doc` hold, one entry each, as
// "<stored identifier> <field>: <value>"; an event's column values are listed
// under the document's column names.
QStringList everyText(const AnalysisDocument& doc)
{
    QStringList texts;
    test::forEachElement(doc, [&](QUORObjekt& element) {
        const auto add = [&](const QString& field, const QString& value) {
            texts << element.IDNRStr + ' ' + field + ": " + value;
        };
        add("namn", element.namn);
        add("beskrivning", element.beskrivning);
        add("typ", QString::number(element.typ));
        if (const auto* deviation = dynamic_cast<const Avvikelse*>(&element)) {
            add("namn2", deviation->namn2);
            add("beskrivning2", deviation->beskrivning2);
            add("forvantatUtfall", deviation->forvantatUtfall);
            add("verkligtUtfall", deviation->verkligtUtfall);
        }
        if (const auto* cause = dynamic_cast<const Orsak*>(&element))
            add("faktor", cause->faktor);
        if (const auto* event = dynamic_cast<const Handelse*>(&element))
            for (const QString& key : doc.HKolumnNamn.mid(3))
                add("Kolumner:" + key, event->Kolumner.value(key));
    });
    return texts;
}

// The desktop's X11 key scheme, which the offscreen platform lacks: there a
// line editor takes Ctrl+E (to the end of the line) for itself before the
// window's shortcuts see it. While it exists, every line editor claims the
// key and moves its cursor on it, as under that scheme.
class X11EndOfLineKey : public QObject {
public:
    X11EndOfLineKey() { qApp->installEventFilter(this); }
    ~X11EndOfLineKey() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* editor = qobject_cast<QLineEdit*>(watched);
        if (!editor || (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress))
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->keyCombination() != QKeyCombination(Qt::ControlModifier, Qt::Key_E))
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            key->accept(); // claimed, and on to the editor as the scheme's claim
            return false;
        }
        editor->end(false);
        return true;
    }
};

// The texts a dialog's text fields show.
QStringList fieldTexts(const QDialog& dialog)
{
    QStringList texts;
    for (const QLineEdit* field : dialog.findChildren<QLineEdit*>())
        texts << field->text();
    for (const QPlainTextEdit* field : dialog.findChildren<QPlainTextEdit*>())
        texts << field->toPlainText();
    for (const QTextEdit* field : dialog.findChildren<QTextEdit*>())
        texts << field->toPlainText();
    return texts;
}

} // namespace

class TableInputTest;
// Something a user does to the table.
using Gesture = std::function<void(TableInputTest&)>;
Q_DECLARE_METATYPE(Gesture)

class TableInputTest : public test::CommandTableTestCase {
    Q_OBJECT

public:
    QScrollBar& sideways() { return *table().horizontalScrollBar(); }

    int rowOf(const QString& identifier) { return test::identifierRow(table(), identifier); }

    // The column the open editor stands over, or -1 with none open.
    int editedColumn()
    {
        if (!editing())
            return -1;
        return table().columnAt(editor()->geometry().center().x());
    }

    // Turns the wheel sideways over the table, one notch at a time, towards
    // the right for positive notches.
    void wheelSideways(int notches)
    {
        QWidget* viewport = table().viewport();
        const QPoint at = viewport->rect().center();
        for (int notch = 0; notch < std::abs(notches); ++notch) {
            QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(notches > 0 ? -120 : 120, 0),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &wheel);
        }
    }

    // The table scrolls sideways by pixels, as some styles have it, or by
    // whole columns.
    void scrollBy(bool pixels)
    {
        table().setHorizontalScrollMode(pixels ? QAbstractItemView::ScrollPerPixel
                                               : QAbstractItemView::ScrollPerItem);
    }

    // The last column with a part in sight.
    int lastVisibleColumn() { return table().columnAt(table().viewport()->width() - 1); }

    // Selects the text of the open cell editor and types `text` over it.
    void typeOver(const QString& text)
    {
        QVERIFY(editing());
        QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor(), text);
    }

    // Clicks the cell, selects its text and types `text` over it.
    void typeIntoCell(const QString& identifier, int column, const QString& text)
    {
        clickCell(rowOf(identifier), column);
        typeOver(text);
    }

    // Lets a click's delayed work run: a view brings the clicked cell into
    // sight once no second click can make it a double-click.
    void letTheClickSettle() { QTest::qWait(QApplication::doubleClickInterval() + 200); }

    QString savedPath() { return folder.filePath(QStringLiteral("saved.quoh")); }

    // Saves the document through Save As and reads the file back.
    std::unique_ptr<AnalysisDocument> saveAndReadBack()
    {
        platform->queueSaveFile(savedPath());
        if (!test::triggerCommand(*window, "FileSaveAs"))
            return nullptr;
        return readBack(savedPath());
    }

    // The document saved at `path`, or none when it does not read cleanly.
    static std::unique_ptr<AnalysisDocument> readBack(const QString& path)
    {
        auto saved = std::make_unique<AnalysisDocument>();
        if (DokFromXML(*saved, QString::fromUtf8(test::fileBytes(path))) != ReadOutcome::Read)
            return nullptr;
        return saved;
    }

private slots:
    // A short double-click time, so waiting out a click's delayed work is short.
    void initTestCase() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(100); }

    // A window 700 wide showing the table alone, holding the sample analysis
    // and a column the user added, shown after the standard ones: nine
    // columns, wider together than the table.
    void init()
    {
        test::openCommandWindow(platform, window);
        window->resize(700, 600);
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->ViewHelSkarm_Action(); // the table alone
        test::showAnalysis(*window, [](AnalysisDocument& d) {
            d.HKolumnNamn << kTag;
            d.HKolumnAktiv << true;
            d.HKolumnRitas << true;
            d.DokumentParametrar.setBool(SettingKey::extraKolumnerSist, true);
            test::fillSampleAnalysis(d);
        });
        QCOMPARE(table().columnCount(), 9);
        QCOMPARE(table().heading(8), kTag);
        QVERIFY(sideways().maximum() > 0);
    }

    void cleanup() { test::closeCommandWindow(platform, window); }

    // ---- The sideways position ---------------------------------------------

    // Whatever selects a row, the columns stay where the user scrolled them.
    void selectingARowKeepsTheSidewaysPosition_data()
    {
        QTest::addColumn<bool>("perPixel");   // as some styles scroll, else by columns
        QTest::addColumn<bool>("fullyRight"); // else part way
        QTest::addColumn<QString>("selectedFirst"); // empty: no row
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<QString>("selectedAfter");

        const Gesture clickLastVisible = [](TableInputTest& t) {
            t.clickCell(t.rowOf("E1"), t.lastVisibleColumn());
        };
        const Gesture clickBarrier = [](TableInputTest& t) {
            t.clickCell(t.rowOf("   E2-B"), t.lastVisibleColumn());
        };
        const Gesture down = [](TableInputTest& t) {
            t.table().setFocus();
            QTest::keyClick(&t.table(), Qt::Key_Down);
        };
        const Gesture editThenReturn = [](TableInputTest& t) {
            t.typeIntoCell("E1", t.lastVisibleColumn(), "T-17");
            t.pressOnEditor(Qt::Key_Return);
            QTRY_VERIFY(!t.editing());
        };
        const Gesture editThenUndo = [](TableInputTest& t) {
            t.typeIntoCell("E1", t.lastVisibleColumn(), "T-17");
            t.pressOnEditor(Qt::Key_Return);
            QTRY_VERIFY(!t.editing());
            QVERIFY(test::triggerCommand(*t.window, "EditUndo"));
        };
        for (const bool perPixel : {false, true}) {
            for (const bool fullyRight : {true, false}) {
                const QByteArray where = QByteArray(perPixel ? "by pixels" : "by columns") + ", " +
                                         (fullyRight ? "fully right" : "part way");
                const auto row = [&](const char* what, const char* selectedFirst, const Gesture& gesture,
                                     const char* selectedAfter) {
                    QTest::addRow("%s, %s", where.constData(), what)
                        << perPixel << fullyRight << QString(selectedFirst) << gesture << QString(selectedAfter);
                };
                row("click on a row not selected", "E2", clickLastVisible, "E1");
                row("click on the selected row", "E1", clickLastVisible, "E1");
                row("click with no row selected", "", clickLastVisible, "E1");
                row("click on a row of another kind", "E1", clickBarrier, "   E2-B");
                row("Down key", "E1", down, "E2");
                row("Return after an edit", "E2", editThenReturn, "E1");
                // Undo takes the edited element away: no row is selected.
                row("Undo of an edit", "E2", editThenUndo, "");
            }
        }
    }

    void selectingARowKeepsTheSidewaysPosition()
    {
        QFETCH(bool, perPixel);
        QFETCH(bool, fullyRight);
        QFETCH(QString, selectedFirst);
        QFETCH(Gesture, gesture);
        QFETCH(QString, selectedAfter);

        scrollBy(perPixel);
        if (!selectedFirst.isEmpty())
            clickCell(rowOf(selectedFirst), 0);
        else
            window->session().select(nullptr);
        wheelSideways(fullyRight ? 100 : 1);
        const int position = sideways().value();
        QVERIFY(position > 0);
        if (fullyRight)
            QCOMPARE(position, sideways().maximum());
        else
            QVERIFY(position < sideways().maximum());

        gesture(*this);
        QCOMPARE(sideways().value(), position);
        letTheClickSettle();
        QCOMPARE(sideways().value(), position);
        QCOMPARE(table().selectedRow(), selectedAfter.isEmpty() ? -1 : rowOf(selectedAfter));
    }

    // The cell a click opens is the one that was under the pointer, and what
    // is typed into it is saved in its field. Each click is where the columns
    // would move under the pointer if selecting the row brought the cell at
    // the left edge, partly out of sight, fully into sight (the columns would
    // move right by its part out of sight): near the left edge of a cell
    // after it, or on the last cell, itself partly out of sight.
    void typedTextLandsInTheClickedCell_data()
    {
        QTest::addColumn<bool>("perPixel");
        QTest::addColumn<int>("notches");
        QTest::addColumn<bool>("lastInSight"); // else the second column in sight
        QTest::addColumn<bool>("nearLeftEdge"); // else the middle of the part in sight
        QTest::addColumn<QString>("heading");
        // Scrolled fully right by columns, the last column stands at the
        // right edge, and the first in sight is partly out of sight.
        QTest::newRow("by columns, fully right, the added column, near its left edge")
            << false << 100 << true << true << kTag;
        QTest::newRow("by columns, fully right, the second column in sight, near its left edge")
            << false << 100 << false << true << QString();
        QTest::newRow("by pixels, fully right, the added column, near its left edge")
            << true << 100 << true << true << kTag;
        QTest::newRow("by pixels, part way, the last column in sight, partly out of sight")
            << true << 1 << true << false << QString();
    }

    void typedTextLandsInTheClickedCell()
    {
        QFETCH(bool, perPixel);
        QFETCH(int, notches);
        QFETCH(bool, lastInSight);
        QFETCH(bool, nearLeftEdge);
        QFETCH(QString, heading);
        scrollBy(perPixel);
        clickCell(rowOf("E2"), 0);
        wheelSideways(notches);
        const int firstInSight = table().columnAt(0);
        QVERIFY(table().columnViewportPosition(firstInSight) < 0);
        const int column = lastInSight ? lastVisibleColumn() : firstInSight + 1;
        if (!heading.isEmpty())
            QCOMPARE(table().heading(column), heading);
        const QString key = table().heading(column);
        const int row = rowOf("E1");
        const QRect shown = shownPart(row, column);
        if (!nearLeftEdge)
            QVERIFY(shown.width() < table().columnWidth(column));

        QTest::mouseClick(table().viewport(), Qt::LeftButton, {},
                          nearLeftEdge ? QPoint(shown.left() + 3, shown.center().y()) : shown.center());
        typeOver("T-17");
        QCOMPARE(editedColumn(), column);
        letTheClickSettle();
        QCOMPARE(editedColumn(), column);
        pressOnEditor(Qt::Key_Return);
        QTRY_VERIFY(!editing());

        const auto saved = saveAndReadBack();
        QVERIFY(saved);
        const Handelse& first = *saved->Handelserna.at(0);
        QCOMPARE(first.Kolumner.value(key), QString("T-17"));
        // Nothing else of the event took the text.
        QCOMPARE(first.namn, QString("Pump started"));
        for (int other = 3; other < saved->HKolumnNamn.size(); ++other)
            if (saved->HKolumnNamn.at(other) != key)
                QVERIFY(first.Kolumner.value(saved->HKolumnNamn.at(other)) != QLatin1String("T-17"));
    }

    // ---- Tab and Shift+Tab out of a cell editor -----------------------------

    // Tab commits the cell and opens the next editable cell of the row (Shift+Tab
    // the one before), whether the text changed or not; the text typed next
    // goes into that cell or, with none to open, nowhere.
    void tabMovesAlongTheRow_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("id");        // the element's stored identifier
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("first");     // typed into the clicked cell; empty: left as it was
        QTest::addColumn<bool>("back");         // Shift+Tab
        QTest::addColumn<int>("nextColumn");    // the cell opened, -1 for none
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<int>("steps");         // undo steps recorded

        const QStringList titleAndText{"namn", "beskrivning"};
        QTest::newRow("event title") << "E1" << "H1" << 1 << "T-new" << false << 2 << titleAndText
                                     << QStringList{"T-new", "D-new"} << 2;
        QTest::newRow("barrier title") << "   E2-B" << "H2-B" << 1 << "T-new" << false << 2 << titleAndText
                                       << QStringList{"T-new", "D-new"} << 2;
        QTest::newRow("cause title") << "   E2-C1" << "H2-O1" << 1 << "T-new" << false << 2
                                     << QStringList{"namn", "beskrivning", "faktor"}
                                     << QStringList{"T-new", "D-new", "Equipment"} << 2;
        QTest::newRow("title unchanged") << "E1" << "H1" << 1 << "" << false << 2 << titleAndText
                                         << QStringList{"Pump started", "D-new"} << 1;
        QTest::newRow("cause description, Shift+Tab")
            << "   E2-C1" << "H2-O1" << 2 << "T-new" << true << 1 << titleAndText
            << QStringList{"D-new", "T-new"} << 2;
        QTest::newRow("event title, Shift+Tab: nothing before")
            << "E1" << "H1" << 1 << "T-new" << true << -1 << titleAndText
            << QStringList{"T-new", "Operator pressed start"} << 1;
        QTest::newRow("text box text: nothing after")
            << "   E2-T1" << "H2-T1" << 2 << "T-new" << false << -1 << titleAndText
            << QStringList{"", "T-new"} << 1;
        QTest::newRow("event, Shift+Tab to a column out of sight")
            << "E1" << "H1" << 6 << "T-new" << true << 5
            << QStringList{"Kolumner:Where did it happen?", "Kolumner:When did it happen?"}
            << QStringList{"T-new", "D-new"} << 2;
        QTest::newRow("the added column at the end: nothing after")
            << "E1" << "H1" << 8 << "T-new" << false << -1
            << QStringList{"namn", "Kolumner:" + kTag} << QStringList{"Pump started", "T-new"} << 1;
    }

    void tabMovesAlongTheRow()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, id);
        QFETCH(int, column);
        QFETCH(QString, first);
        QFETCH(bool, back);
        QFETCH(int, nextColumn);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, saved);
        QFETCH(int, steps);

        const int statesBefore = doc().undoStateCount();
        const int row = rowOf(identifier);
        clickCell(row, 0);
        if (column >= lastVisibleColumn())
            wheelSideways(100);
        clickCell(row, column);
        QVERIFY(editing());
        if (!first.isEmpty()) {
            QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor(), first);
        }
        pressOnEditor(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);

        QCOMPARE(editedColumn(), nextColumn);
        QCOMPARE(table().selectedRow(), row);
        if (nextColumn >= 0) {
            QVERIFY(table().viewport()->rect().contains(editor()->geometry()));
            // The text typed replaces the cell's text.
            QTest::keyClicks(editor(), "D-new");
            pressOnEditor(Qt::Key_Return);
            QTRY_VERIFY(!editing());
        } else {
            QTest::keyClicks(&table(), "D-new");
        }
        QCOMPARE(table().selectedRow(), row);
        QCOMPARE(doc().undoStateCount(), statesBefore + steps);

        const auto file = saveAndReadBack();
        QVERIFY(file);
        const QUORObjekt* element = elementWithId(*file, id);
        QVERIFY(element);
        QStringList values;
        for (const QString& field : fields)
            values << savedField(*element, field);
        QCOMPARE(values, saved);
    }

    // The barrier types pop up at the Type cell, wherever the pointer is.
    void barrierTypesPopUpAtTheTypeCell_data()
    {
        QTest::addColumn<bool>("tab"); // Tab from the description, else a click
        QTest::newRow("Tab, the pointer over another row") << true;
        QTest::newRow("click") << false;
    }

    void barrierTypesPopUpAtTheTypeCell()
    {
        QFETCH(bool, tab);
        const int row = rowOf("   E2-B");
        const auto pointAt = [this](int atRow, int column) {
            return table().viewport()->mapToGlobal(
                table().visualRect(table().model()->index(atRow, column)).center());
        };
        if (tab) {
            clickCell(row, 2);
            QCursor::setPos(pointAt(rowOf("E1"), 1));
            pressOnEditor(Qt::Key_Tab);
        } else {
            QCursor::setPos(pointAt(row, 3));
            clickCell(row, 3);
        }
        QCOMPARE(editedColumn(), 3);
        const QRect typeCell = table().visualRect(table().model()->index(row, 3));
        const QRect cell(table().viewport()->mapToGlobal(typeCell.topLeft()), typeCell.size());
        QCOMPARE(cell.contains(QCursor::pos()), !tab);
        QCOMPARE(platform->popupPositions.size(), 1);
        QVERIFY2(cell.contains(platform->popupPositions.first()),
                 qPrintable(QStringLiteral("(%1, %2) outside the cell")
                                .arg(platform->popupPositions.first().x())
                                .arg(platform->popupPositions.first().y())));
    }

    // ---- Keys that leave a cell editor ---------------------------------------

    // A key that moves the cursor while a cell is being edited commits what
    // was typed into the element of the edited row, then moves: the saved
    // file holds the text in the edited field and nothing else changed.
    void movingKeyCommitsIntoTheEditedRow_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("field"); // "<stored identifier> <field>", as everyText names it
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("move");

        struct Edited {
            const char* name;
            const char* identifier;
            int column;
            const char* field;
        };
        // The deviation's third column is its expected outcome; the row below
        // is the barrier's, whose third column is its type.
        const Edited edits[] = {{"event title", "E2", 1, "H2 namn"},
                                {"deviation column 3", "   E2-D", 3, "H2-A forvantatUtfall"},
                                {"barrier title", "   E2-B", 1, "H2-B namn"},
                                {"cause title", "   E2-C1.1", 1, "H2-O1.1 namn"}};
        struct Key {
            const char* name;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            CursorMove move;
        };
        // Every row is in sight: a page key goes to the first or last row.
        const Key keys[] = {{"Up", Qt::Key_Up, Qt::NoModifier, Previous},
                            {"Down", Qt::Key_Down, Qt::NoModifier, Next},
                            {"Page Up", Qt::Key_PageUp, Qt::NoModifier, First},
                            {"Page Down", Qt::Key_PageDown, Qt::NoModifier, Last},
                            {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, First},
                            {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, Last}};
        for (const Edited& edit : edits)
            for (const Key& key : keys)
                QTest::addRow("%s, %s", edit.name, key.name)
                    << QString(edit.identifier) << edit.column << QString(edit.field) << int(key.key)
                    << int(key.modifiers) << int(key.move);
    }

    void movingKeyCommitsIntoTheEditedRow()
    {
        QFETCH(QString, identifier);
        QFETCH(int, column);
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, move);
        const QString text = QStringLiteral("ARROWTEXT");
        QStringList expected = everyText(doc());
        const auto edited = std::find_if(expected.begin(), expected.end(),
                                         [&](const QString& entry) { return entry.startsWith(field + ": "); });
        QVERIFY(edited != expected.end());
        *edited = field + ": " + text;
        const int statesBefore = doc().undoStateCount();
        const int row = rowOf(identifier);

        typeIntoCell(identifier, column, text);
        pressOnEditor(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        if (editing())
            pressOnEditor(Qt::Key_Return);
        platform->queueSaveFile(savedPath());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);

        const auto saved = readBack(savedPath());
        QVERIFY(saved);
        QCOMPARE(everyText(*saved), expected);
        QCOMPARE(doc().undoStateCount(), statesBefore + 1);
        // Then the key moved the selection from the edited row.
        const int last = table().rowCount() - 1;
        const int movedTo = move == Previous ? row - 1 : move == Next ? row + 1 : move == First ? 0 : last;
        QCOMPARE(table().selectedRow(), movedTo);
        QCOMPARE(doc().valtElement(), window->eventTable().GetDetta(movedTo));
    }

    // A window command's key pressed in an open cell commits what was typed
    // into the element of the edited row, then runs, as its menu item does:
    // Ctrl+E opens that element's editor, showing the typed text, also where
    // the line editor's key scheme takes Ctrl+E to the end of the line;
    // Ctrl+S and Ctrl+Shift+S save the document with the typed text under the
    // name chosen.
    void commandKeyCommitsIntoTheEditedRowThenRuns_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("field"); // "<stored identifier> <field>", as everyText names it
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("editorClass"); // empty: the key saves instead
        QTest::addColumn<bool>("x11Scheme");

        struct Edited {
            const char* name;
            const char* identifier;
            int column;
            const char* field;
            const char* editorClass;
        };
        const Edited edits[] = {
            {"event title", "E2", 1, "H2 namn", "orlev::EditHandelseFonster"},
            {"deviation column 3", "   E2-D", 3, "H2-A forvantatUtfall", "orlev::EditAvvikelseFonster"},
            {"barrier title", "   E2-B", 1, "H2-B namn", "orlev::EditBarriarFonster"},
            {"cause title", "   E2-C1.1", 1, "H2-O1.1 namn", "orlev::EditOrsakFonster"},
            {"text box", "   E2-T1", 1, "H2-T1 namn", "orlev::EditTextFonster"}};
        struct Command {
            const char* name;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            bool editsElement; // else it saves
        };
        const Command commands[] = {
            {"Ctrl+E", Qt::Key_E, Qt::ControlModifier, true},
            {"Ctrl+S", Qt::Key_S, Qt::ControlModifier, false},
            {"Ctrl+Shift+S", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, false}};
        for (const Command& command : commands) {
            for (const Edited& edit : edits) {
                for (const bool x11 : {true, false})
                    QTest::addRow("%s, %s, %s", command.name, edit.name, x11 ? "X11 keys" : "plain keys")
                        << QString(edit.identifier) << edit.column << QString(edit.field) << int(command.key)
                        << int(command.modifiers)
                        << (command.editsElement ? QString(edit.editorClass) : QString()) << x11;
            }
        }
    }

    void commandKeyCommitsIntoTheEditedRowThenRuns()
    {
        QFETCH(QString, identifier);
        QFETCH(int, column);
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, editorClass);
        QFETCH(bool, x11Scheme);
        std::unique_ptr<X11EndOfLineKey> scheme;
        if (x11Scheme)
            scheme = std::make_unique<X11EndOfLineKey>();
        const QString text = QStringLiteral("Typed before the key");
        QStringList expected = everyText(doc());
        const auto edited = std::find_if(expected.begin(), expected.end(),
                                         [&](const QString& entry) { return entry.startsWith(field + ": "); });
        QVERIFY(edited != expected.end());
        *edited = field + ": " + text;
        const int statesBefore = doc().undoStateCount();
        const int row = rowOf(identifier);
        QStringList shown;
        const bool editsElement = !editorClass.isEmpty();
        const QString keySaved = folder.filePath(QStringLiteral("saved by the key.quoh"));
        if (editsElement) {
            platform->queueDialog([&shown](QDialog& dialog) {
                shown = fieldTexts(dialog);
                return int(QDialog::Rejected);
            });
        } else {
            platform->queueSaveFile(keySaved);
        }

        typeIntoCell(identifier, column, text);
        pressOnEditor(Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        if (editsElement) {
            QCOMPARE(platform->dialogsRun, QStringList{editorClass});
            QVERIFY2(shown.contains(text), qPrintable(shown.join(" | ")));
        } else {
            QCOMPARE(platform->dialogsRun, QStringList());
            QCOMPARE(platform->saveFileCaptions.size(), 1);
            QVERIFY(!doc().isChanged());
            const auto keptOnDisk = readBack(keySaved);
            QVERIFY(keptOnDisk);
            QCOMPARE(everyText(*keptOnDisk), expected);
        }
        QVERIFY(!editing());
        QCOMPARE(table().selectedRow(), row);
        QCOMPARE(doc().valtElement(), window->eventTable().GetDetta(row));
        // The committed text is a step of its own: Cancel in the editor, or
        // the save, adds none.
        QCOMPARE(doc().undoStateCount(), statesBefore + 1);
        const auto saved = saveAndReadBack();
        QVERIFY(saved);
        QCOMPARE(everyText(*saved), expected);
        QCOMPARE(platform->messages, QStringList());
    }

    // The keys of editing text keep their meaning in an open cell, though
    // the window's Edit commands have them too: they act on the cell's text,
    // and the document is as it was.
    void textEditingKeysStayWithTheCell_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("textAfter");
        QTest::addColumn<QString>("selectedAfter");
        QTest::newRow("Ctrl+Z undoes the typing") << int(Qt::Key_Z) << int(Qt::ControlModifier)
                                                  << "Pump started" << "Pump started";
        QTest::newRow("Ctrl+X cuts the text") << int(Qt::Key_X) << int(Qt::ControlModifier) << "" << "";
        QTest::newRow("Ctrl+A selects the text") << int(Qt::Key_A) << int(Qt::ControlModifier)
                                                 << "Pump halted" << "Pump halted";
    }

    void textEditingKeysStayWithTheCell()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, textAfter);
        QFETCH(QString, selectedAfter);
        const X11EndOfLineKey scheme;
        const QString documentBefore = test::documentText(*window);
        const int statesBefore = doc().undoStateCount();

        typeIntoCell("E1", 1, "Pump halted");
        editor()->selectAll();
        pressOnEditor(Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        QVERIFY(editing());
        QCOMPARE(editor()->text(), textAfter);
        QCOMPARE(editor()->selectedText(), selectedAfter);
        QCOMPARE(test::documentText(*window), documentBefore);
        QCOMPARE(doc().undoStateCount(), statesBefore);
        QCOMPARE(platform->dialogsRun, QStringList());
        // Ctrl+E still opens the element's editor from the cell.
        pressOnEditor(Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(platform->dialogsRun, QStringList{"orlev::EditHandelseFonster"});
        QVERIFY(!editing());
    }

    // ---- Keys typed with no cell editor open --------------------------------

    // Letters and blanks typed into the table with no editor open move no
    // selection and change no element; Return then edits the element that
    // was selected before.
    void typingWithNoEditorChangesNothing_data()
    {
        QTest::addColumn<Gesture>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("selected"); // empty: no row
        QTest::addColumn<QString>("editorOnReturn"); // empty: none

        const auto committed = Gesture([](TableInputTest& t) {
            t.typeIntoCell("E1", 1, "Pump halted");
            t.pressOnEditor(Qt::Key_Return);
            QTRY_VERIFY(!t.editing());
        });
        const auto rowClicked = Gesture([](TableInputTest& t) { t.clickCell(t.rowOf("E1"), 0); });
        // The row selected first, so the title cell stays the current one.
        const auto escaped = Gesture([](TableInputTest& t) {
            t.clickCell(t.rowOf("E1"), 0);
            t.typeIntoCell("E1", 1, "Pump halted");
            t.pressOnEditor(Qt::Key_Escape);
            QTRY_VERIFY(!t.editing());
        });
        const auto noRow = Gesture([](TableInputTest& t) {
            t.clickCell(t.rowOf("   E2-T2"), 0);
            t.window->session().select(nullptr);
        });
        const QString eventEditor = QStringLiteral("orlev::EditHandelseFonster");
        QTest::newRow("after a commit") << committed << "E2" << "E1" << eventEditor;
        QTest::newRow("row clicked") << rowClicked << "E2" << "E1" << eventEditor;
        QTest::newRow("after Escape, a title") << escaped << "Valve" << "E1" << eventEditor;
        QTest::newRow("no row, an identifier") << noRow << "E2" << "" << "";
        QTest::newRow("no row, a blank") << noRow << " " << "" << "";
    }

    void typingWithNoEditorChangesNothing()
    {
        QFETCH(Gesture, before);
        QFETCH(QString, typed);
        QFETCH(QString, selected);
        QFETCH(QString, editorOnReturn);

        before(*this);
        table().setFocus();
        QVERIFY(!editing());
        const QUORObjekt* selectedElement = doc().valtElement();
        const QString documentBefore = test::documentText(*window);
        const int statesBefore = doc().undoStateCount();

        QTest::keyClicks(&table(), typed);
        QCOMPARE(table().selectedRow(), selected.isEmpty() ? -1 : rowOf(selected));
        QCOMPARE(doc().valtElement(), selectedElement);
        QCOMPARE(test::documentText(*window), documentBefore);
        QCOMPARE(doc().undoStateCount(), statesBefore);
        QVERIFY(!editing());
        QCOMPARE(platform->beeps, int(typed.size()));

        // Return edits the element selected all along.
        QTest::keyClick(&table(), Qt::Key_Return);
        QCOMPARE(platform->dialogsRun, editorOnReturn.isEmpty() ? QStringList() : QStringList{editorOnReturn});
        QCOMPARE(test::documentText(*window), documentBefore);
    }

    // The table's own keys still work with no editor open: Up and Down move
    // the selection and keep the columns where they are; End, a move along
    // the row, brings its last column into sight.
    void theTablesKeysStillWork_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("selectedAfter");
        QTest::addColumn<int>("shownColumn"); // -1: the table does not move sideways
        QTest::newRow("Down") << int(Qt::Key_Down) << "   E2-T1" << -1;
        QTest::newRow("Up") << int(Qt::Key_Up) << "E1" << -1;
        QTest::newRow("End") << int(Qt::Key_End) << "E2" << 8;
    }

    void theTablesKeysStillWork()
    {
        QFETCH(int, key);
        QFETCH(QString, selectedAfter);
        QFETCH(int, shownColumn);
        clickCell(rowOf("E2"), 0);
        const int position = sideways().value();
        QTest::keyClick(&table(), Qt::Key(key));
        QCOMPARE(table().selectedRow(), rowOf(selectedAfter));
        QCOMPARE(doc().valtElement(), window->eventTable().GetDetta(rowOf(selectedAfter)));
        QCOMPARE(platform->beeps, 0);
        if (shownColumn < 0) {
            QCOMPARE(sideways().value(), position);
        } else {
            const QRect cell = table().visualRect(table().model()->index(rowOf(selectedAfter), shownColumn));
            QVERIFY(table().viewport()->rect().contains(cell));
        }
    }
};

QTEST_MAIN(TableInputTest)
#include "tst_tableinput.moc"
