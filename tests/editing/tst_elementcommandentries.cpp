// Every entry that starts an element command is enabled and runs it: menu
// items, toolbar buttons, keys and the table's context menu.
#include "editing/ElementClipboard.h"
#include "commands/CommandActions.h"
#include "commands/HMenuBar.h"
#include "document/AnalysisDocument.h"
#include "window/HandelseFonster.h"
#include "window/HandelseFonsterCommands.h"
#include "window/HandelseToolbar.h"
#include "window/chpListbox.h"

#include "CommandWindow.h"
#include "ElementTrees.h"
#include "ModelBuilders.h"
#include "ScriptedPlatform.h"

#include <QPointer>
#include <QtTest>

using namespace orlev;

namespace {

// Fill colour of the copied text box; the Paste Appearance rows expect the selected event to take
// it.
constexpr quint32 kCopiedFill = 0x00123456;

} // namespace

class ElementCommandEntriesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedPlatform> platform;
    // QPointer becomes null if the window is destroyed, instead of dangling.
    QPointer<HandelseFonster> window;

    AnalysisDocument& doc() { return window->document(); }

    // Runs the entry; false when it is not enabled.
    bool run(const QString& entry)
    {
        // Entries have the form "how:what"; section(':', 1) keeps everything after the first
        // colon, so "table:key Ctrl+C" still yields "key Ctrl+C".
        const QString how = entry.section(':', 0, 0);
        const QString what = entry.section(':', 1);
        HMenuBar& menus = *windowMenus(*window);
        // Refreshed first, so that enabled states reflect the current selection and clipboard.
        menus.refresh();
        // A menu item that is missing or disabled counts as not enabled.
        if (how == QLatin1String("menu")) {
            QAction* item = menus.item(what);
            if (!item || !item->isEnabled())
                return false;
            item->trigger();
        } else if (how == QLatin1String("command")) {
            if (!menus.isCommandAvailable(what))
                return false;
            menus.dispatch(what);
        } else if (how == QLatin1String("toolbar")) {
            // The toolbar is assumed to exist; a missing item or a disabled one returns false.
            QAction* item = window->findChild<HandelseToolbar*>()->item(what);
            if (!item || !item->isEnabled())
                return false;
            item->trigger();
        } else if (how == QLatin1String("key")) {
            // Keys go to the picture, which must be in an active window with focus. This branch
            // always returns true and leaves the verdict to the effect checks.
            window->activateWindow();
            window->huvudbilden()->setFocus();
            QTest::keySequence(window->huvudbilden(), QKeySequence(what));
        } else if (how == QLatin1String("table")) {
            // Switches to the table view, lets the switch take effect, and refills the rows before
            // sending anything to the table.
            window->ViewHelSkarm_Action();
            QCoreApplication::processEvents();
            window->FyllTabellen();
            if (what.startsWith(QLatin1String("key "))) {
                window->huvudtabellen()->setFocus();
                QTest::keySequence(window->huvudtabellen(), QKeySequence(what.mid(4)));
            } else {
                // The menu shows the window's action of the command.
                const QString text = window->commands().action(what)->text();
                // The choice is queued by its text before the menu opens. Afterwards the last
                // popup must have offered that text, otherwise the command counts as not enabled.
                platform->queuePopupChoice(text);
                emit window->huvudtabellen()->customContextMenuRequested(QPoint(5, 5));
                if (!platform->popupMenus.last().contains(text))
                    return false;
            }
        }
        return true;
    }

