/*
 * Qt Test cases for HMenuBar: they check its menus and items against a fixed table of names, texts
 * and shortcuts, and they check key bindings, access keys, enabling and command dispatch. Each
 * case starts by installing platform_ as the current platform and clearing the shared
 * applicationCommands() registry, and cleanup clears that registry again, so bindings made in one
 * case do not reach the next. Cases that need a real window use RecordingWindow, which binds every
 * table entry so that running it records the entry's name. They use openMenu() to see which popup
 * menu keyboard input has opened.
 */
#include "commands/CommandRegistry.h"
#include "commands/CommandTable.h"
#include "commands/HMenuBar.h"
#include "ScriptedPlatform.h"
#include "strings/AccessKeys.h"

#include "MenuSupport.h"

#include <QAction>
#include <QHash>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QSet>
#include <QShortcut>
#include <QTest>

#include <stdexcept>

using namespace orlev;

// Each private slot is one Qt Test case; the test runner calls init before each case and cleanup
// after it.
class TestMenuBar : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void items_data();
    void items();
    void itemCounts();
    void lookupByName();
    void standardBindingsFollowTheWrittenShortcut();
    void noKeyRunsTwoCommands();
    void accessKeysReachEveryItem();
    void menuBarKeyOpensTheFirstMenu();
    void viewKeysDesktopsLeaveAlone_data();
    void viewKeysDesktopsLeaveAlone();
    void changedItemTextKeepsKeysUnique();
    void noWindowOnlyApplicationCommandsAct();
    void windowBindingsEnableTheirItems();
    void focusedControlTakesTheCommandFirst();
    void shortcutReachesItsHandler();
    void failingHandlerIsReported();

private:
    // Installed as the current platform before every case; failingHandlerIsReported reads the
    // messages it collected.
    ScriptedPlatform platform_;
};

void TestMenuBar::init()
{
    platform_.installAsCurrent();
    applicationCommands().clear();
}

void TestMenuBar::cleanup()
{
    applicationCommands().clear();
}

