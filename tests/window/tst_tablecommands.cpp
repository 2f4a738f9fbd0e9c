// The window's commands and the event table: commands given while a cell is
// being edited, and the table's own keys, driven as a user drives them (a
// click into the cell, typed keys, then a shortcut, a toolbar button, a menu
// item, a key or a double-click on the table).
#include "CommandTableTestCase.h"
#include "TableSamples.h"

#include "commands/CommandActions.h"
#include "commands/HMenuBar.h"
#include "document/AnalysisDocument.h"
#include "editing/DocumentSession.h"
#include "storage/UndoHistory.h"
#include "window/EventTableDelegate.h"
#include "window/EventTableHandlers.h"
#include "window/HandelseFonster.h"
#include "window/HandelseFonsterCommands.h"
#include "window/HandelseToolbar.h"
#include "window/chpListbox.h"

#include "CommandWindow.h"
#include "EditorScripts.h"
#include "ScriptedPlatform.h"
#include "TestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

using namespace orlev;

class TableCommandsTest;
// A way of giving a command through the window.
using Gesture = std::function<void(TableCommandsTest&)>;
Q_DECLARE_METATYPE(Gesture)

class TableCommandsTest : public test::CommandTableTestCase {
    Q_OBJECT

public:
    QString savedPath() { return folder.filePath(QStringLiteral("plan.quoh")); }

    QStringList eventTitles()
    {
        QStringList titles;
        for (const auto& event : doc().Handelserna)
            titles << event->namn;
        return titles;
    }

    // Clicks the row's identifier, then the cell, and types into the editor
    // that opens over the cell's text.
    void typeIntoCell(const QString& identifier, int column, const QString& text)
    {
        const int row = test::identifierRow(table(), identifier);
        QVERIFY(row >= 0);
        clickCell(row, 0);
        clickCell(row, column);
        QVERIFY(editing());
        editor()->selectAll();
        QTest::keyClicks(editor(), text);
        QCOMPARE(editor()->text(), text);
    }

    void clickToolbarButton(const char* item)
    {
        auto* toolbar = window->findChild<HandelseToolbar*>();
        QVERIFY(toolbar);
        QAction* action = toolbar->item(QString::fromLatin1(item));
        QVERIFY(action && action->isEnabled());
        QTest::mouseClick(toolbar->widgetForAction(action), Qt::LeftButton);
    }