private slots:

    void init()
    {
        test::openCommandWindow(platform, window);
        // Key entries need an active window, so the test waits for activation before building the
        // analysis.
        QVERIFY(QTest::qWaitForWindowActive(window));
        test::showAnalysis(*window, [](AnalysisDocument& doc) { test::addNumberedEvents(doc, 2); });
        // A text box on the element clipboard, and the second event selected.
        Fritext copied("Pasted", nullptr);
        copied.namn = "Pasted";
        copied.backColor = kCopiedFill;
        setCopiedElement(copied);
        window->session().select(doc().Handelserna[1].get());
        // Refilled after selecting, so the table starts out showing the selection.
        window->FyllTabellen();
    }

    void cleanup()
    {
        test::closeCommandWindow(platform, window);
        releaseCopiedElement();
    }

    void entries_data()
    {
        QTest::addColumn<QString>("entry");
        // asks: a confirmation dialog opens; cut: the second event is removed and copied; copied:
        // clipboard filled without an undo state; pasted: text box added; appearance: fill copied;
        // recorded: the current undo state matches the document.
        QTest::addColumn<QString>("effect");
        QTest::newRow("Edit > Clear") << "menu:EditClear" << "asks";
        QTest::newRow("Edit > Cut") << "menu:EditCut" << "cut";
        QTest::newRow("Edit > Copy") << "menu:EditCopy" << "copied";
        QTest::newRow("Edit > Paste") << "menu:EditPaste" << "pasted";
        QTest::newRow("Edit > Paste Appearance") << "menu:EditPasteUtseende" << "appearance";
        QTest::newRow("Adjust Position") << "command:ElementJusteraPositioner" << "recorded";
        QTest::newRow("Adjust Size") << "command:ElementJusteraStorlek" << "recorded";
        QTest::newRow("toolbar Cut") << "toolbar:CutItem" << "cut";
        QTest::newRow("toolbar Copy") << "toolbar:CopyItem" << "copied";
        QTest::newRow("toolbar Paste") << "toolbar:PasteItem" << "pasted";
        QTest::newRow("Ctrl+X") << "key:Ctrl+X" << "cut";
        QTest::newRow("Ctrl+C") << "key:Ctrl+C" << "copied";
        QTest::newRow("Ctrl+V") << "key:Ctrl+V" << "pasted";
        QTest::newRow("Ctrl+Shift+V") << "key:Ctrl+Shift+V" << "appearance";
        QTest::newRow("table Backspace") << "table:key Backspace" << "asks";
        QTest::newRow("table Ctrl+C") << "table:key Ctrl+C" << "copied";
        QTest::newRow("table menu Copy") << "table:EditCopy" << "copied";
        QTest::newRow("table menu Paste") << "table:EditPaste" << "pasted";
        QTest::newRow("table menu Clear") << "table:EditClear" << "asks";
    }
    void entries()
    {
        QFETCH(QString, entry);
        QFETCH(QString, effect);
        // The table offers Paste only with text on the clipboard.
        platform->clipboard = "Some text";
        // Baseline undo count taken before the entry runs.
        const int states = doc().undoStateCount();
        Handelse* selected = doc().Handelserna[1].get();
        // Queues a "no" answer before running, so the confirmation is declined and nothing is
        // removed.
        if (effect == QLatin1String("asks"))
            test::answerQuestion(*platform, false);

        QVERIFY2(run(entry), qPrintable(entry + " is not enabled"));

        if (effect == QLatin1String("asks")) {
            // Exactly one dialog runs, the confirmation.
            QCOMPARE(platform->dialogsRun, QStringList{"orlev::dialogFonster"});
        } else if (effect == QLatin1String("cut")) {
            QCOMPARE(doc().Handelserna.size(), size_t(1));
            QCOMPARE(copiedElement()->namn, QStringLiteral("Event 2"));
        } else if (effect == QLatin1String("copied")) {
            QCOMPARE(copiedElement()->namn, QStringLiteral("Event 2"));
            // The system text clipboard, seeded with "Some text" above, now holds text containing
            // the event's name.
            QVERIFY(platform->clipboard.contains("Event 2"));
            QCOMPARE(doc().undoStateCount(), states);
        } else if (effect == QLatin1String("pasted")) {
            QCOMPARE(test::elementsTitled(doc(), "Pasted").size(), 1);
            // The paste lands under the selected event as its only free text.
            QCOMPARE(selected->GetAntalFritexter(), 1);
        } else if (effect == QLatin1String("appearance")) {
            QCOMPARE(selected->backColor, kCopiedFill);
        }
        // The adjust commands only have to leave the current undo state equal to the document
        // text, whether or not they add a state.
        if (effect == QLatin1String("recorded"))
            QCOMPARE(doc().undoState(doc().undoPoint()), test::documentText(*window));
        else if (effect != QLatin1String("copied") && effect != QLatin1String("asks"))
            QCOMPARE(doc().undoStateCount(), states + 1);
        // No entry may show a message to the user.
        QVERIFY(platform->messages.isEmpty());
    }
};

QTEST_MAIN(ElementCommandEntriesTest)
#include "tst_elementcommandentries.moc"