// Each row describes one action in a menu, and position is its index in that menu's action list,
// with separators counted.
void TestMenuBar::items_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");      // empty: separator
    QTest::addColumn<QString>("shortcut");  // Qt portable text of the first shortcut

    struct Row { const char* menu; const char* name; const char* text; const char* shortcut; };
    const Row rows[] = {
        {"FileMenu", "FileNew", "New", "Ctrl+N"},
        {"FileMenu", "FileOpen", "Open…", "Ctrl+O"},
        {"FileMenu", "FileClose", "Close", "Ctrl+W"},
        {"FileMenu", "File", "", ""},
        {"FileMenu", "FileSave", "Save", "Ctrl+S"},
        {"FileMenu", "FileSaveAs", "Save As…", "Ctrl+Shift+S"},
        {"FileMenu", "UntitledSeparator1", "", ""},
        {"FileMenu", "FileImport", "Import…", ""},
        {"FileMenu", "FileExporteraBild", "Export Picture…", ""},
        {"FileMenu", "FileExportBilddelar", "Export Picture In Parts…", ""},
        {"FileMenu", "FileExporteraTabell", "Export Table…", ""},
        {"FileMenu", "FileExporteraText", "Create Text Document", "Ctrl+T"},
        {"FileMenu", "File1", "", ""},
        {"FileMenu", "FilePageSetup", "Page Setup…", "Ctrl+Shift+P"},
        {"FileMenu", "FilePrint", "Print…", "Ctrl+P"},
        {"FileMenu", "UntitledSeparator3", "", ""},
        {"FileMenu", "FileQuit", "Quit", "Ctrl+Q"},
        {"EditMenu", "EditUndo", "Undo", "Ctrl+Z"},
        {"EditMenu", "EditRedo", "Redo", "Ctrl+Shift+Z"},
        {"EditMenu", "UntitledMenu1", "", ""},
        {"EditMenu", "EditCut", "Cut", "Ctrl+X"},
        {"EditMenu", "EditCopy", "Copy", "Ctrl+C"},
        {"EditMenu", "EditKopieraFonsterBild", "Copy Window", ""},
        {"EditMenu", "EditPaste", "Paste", "Ctrl+V"},
        {"EditMenu", "EditPasteUtseende", "Paste Appearance", "Ctrl+Shift+V"},
        {"EditMenu", "EditClear", "Clear", ""},
        {"EditMenu", "UntitledMenu0", "", ""},
        {"EditMenu", "Preferences", "Preferences…", "Ctrl+,"},
        {"ViewMenu", "ViewHelSkarm", "Show Table", "Ctrl+1"},
        {"ViewMenu", "ViewVSplit", "Side-by-side", ""},
        {"ViewMenu", "ViewHSplit", "Above-under", ""},
        {"ViewMenu", "UntitledSeparator4", "", ""},
        {"ViewMenu", "ViewVerkligStorlek", "Actual Size", "Ctrl+0"},
        {"ViewMenu", "ViewZoomain", "Zoom In", "Ctrl+."},
        {"ViewMenu", "ViewZoomut", "Zoom Out", "Ctrl+-"},
        {"ViewMenu", "UntitledSeparator", "", ""},
        {"ViewMenu", "ViewShowA", "View Deviation", "Ctrl+Alt+D"},
        {"ViewMenu", "ViewShowB", "View Barrier", "Ctrl+Alt+B"},
        {"ViewMenu", "ViewShowO", "View Cause", "Ctrl+Alt+C"},
        {"ViewMenu", "ViewShowT", "View Text Box", "Ctrl+Alt+T"},
        {"ViewMenu", "UntitledSeparator6", "", ""},
        {"ViewMenu", "ViewVisautskriftsyta", "Show Printable Area", ""},
        {"HandelseMenu", "ElementRedigeraElement", "Edit Part…", "Ctrl+E"},
        {"HandelseMenu", "UntitledSeparator0", "", ""},
        {"HandelseMenu", "ElementNyHandelse", "New Event…", "Ctrl+Shift+E"},
        {"HandelseMenu", "ElementNyAvvikelse", "New Deviation…", "Ctrl+Shift+D"},
        {"HandelseMenu", "ElementNyBarriar", "New Barrier…", "Ctrl+Shift+B"},
        {"HandelseMenu", "ElementNyOrsak", "New Cause…", "Ctrl+Shift+C"},
        {"HandelseMenu", "ElementNyText", "New Text Box…", "Ctrl+Shift+T"},
        {"HandelseMenu", "UntitledSeparator2", "", ""},
        {"HandelseMenu", "AnalysdelIhop", "Less Space Between Events", "Ctrl+Shift+F"},
        {"HandelseMenu", "AnalysdelGles", "More Space Between Events", "Ctrl+Shift+G"},
        {"HelpMenu", "AboutApp", "About ORLEV…", ""},
    };
    // A position restarts at 0 when the menu changes: the FileMenu rows take positions 0 to 16 (13
    // items and 4 separators), and EditUndo, the first EditMenu row, gets 0 again.
    QString lastMenu;
    int position = 0;
    for (const Row& row : rows) {
        const QString menu = QString::fromUtf8(row.menu);
        position = (menu == lastMenu) ? position + 1 : 0;
        lastMenu = menu;
        // The row is named after the entry, so a failure message names the item that differs.
        QTest::newRow(row.name) << menu << position << QString::fromUtf8(row.name)
                                << QString::fromUtf8(row.text) << QString::fromUtf8(row.shortcut);
    }
}

void TestMenuBar::items()
{
    QFETCH(QString, menu);
    QFETCH(int, position);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, shortcut);

    HMenuBar bar;
    QAction* title = bar.item(menu);
    QVERIFY(title);
    QVERIFY(title->menu());
    const QList<QAction*> entries = title->menu()->actions();
    // Checked before at(), so a short menu fails the comparison instead of indexing out of range.
    QVERIFY(position < entries.size());
    QAction* action = entries.at(position);
    QCOMPARE(action->objectName(), name);
    // An empty text in the table marks a separator, and every other row must be a real item.
    QCOMPARE(action->isSeparator(), text.isEmpty());
    if (!text.isEmpty())
        QCOMPARE(AccessKeys::shownText(action->text()), text);
    // An empty shortcut string gives an empty QKeySequence, so items listed without a shortcut
    // must have no primary shortcut.
    QCOMPARE(action->shortcut(), QKeySequence(shortcut, QKeySequence::PortableText));
    // Only the ViewShow items and ViewVisautskriftsyta may be checkable.
    const bool checkable = name.startsWith(QLatin1String("ViewShow"))
                           || name == QLatin1String("ViewVisautskriftsyta");
    QCOMPARE(action->isCheckable(), checkable);
}