    void chooseMenuItem(const char* name)
    {
        QAction* item = windowMenus(*window)->item(QString::fromLatin1(name));
        QVERIFY(item && item->isEnabled());
        item->trigger();
    }

private slots:
    void init()
    {
        test::openCommandWindow(platform, window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->ViewHelSkarm_Action(); // the table alone
        test::showAnalysis(*window, [](AnalysisDocument& d) { test::fillSampleAnalysis(d); });
        QVERIFY(window->WriteToFile(savedPath()));
        doc().dokumentfil = savedPath();
        doc().setChanged(false);
    }

    void cleanup() { test::closeCommandWindow(platform, window); }

    // Whichever way a command is given, an open cell edit is committed first
    // as a step of its own, into the element whose row was being edited, and
    // then the command runs.
    void commandsCommitTheOpenCellEditFirst_data()
    {
        QTest::addColumn<Gesture>("command");
        QTest::addColumn<QStringList>("titlesAfter");
        QTest::addColumn<bool>("savedTyped");      // the file on disk holds the typed title
        QTest::addColumn<QString>("followUp");     // a command given afterwards
        QTest::addColumn<QStringList>("titlesAtEnd");

        const QStringList typed{"Pump halted", "Valve stuck"};
        const QStringList original{"Pump started", "Valve stuck"};
        QTest::newRow("Ctrl+S, then Undo")
            << Gesture([](TableCommandsTest& t) { t.pressOnEditor(Qt::Key_S, Qt::ControlModifier); })
            << typed << true << "EditUndo" << original;
        QTest::newRow("toolbar Save, then Undo")
            << Gesture([](TableCommandsTest& t) { t.clickToolbarButton("SaveItem"); })
            << typed << true << "EditUndo" << original;
        QTest::newRow("toolbar Undo, then Redo")
            << Gesture([](TableCommandsTest& t) { t.clickToolbarButton("UndoItem"); })
            << original << false << "EditRedo" << typed;
        QTest::newRow("menu Undo, then Redo")
            << Gesture([](TableCommandsTest& t) { t.chooseMenuItem("EditUndo"); })
            << original << false << "EditRedo" << typed;
        QTest::newRow("toolbar Cut, then Paste")
            << Gesture([](TableCommandsTest& t) { t.clickToolbarButton("CutItem"); })
            << QStringList{"Valve stuck"} << false << "EditPaste"
            << QStringList{"Valve stuck", "Pump halted"};
        QTest::newRow("menu Copy, then Paste")
            << Gesture([](TableCommandsTest& t) { t.chooseMenuItem("EditCopy"); })
            << typed << false << "EditPaste" << QStringList{"Pump halted", "Pump halted", "Valve stuck"};
        // The new event is selected; the typed title stays with the row edited.
        QTest::newRow("menu New Event")
            << Gesture([](TableCommandsTest& t) {
                   test::queueEventEditor(*t.platform, {});
                   test::queuePlacement(*t.platform, QStringLiteral("Last"));
                   t.chooseMenuItem("ElementNyHandelse");
               })
            << QStringList{"Pump halted", "Valve stuck", "New Event"} << false << ""
            << QStringList{"Pump halted", "Valve stuck", "New Event"};
        // The element's editor opens on the typed title, and what is typed
        // there builds on it: nothing commits the cell's text over it later.
        const QStringList editedFurther{"Pump halted at noon", "Valve stuck"};
        QTest::newRow("menu Edit Part")
            << Gesture([](TableCommandsTest& t) {
                   test::queueEventEditor(*t.platform, [](EditHandelseFonster& editor) {
                       editor.namnField->setText(editor.namnField->text() + " at noon");
                   });
                   t.chooseMenuItem("ElementRedigeraElement");
               })
            << editedFurther << false << "" << editedFurther;
    }

    void commandsCommitTheOpenCellEditFirst()
    {
        QFETCH(Gesture, command);
        QFETCH(QStringList, titlesAfter);
        QFETCH(bool, savedTyped);
        QFETCH(QString, followUp);
        QFETCH(QStringList, titlesAtEnd);

        const QByteArray savedBefore = test::fileBytes(savedPath());
        typeIntoCell("E1", 1, "Pump halted");
        command(*this);

        QTRY_VERIFY(!editing());
        QVERIFY(!table().isEditingCell());
        QCOMPARE(eventTitles(), titlesAfter);
        QCOMPARE(platform->messages, QStringList());
        const QByteArray saved = test::fileBytes(savedPath());
        QCOMPARE(saved.contains("Pump halted"), savedTyped);
        if (savedTyped)
            QVERIFY(!doc().isChanged());
        else
            QCOMPARE(saved, savedBefore);
        // The row shows what the document holds; a later Return writes nothing.
        if (!followUp.isEmpty())
            QVERIFY(test::triggerCommand(*window, followUp.toLatin1().constData()));
        QCOMPARE(eventTitles(), titlesAtEnd);
        QCOMPARE(table().cellText(test::identifierRow(table(), "E1"), 1), titlesAtEnd.first());
        QCOMPARE(test::fileBytes(savedPath()), saved);
    }

    // The typed text is its own undo step: the command's step comes after it.
    void theCommittedEditIsAStepOfItsOwn()
    {
        const int statesBefore = doc().undoStateCount();
        const QString titleBefore = doc().Handelserna.at(1)->Fritexter.at(0)->namn;
        typeIntoCell("   E2-T1", 1, "Heading");
        clickToolbarButton("CutItem");
        QTRY_VERIFY(!editing());
        QCOMPARE(doc().undoStateCount(), statesBefore + 2);
        QVERIFY(test::triggerCommand(*window, "EditUndo")); // the cut
        QCOMPARE(doc().Handelserna.at(1)->Fritexter.at(0)->namn, QString("Heading"));
        QVERIFY(test::triggerCommand(*window, "EditUndo")); // the typing
        QCOMPARE(doc().Handelserna.at(1)->Fritexter.at(0)->namn, titleBefore);
    }

    // Undo becomes available as soon as the edit is committed, so its
    // shortcut and button work on the step just made.
    void undoIsAvailableAfterACommandCommittedTheEdit()
    {
        RestartUndoHistory(doc());
        window->commands().refresh();
        QVERIFY(!window->commands().action("EditUndo")->isEnabled());
        typeIntoCell("E1", 1, "Pump halted");
        pressOnEditor(Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!editing());
        QVERIFY(window->commands().action("EditUndo")->isEnabled());
        clickToolbarButton("UndoItem");
        QCOMPARE(eventTitles(), (QStringList{"Pump started", "Valve stuck"}));
    }

    // A commit that fails is told, and the command does not run on the
    // document put back after it.
    void aFailedCommitStopsTheCommand()
    {
        typeIntoCell("E1", 1, "Pump halted");
        const std::function<void()> tell = doc().hooks.stateChanged;
        bool failNext = true;
        doc().hooks.stateChanged = [&failNext, tell] {
            if (std::exchange(failNext, false))
                throw std::runtime_error("The disk is on fire.");
            tell();
        };
        clickToolbarButton("CutItem");
        QTRY_VERIFY(!editing());
        QVERIFY(!failNext);
        QCOMPARE(platform->messages, QStringList{"The disk is on fire."});
        QCOMPARE(doc().Handelserna.size(), size_t(2));
    }

    // Escape still throws the typed text away; a command afterwards commits nothing.
    void escapeStillCancelsTheEdit()
    {
        const int statesBefore = doc().undoStateCount();
        typeIntoCell("E1", 1, "Pump halted");
        pressOnEditor(Qt::Key_Escape);
        QTRY_VERIFY(!editing());
        QTest::keyClick(&table(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(eventTitles(), (QStringList{"Pump started", "Valve stuck"}));
        QCOMPARE(doc().undoStateCount(), statesBefore);
        QVERIFY(!test::fileBytes(savedPath()).contains("Pump halted"));
    }

    // The table's keys and its double-click run the window's shared actions,
    // as the menus do: while an action is disabled its key does nothing.
    void tableGesturesRunTheSharedActions_data()
    {
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<QString>("command");
        const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            return Gesture([key, modifiers](TableCommandsTest& t) {
                QTest::keyClick(&t.table(), key, modifiers);
            });
        };
        QTest::newRow("backspace") << press(Qt::Key_Backspace) << "EditClear";
        QTest::newRow("delete") << press(Qt::Key_Delete) << "EditClear";
        QTest::newRow("return") << press(Qt::Key_Return) << "ElementRedigeraElement";
        QTest::newRow("keypad enter") << press(Qt::Key_Enter, Qt::KeypadModifier)
                                      << "ElementRedigeraElement";
        QTest::newRow("copy") << press(Qt::Key_C, Qt::ControlModifier) << "EditCopy";
        QTest::newRow("paste") << press(Qt::Key_V, Qt::ControlModifier) << "EditPaste";
        QTest::newRow("double-click") << Gesture([](TableCommandsTest& t) {
            const int row = test::identifierRow(t.table(), "E1");
            const QRect cell = t.table().visualRect(t.table().model()->index(row, 0));
            QTest::mouseDClick(t.table().viewport(), Qt::LeftButton, {}, cell.center());
        }) << "ElementRedigeraElement";
    }

    void tableGesturesRunTheSharedActions()
    {
        QFETCH(Gesture, gesture);
        QFETCH(QString, command);
        clickCell(test::identifierRow(table(), "E1"), 0);
        QCOMPARE(QApplication::focusWidget(), &table());
        QAction* action = window->commands().action(command);
        QVERIFY(action && action->isEnabled());
        QSignalSpy triggered(action, &QAction::triggered);
        const QString documentBefore = test::documentText(*window);

        action->setEnabled(false);
        gesture(*this);
        QCOMPARE(triggered.count(), 0);
        QCOMPARE(platform->dialogsRun, QStringList());
        QCOMPARE(platform->messages, QStringList());
        QCOMPARE(test::documentText(*window), documentBefore);

        window->commands().refresh();
        QVERIFY(action->isEnabled());
        gesture(*this);
        QCOMPARE(triggered.count(), 1);
    }

    // Paste with a cell open fills that cell, which stays open to be edited on.
    void pasteFillsTheOpenCell_data()
    {
        QTest::addColumn<Gesture>("paste");
        QTest::newRow("toolbar") << Gesture([](TableCommandsTest& t) { t.clickToolbarButton("PasteItem"); });
        QTest::newRow("menu") << Gesture([](TableCommandsTest& t) { t.chooseMenuItem("EditPaste"); });
    }

    void pasteFillsTheOpenCell()
    {
        QFETCH(Gesture, paste);
        const int statesBefore = doc().undoStateCount();
        platform->setClipboardText("From the clipboard");
        typeIntoCell("E1", 1, "Pump halted");
        paste(*this);
        QVERIFY(editing());
        QCOMPARE(editor()->text(), QString("From the clipboard"));
        QCOMPARE(doc().undoStateCount(), statesBefore);
        QCOMPARE(eventTitles(), (QStringList{"Pump started", "Valve stuck"}));
        pressOnEditor(Qt::Key_Return);
        QTRY_VERIFY(!editing());
        QCOMPARE(eventTitles(), (QStringList{"From the clipboard", "Valve stuck"}));
        QCOMPARE(doc().undoStateCount(), statesBefore + 1);
    }
};

QTEST_MAIN(TableCommandsTest)
#include "tst_tablecommands.moc"
