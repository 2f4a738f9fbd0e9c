/*
 * Tests check that the toolbar built over a CommandActions set holds sixteen actions in a fixed
 * order, with the right dividers, captions, icons and commands. They also check that the Add
 * drop-down offers five command actions and becomes enabled once one of them is bound, that
 * presses run only bound handlers, that buttons show no tooltip, and that each icon file has a
 * drawn fallback. Each test builds its own CommandActions and toolbar. Handler bindings live in
 * the shared applicationCommands() registry and are cleared after every test.
 */
#include "commands/CommandActions.h"
#include "resources/ToolbarIcons.h"
#include "window/HandelseToolbar.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QHelpEvent>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

using namespace orlev;

class TestToolbar : public QObject {
    Q_OBJECT
private slots:
    // Clearing after each test keeps a handler bound in one test, such as FileNew in items, from
    // enabling buttons in the next test.
    void cleanup() { applicationCommands().clear(); }
    void items_data();
    void items();
    void addMenuHasTheFiveNewCommands();
    void pressesRunTheirCommands();
    void itemsCarryNoHelpTag();
    void everyIconHasADrawnFallback();
};

void TestToolbar::items_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption"); // empty: divider
    QTest::addColumn<QString>("command"); // empty: no command of its own
    struct Row { const char* name; const char* caption; const char* command; };
    // Rows are listed in toolbar order, so a row's position is its index in toolbar.actions(). An
    // empty caption marks a divider. AddItem has a caption but no command, because it opens the
    // Add menu.
    const Row rows[] = {
        {"NewItem", "New", "FileNew"},
        {"OpenItem", "Open…", "FileOpen"},
        {"SaveItem", "Save", "FileSave"},
        {"PrintItem", "Print…", "FilePrint"},
        {"ToolItem1", "", ""},
        {"AddItem", "Add…", ""},
        {"ToolItem4", "", ""},
        {"CutItem", "Cut", "EditCut"},
        {"CopyItem", "Copy", "EditCopy"},
        {"PasteItem", "Paste", "EditPaste"},
        {"ToolItem10", "", ""},
        {"UndoItem", "Undo", "EditUndo"},
        {"RedoItem", "Redo", "EditRedo"},
        {"ToolItem5", "", ""},
        {"ZInItem", "Zoom In", "ViewZoomain"},
        {"ZOutItem", "Zoom Out", "ViewZoomut"},
    };
    int index = 0;
    for (const Row& row : rows) {
        // The item name also serves as the data tag, and index runs from 0 to 15.
        QTest::newRow(row.name) << index++ << QString::fromUtf8(row.name)
                                << QString::fromUtf8(row.caption) << QString::fromUtf8(row.command);
    }
}

void TestToolbar::items()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, command);
    // Only New has a handler: the buttons follow their commands' state.
    applicationCommands().bind(QStringLiteral("FileNew"), [] { return true; });
    // FileNew is bound before CommandActions is built, so its action is already enabled without
    // calling refresh().
    CommandActions commands(nullptr);
    HandelseToolbar toolbar(commands);
    const QList<QAction*> actions = toolbar.actions();
    QCOMPARE(actions.size(), 16);
    QAction* action = actions.at(index);
    QCOMPARE(toolbar.item(name), action);
    QCOMPARE(HandelseToolbar::commandOf(name), command);
    // A divider has no button widget, so only its objectName is checked before returning.
    QCOMPARE(action->isSeparator(), caption.isEmpty());
    if (caption.isEmpty()) {
        QCOMPARE(action->objectName(), name);
        return;
    }
    // The button widget carries the item name as well as the action.
    QCOMPARE(toolbar.widgetForAction(action)->objectName(), name);
    QCOMPARE(action->text(), caption);
    QVERIFY(!action->icon().isNull());
    // A button shows its command's one action, never a copy of it.
    if (command.isEmpty()) {
        QCOMPARE(action->objectName(), name);
        QVERIFY(!action->isEnabled()); // none of the New… commands can run
        return;
    }
    QCOMPARE(action, commands.action(command));
    // Only FileNew has a handler, so CutItem (EditCut), for example, must be disabled while
    // NewItem is enabled. The button's widget must agree with its action.
    QCOMPARE(action->isEnabled(), command == QLatin1String("FileNew"));
    QCOMPARE(toolbar.widgetForAction(action)->isEnabled(), action->isEnabled());
}