void TestMenuBar::itemCounts()
{
    HMenuBar bar;
    QStringList titles;
    for (QAction* title : bar.actions())
        titles << title->objectName() + QLatin1Char('=') + AccessKeys::shownText(title->text());
    QCOMPARE(titles, QStringList({"FileMenu=File", "EditMenu=Edit", "ViewMenu=View",
                                  "HandelseMenu=Parts", "HelpMenu=Help"}));
    // The menu bar shows the command table exactly: every entry once, in the
    // table's order, and no name twice.
    QStringList inTable;
    // Flattens the table into each menu's name followed by its entries' names, which is the order
    // allItems() must return.
    for (const MenuDefinition& menu : menuDefinitions()) {
        inTable << menu.name;
        for (const MenuEntry& entry : menu.entries)
            inTable << entry.name;
    }
    QStringList shown;
    for (QAction* item : bar.allItems())
        shown << item->objectName();
    QCOMPARE(shown, inTable);
    // The set has as many names as the list only when no name is repeated.
    QCOMPARE(QSet<QString>(shown.begin(), shown.end()).size(), shown.size());
}

void TestMenuBar::lookupByName()
{
    HMenuBar bar;
    // "File" names a separator inside the File menu and is a different item from the title
    // "FileMenu".
    QVERIFY(bar.item(QStringLiteral("File"))->isSeparator());
    QVERIFY(bar.item(QStringLiteral("FileMenu"))->menu());
    // Names that are not in the table return a null item.
    QVERIFY(!bar.item(QStringLiteral("ElementJusteraPositioner")));
    QVERIFY(!bar.item(QStringLiteral("ElementJusteraStorlek")));
    // Qt uses these menu roles to place Quit, Preferences and About where the platform expects
    // them.
    QCOMPARE(bar.item(QStringLiteral("FileQuit"))->menuRole(), QAction::QuitRole);
    QCOMPARE(bar.item(QStringLiteral("Preferences"))->menuRole(), QAction::PreferencesRole);
    QCOMPARE(bar.item(QStringLiteral("AboutApp"))->menuRole(), QAction::AboutRole);
}

void TestMenuBar::standardBindingsFollowTheWrittenShortcut()
{
    HMenuBar bar;
    const QList<QKeySequence> undo = bar.item(QStringLiteral("EditUndo"))->shortcuts();
    QCOMPARE(undo.first(), QKeySequence(QStringLiteral("Ctrl+Z")));
    // Ctrl+Z stays first, and every platform standard Undo binding is added after it.
    for (const QKeySequence& standard : QKeySequence::keyBindings(QKeySequence::Undo))
        QVERIFY(undo.contains(standard));
    // Zoom In stays on the period key only.
    QCOMPARE(bar.item(QStringLiteral("ViewZoomain"))->shortcuts(),
             QList<QKeySequence>({QKeySequence(QStringLiteral("Ctrl+."))}));
    // A repeated modifier in written text counts once: "Cmd+Cmd+Q" gives the same sequence as
    // "Ctrl+Q".
    QCOMPARE(keySequenceFromWrittenShortcut(QStringLiteral("Cmd+Cmd+Q")),
             QKeySequence(QStringLiteral("Ctrl+Q")));
}

void TestMenuBar::noKeyRunsTwoCommands()
{
    QMainWindow window;
    auto* bar = new HMenuBar(&window);
    // Maps each key to the name of whatever claimed it first, so the second claimant of a key can
    // be reported.
    QHash<QKeySequence, QString> owners;
    // The key that opens the menus is no command's.
    for (const QShortcut* key : window.findChildren<QShortcut*>())
        owners.insert(key->key(), key->objectName());
    // The menu bar key must be the window's only QShortcut child.
    QCOMPARE(owners.keys(), QList<QKeySequence>({HMenuBar::menuBarKey()}));
    for (QAction* action : bar->allItems()) {
        for (const QKeySequence& key : action->shortcuts()) {
            // On a clash, the message shows the key, its earlier owner and the action that also
            // claims it.
            QVERIFY2(!owners.contains(key),
                     qPrintable(key.toString() + " " + owners.value(key) + " " + action->objectName()));
            owners.insert(key, action->objectName());
        }
    }
}

namespace {

// A shown window whose menu bar runs every command, recording the names.
struct RecordingWindow {
    QMainWindow window;
    // The bar is a child of the window, so the window deletes it.
    HMenuBar* bar = new HMenuBar(&window);
    QStringList ran;

    RecordingWindow()
    {
        window.setMenuBar(bar);
        window.setCentralWidget(new QWidget(&window));
        for (const MenuDefinition& menu : menuDefinitions()) {
            for (const MenuEntry& entry : menu.entries) {
                const QString name = entry.name;
                // The handler captures the name by value and appends through this, so a
                // RecordingWindow must stay alive while its window can run commands.
                bar->windowCommands().bind(name, [this, name] { ran << name; return true; });
            }
        }
        window.show();
        // The window is made active so that key clicks reach its menu bar.
        QApplication::setActiveWindow(&window);
    }
};

QMenu* openMenu()
{
    // Returns null when no popup is open or when the open popup is not a QMenu.
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

} // namespace

void TestMenuBar::accessKeysReachEveryItem()
{
    RecordingWindow recording;
    QVERIFY(QTest::qWaitForWindowActive(&recording.window));
    QSet<QChar> titleKeys;
    for (QAction* title : recording.bar->actions()) {
        const QChar titleKey = AccessKeys::keyOf(title->text());
        // Each title needs an access key that no other title uses.
        QVERIFY2(!titleKey.isNull() && !titleKeys.contains(titleKey), qPrintable(title->text()));
        titleKeys.insert(titleKey);
        for (QAction* entry : title->menu()->actions()) {
            if (entry->isSeparator())
                continue;
            const QChar key = AccessKeys::keyOf(entry->text());
            QVERIFY2(!key.isNull(), qPrintable(entry->text()));
            // Alt and the title's key open the menu; the item's key runs it.
            QTest::keyClick(&recording.window, titleKey.toLatin1(), Qt::AltModifier);
            QCOMPARE(openMenu(), title->menu());
            QTest::keyClick(openMenu(), key.toLatin1());
            // Pressing the item's key must close the menu.
            QVERIFY(!openMenu());
            QCOMPARE(recording.ran.value(recording.ran.size() - 1), entry->objectName());
        }
    }
    // Every non-separator entry ran once: 13 in File, 9 in Edit, 11 in View, 8 in HandelseMenu and
    // 1 in Help make 42.
    QCOMPARE(recording.ran.size(), 42);
}

void TestMenuBar::menuBarKeyOpensTheFirstMenu()
{
    RecordingWindow recording;
    QVERIFY(QTest::qWaitForWindowActive(&recording.window));
    // F10 goes to the central widget, so the menu bar key works without the menu bar having focus.
    QTest::keyClick(recording.window.centralWidget(), Qt::Key_F10);
    QCOMPARE(openMenu(), recording.bar->item(QStringLiteral("FileMenu"))->menu());
    // Arrows walk on to the next menu and its items; Return runs the item.
    QTest::keyClick(openMenu(), Qt::Key_Right);
    QCOMPARE(openMenu(), recording.bar->item(QStringLiteral("EditMenu"))->menu());
    QTest::keyClick(openMenu(), Qt::Key_Down);
    QTest::keyClick(openMenu(), Qt::Key_Return);
    // Expecting EditRedo means the Edit menu opened with its first entry, EditUndo, highlighted,
    // and one Down moved to the next entry.
    QCOMPARE(recording.ran, QStringList({"EditRedo"}));
}

void TestMenuBar::viewKeysDesktopsLeaveAlone_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("desktopKey"); // kept, though desktops often take it
    // The first shortcut of each of these items is a key that the desktopKeys list below names.
    QTest::newRow("deviations") << "ViewShowA" << "Ctrl+Alt+D";
    QTest::newRow("text boxes") << "ViewShowT" << "Ctrl+Alt+T";
}