void TestToolbar::addMenuHasTheFiveNewCommands()
{
    CommandActions commands(nullptr);
    HandelseToolbar toolbar(commands);
    QVERIFY(toolbar.addMenu());
    // AddItem's action owns the same menu object that addMenu() returns.
    QCOMPARE(toolbar.AddItem->menu(), toolbar.addMenu());
    QCOMPARE(toolbar.addMenu()->title(), QStringLiteral("Add…"));
    QStringList texts;
    for (QAction* entry : toolbar.addMenu()->actions())
        texts << entry->text();
    QCOMPARE(texts, QStringList({"New Event…", "New Deviation…", "New Barrier…", "New Cause…",
                                 "New Text Box…"}));
    // Each entry's objectName is its command name, and the entry must be the shared action stored
    // under that name.
    for (QAction* entry : toolbar.addMenu()->actions())
        QCOMPARE(entry, commands.action(entry->objectName()));
    // The drop-down opens once any of its commands can run.
    QVERIFY(!toolbar.AddItem->isEnabled());
    applicationCommands().bind(QStringLiteral("ElementNyOrsak"), [] { return true; });
    // The binding happens after construction, so refresh() is what moves the new state onto the
    // actions and onto AddItem.
    commands.refresh();
    QVERIFY(toolbar.AddItem->isEnabled());
    auto* button = qobject_cast<QToolButton*>(toolbar.widgetForAction(toolbar.AddItem));
    QVERIFY(button);
    // InstantPopup makes a click open the menu at once instead of triggering AddItem itself.
    QCOMPARE(button->popupMode(), QToolButton::InstantPopup);
}

void TestToolbar::pressesRunTheirCommands()
{
    QStringList ran;
    // Each handler appends its command name to ran, so the list records both which commands ran
    // and in what order.
    for (const char* name : {"ViewZoomain", "FileSave", "ElementNyBarriar"}) {
        applicationCommands().bind(QString::fromLatin1(name), [&ran, name] {
            ran << QString::fromLatin1(name);
            return true;
        });
    }
    CommandActions commands(nullptr);
    HandelseToolbar toolbar(commands);
    toolbar.show();
    QTest::mouseClick(toolbar.widgetForAction(toolbar.ZInItem), Qt::LeftButton);
    toolbar.SaveItem->trigger();
    // Entry 2 is the third menu entry, New Barrier…, and it must run ElementNyBarriar.
    toolbar.addMenu()->actions().at(2)->trigger();
    // A disabled button runs nothing.
    QTest::mouseClick(toolbar.widgetForAction(toolbar.PrintItem), Qt::LeftButton);
    // FilePrint has no handler, so clicking PrintItem adds nothing to the list.
    QCOMPARE(ran, QStringList({"ViewZoomain", "FileSave", "ElementNyBarriar"}));
}

void TestToolbar::itemsCarryNoHelpTag()
{
    CommandActions commands(nullptr);
    HandelseToolbar toolbar(commands);
    toolbar.show();
    // The test waits for the toolbar to be exposed so that mapToGlobal and the tooltip requests
    // act on a visible window.
    QVERIFY(QTest::qWaitForWindowExposed(&toolbar));
    for (QAction* action : toolbar.actions()) {
        QWidget* button = toolbar.widgetForAction(action);
        if (action->isSeparator() || !button)
            continue;
        // Hiding any earlier tooltip first ensures a non-empty text can only come from this
        // button.
        QToolTip::hideText();
        // The help event is built the way hovering produces one: the local point (4,4) plus the
        // same point in screen coordinates.
        QHelpEvent request(QEvent::ToolTip, QPoint(4, 4), button->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(button, &request);
        QVERIFY2(QToolTip::text().isEmpty(), qPrintable(action->objectName()));
    }
}

void TestToolbar::everyIconHasADrawnFallback()
{
    // These are the twelve icon names tested, matching the twelve captioned items.
    const QStringList files{"page_white_add.png", "folder.png", "diskette.png", "printer.png",
                            "add.png", "cut.png", "page_white_copy.png", "page_white_paste.png",
                            "arrow_undo.png", "arrow_redo.png", "magnifier_zoom_in.png",
                            "magnifier_zoom_out.png"};
    for (const QString& file : files) {
        const QIcon drawn = drawnToolbarIcon(file);
        QVERIFY2(!drawn.isNull(), qPrintable(file));
        // A 24×24 pixmap has 576 pixels, and more than 40 of them must have non-zero alpha, so a
        // blank or near-blank drawing fails.
        const QImage picture = drawn.pixmap(24, 24).toImage();
        int painted = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                painted += qAlpha(picture.pixel(x, y)) > 0;
        QVERIFY2(painted > 40, qPrintable(file));
        QVERIFY(!toolbarThemeName(file).isEmpty());
        // The same icon object is shared by every toolbar.
        QCOMPARE(toolbarIcon(file).cacheKey(), toolbarIcon(file).cacheKey());
    }
    // An unknown name yields a null icon rather than any fallback.
    QVERIFY(toolbarIcon(QStringLiteral("unknown.png")).isNull());
}

QTEST_MAIN(TestToolbar)
#include "tst_toolbar.moc"