void TestMenuBar::viewKeysDesktopsLeaveAlone()
{
    QFETCH(QString, name);
    QFETCH(QString, desktopKey);
    // Keys the common Linux desktops keep for themselves.
    const QList<QKeySequence> desktopKeys{
        QKeySequence("Ctrl+Alt+T"), QKeySequence("Ctrl+Alt+D"), QKeySequence("Ctrl+Alt+L"),
        QKeySequence("Ctrl+Alt+Del"), QKeySequence("Ctrl+Alt+Backspace"),
        QKeySequence("Ctrl+Alt+Left"), QKeySequence("Ctrl+Alt+Right"),
        QKeySequence("Ctrl+Alt+Up"), QKeySequence("Ctrl+Alt+Down"), QKeySequence("Ctrl+Alt+Esc")};
    RecordingWindow recording;
    QVERIFY(QTest::qWaitForWindowActive(&recording.window));
    const QList<QKeySequence> keys = recording.bar->item(name)->shortcuts();
    // The desktop key stays the item's first shortcut.
    QCOMPARE(keys.first(), QKeySequence(desktopKey));
    QList<QKeySequence> others;
    for (const QKeySequence& key : keys)
        if (!desktopKeys.contains(key))
            others << key;
    // At least one other shortcut must remain that no listed desktop takes.
    QVERIFY(!others.isEmpty());
    for (const QKeySequence& key : others) {
        recording.ran.clear();
        // Each such alternative, typed into the window, must run this command and nothing else.
        QTest::keySequence(&recording.window, key);
        QCOMPARE(recording.ran, QStringList({name}));
    }
}

void TestMenuBar::changedItemTextKeepsKeysUnique()
{
    HMenuBar bar;
    // The new text may need a different access key, and the loop below checks that none repeats
    // within the View menu.
    bar.setItemText(QStringLiteral("ViewHelSkarm"), QStringLiteral("Hide Table"));
    QCOMPARE(AccessKeys::shownText(bar.item(QStringLiteral("ViewHelSkarm"))->text()),
             QStringLiteral("Hide Table"));
    QSet<QChar> keys;
    for (QAction* entry : bar.item(QStringLiteral("ViewMenu"))->menu()->actions()) {
        if (entry->isSeparator())
            continue;
        const QChar key = AccessKeys::keyOf(entry->text());
        QVERIFY2(!keys.contains(key), qPrintable(entry->text()));
        keys.insert(key);
    }
}

void TestMenuBar::noWindowOnlyApplicationCommandsAct()
{
    int calls = 0;
    // Binds only the names in the application registry, and every handler adds to the same
    // counter.
    for (const QString& name : applicationCommandNames())
        applicationCommands().bind(name, [&calls] { ++calls; return true; });
    HMenuBar bar;
    // A bar without a window enables just the items whose application commands are bound.
    QCOMPARE(test::enabledCommands(bar),
             QStringList({"FileNew", "FileOpen", "FileImport", "FileQuit", "AboutApp"}));
    // FileSave has no application binding here, so triggering it must not run any handler.
    bar.item(QStringLiteral("FileSave"))->trigger();
    QCOMPARE(calls, 0);
    bar.item(QStringLiteral("FileNew"))->trigger();
    QCOMPARE(calls, 1);
}

void TestMenuBar::windowBindingsEnableTheirItems()
{
    QMainWindow window;
    auto* bar = new HMenuBar(&window);
    window.setMenuBar(bar);
    window.show();
    // A window command with no binding leaves its item disabled.
    QVERIFY(!bar->item(QStringLiteral("FileSave"))->isEnabled());
    int saves = 0;
    bar->windowCommands().bind(QStringLiteral("FileSave"), [&saves] { ++saves; return true; });
    bool undoAllowed = false;
    // A command that is defined with an enabled test, unlike bind, which gives only a handler.
    Command undo;
    undo.name = QStringLiteral("EditUndo");
    undo.handler = [] { return true; };
    undo.enabled = [&undoAllowed] { return undoAllowed; };
    bar->windowCommands().define(undo);
    // Refreshes after the bind and the define, before the item states are read.
    bar->refresh();
    QVERIFY(bar->item(QStringLiteral("FileSave"))->isEnabled());
    // Undo follows its enabled test, not only the binding.
    QVERIFY(!bar->item(QStringLiteral("EditUndo"))->isEnabled());
    // isCommandAvailable agrees with the item's enabled state.
    QVERIFY(!bar->isCommandAvailable(QStringLiteral("EditUndo")));
    undoAllowed = true;
    // Flipping the flag is seen only through a new refresh before the check.
    bar->refresh();
    QVERIFY(bar->item(QStringLiteral("EditUndo"))->isEnabled());
    bar->item(QStringLiteral("FileSave"))->trigger();
    QCOMPARE(saves, 1);
    // Names no item carries can still be dispatched.
    bool splitRan = false;
    bar->windowCommands().bind(QStringLiteral("ElementJusteraStorlek"),
                               [&splitRan] { splitRan = true; return true; });
    // dispatch returns true here, once the bound handler has run and returned true.
    QVERIFY(bar->dispatch(QStringLiteral("ElementJusteraStorlek")));
    QVERIFY(splitRan);
}

void TestMenuBar::focusedControlTakesTheCommandFirst()
{
    QMainWindow window;
    auto* bar = new HMenuBar(&window);
    window.setMenuBar(bar);
    auto* box = new QWidget(&window);
    auto* field = new QLineEdit(box);
    auto* other = new QLineEdit(box);
    other->move(0, 40);
    window.setCentralWidget(box);
    QStringList calls;
    bar->windowCommands().bind(QStringLiteral("EditCopy"), [&calls] { calls << "window"; return true; });
    // A binding tied to one control, registered in addition to the window-wide binding for the
    // same name.
    bar->bindForControl(field, QStringLiteral("EditCopy"), [&calls] { calls << "control"; return true; });
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    // Focus changes pass through the event loop, so the check retries until focus arrives.
    QTRY_COMPARE(QApplication::focusWidget(), field);
    bar->dispatch(QStringLiteral("EditCopy"));
    other->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), other);
    bar->dispatch(QStringLiteral("EditCopy"));
    // The control's handler ran while field had focus, and the window's handler ran once focus was
    // elsewhere.
    QCOMPARE(calls, QStringList({"control", "window"}));
}

void TestMenuBar::shortcutReachesItsHandler()
{
    QMainWindow window;
    auto* bar = new HMenuBar(&window);
    window.setMenuBar(bar);
    window.setCentralWidget(new QWidget(&window));
    int zooms = 0;
    bar->windowCommands().bind(QStringLiteral("ViewZoomain"), [&zooms] { ++zooms; return true; });
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Ctrl with the period key is ViewZoomain's only shortcut and must call its handler once.
    QTest::keyClick(&window, Qt::Key_Period, Qt::ControlModifier);
    QCOMPARE(zooms, 1);
    // Unbound: the item is disabled and the key does nothing.
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!bar->item(QStringLiteral("FileSave"))->isEnabled());
}

void TestMenuBar::failingHandlerIsReported()
{
    QMainWindow window;
    auto* bar = new HMenuBar(&window);
    // The handler throws instead of returning, to test how dispatch handles an exception.
    bar->windowCommands().bind(QStringLiteral("FileSave"), []() -> bool {
        throw std::runtime_error("disk full");
    });
    // dispatch returns false instead of letting the exception escape the call.
    QVERIFY(!bar->dispatch(QStringLiteral("FileSave")));
    // The exception's text reaches the platform as a message.
    QCOMPARE(platform_.messages, QStringList({"disk full"}));
}

QTEST_MAIN(TestMenuBar)
#include "tst_menubar.moc"
