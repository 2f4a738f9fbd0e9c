// Every command has one action per window: the menu bar, the toolbar and the
// event table's context menu show that same action, so their entries can
// never disagree about what can run or what is checked.
#include "app/App.h"
#include "CommandWindow.h"
#include "editing/DocumentSession.h"
#include "commands/CommandActions.h"
#include "commands/CommandTable.h"
#include "commands/HMenuBar.h"
#include "document/AnalysisDocument.h"
#include "editing/ElementClipboard.h"
#include "ScriptedPlatform.h"
#include "window/HandelseFonster.h"
#include "window/HandelseFonsterCommands.h"
#include "window/HandelseToolbar.h"
#include "window/chpListbox.h"
#include "SampleAnalysis.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace orlev;

namespace {

// Keeps the actions of every pop-up menu shown, and dismisses it.
class MenuKeepingPlatform : public ScriptedPlatform {
public:
    // The menu's own items (separators) go with it: kept as guarded pointers.
    QList<QList<QPointer<QAction>>> shownMenus;
protected:
    QAction* popUpMenu(QMenu& menu, const QPoint& globalPos) override
    {
        QList<QPointer<QAction>> items;
        for (QAction* action : menu.actions())
            items << action;
        shownMenus.append(items);
        return ScriptedPlatform::popUpMenu(menu, globalPos);
    }
};

// Every entry of `name` in the window: menu bar, toolbar (buttons and the
// Add… drop-down) and the table's context menu (shown with text on the
// clipboard, so it holds all its entries).
QList<QAction*> entriesOf(HandelseFonster& window, MenuKeepingPlatform& platform,
                          const QString& name)
{
    QList<QAction*> entries;
    const auto collect = [&](const QList<QAction*>& actions) {
        for (QAction* action : actions) {
            if (action->objectName() == name)
                entries << action;
        }
    };
    collect(windowMenus(window)->allItems());
    auto* toolbar = window.findChild<HandelseToolbar*>();
    collect(toolbar->actions());
    collect(toolbar->addMenu()->actions());
    platform.setClipboardText(QStringLiteral("words"));
    platform.shownMenus.clear();
    emit window.huvudtabellen()->customContextMenuRequested(QPoint(5, 5));
    for (const QList<QPointer<QAction>>& menu : platform.shownMenus) {
        for (QAction* action : menu) {
            if (action && action->objectName() == name)
                entries << action;
        }
    }
    return entries;
}

// Each entry shows its action's state: the action itself, and every widget
// that shows it (a toolbar button).
void verifyEntriesShowOneState(HandelseFonster& window, const QList<QAction*>& entries,
                               const QString& name)
{
    QAction* action = window.commands().action(name);
    QVERIFY(action);
    // Current without any menu opened.
    QCOMPARE(action->isEnabled(), window.commands().isCommandAvailable(name));
    auto* toolbar = window.findChild<HandelseToolbar*>();
    for (QAction* entry : entries) {
        QCOMPARE(entry, action);
        if (QWidget* button = toolbar->widgetForAction(entry)) {
            QCOMPARE(button->isEnabled(), action->isEnabled());
            if (action->isCheckable())
                QCOMPARE(qobject_cast<QAbstractButton*>(button)->isChecked(), action->isChecked());
        }
    }
}

} // namespace

class TestCommandEntries : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyCommandHasOneAction_data();
    void everyCommandHasOneAction();
    void tableCommandsFollowTheFocus();

private:
    HandelseFonster* sampleWindow();

    std::unique_ptr<MenuKeepingPlatform> platform_;
    std::unique_ptr<App> app_;
    QTemporaryDir folder_;
};

void TestCommandEntries::init()
{
    platform_ = std::make_unique<MenuKeepingPlatform>();
    platform_->installAsCurrent();
    app_ = std::make_unique<App>();
}

void TestCommandEntries::cleanup()
{
    for (HandelseFonster* window : app_->documentWindows())
        window->document().setChanged(false);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            widget->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app_.reset();
    platform_.reset();
}

// A shown window holding the sample analysis, one change recorded (so Undo
// can run), the first event selected.
HandelseFonster* TestCommandEntries::sampleWindow()
{
    // A copy: commands such as Save write the window's file.
    const QString copy = folder_.filePath(QStringLiteral("complete.quoh"));
    QFile::remove(copy);
    if (!QFile::copy(test::dataPath("documents/complete.quoh"), copy))
        return nullptr;
    HandelseFonster* window = app_->Event_OpenDocument(copy);
    QApplication::setActiveWindow(window);
    test::changeDocument(*window);
    window->huvudtabellen()->setSelectedRow(0);
    return window;
}

void TestCommandEntries::everyCommandHasOneAction_data()
{
    QTest::addColumn<QString>("name");
    for (const MenuDefinition& menu : menuDefinitions()) {
        for (const MenuEntry& entry : menu.entries) {
            if (!entry.isSeparator())
                QTest::newRow(qPrintable(entry.name)) << entry.name;
        }
    }
}

void TestCommandEntries::everyCommandHasOneAction()
{
    QFETCH(QString, name);
    QPointer<HandelseFonster> window = sampleWindow();
    QVERIFY(window);
    const QList<QAction*> entries = entriesOf(*window, *platform_, name);
    // The menu bar always holds the command.
    QVERIFY(!entries.isEmpty());
    verifyEntriesShowOneState(*window, entries, name);

    // Run through its action, as a click or key would, then the entries
    // still agree (closing commands may have taken the window).
    QAction* action = window->commands().action(name);
    const bool wasEnabled = action->isEnabled();
    const QString before = test::documentText(*window);
    const int windows = int(QApplication::topLevelWidgets().size());
    action->trigger();
    if (window)
        verifyEntriesShowOneState(*window, entriesOf(*window, *platform_, name), name);
    if (!wasEnabled) {
        // A disabled entry runs nothing: no window, message or change.
        QVERIFY(window);
        QCOMPARE(test::documentText(*window), before);
        QCOMPARE(int(QApplication::topLevelWidgets().size()), windows);
        QVERIFY(platform_->messages.isEmpty());
        QCOMPARE(platform_->beeps, 0);
    }
}

void TestCommandEntries::tableCommandsFollowTheFocus()
{
    HandelseFonster* window = sampleWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->SetVy(2); // table and picture side by side
    CommandActions& commands = window->commands();
    window->huvudbilden()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->huvudbilden()));
    // The window's own element commands take them while the picture has it;
    // other cases may have left an element on the element clipboard.
    releaseCopiedElement();
    for (const char* name : {"EditCopy", "EditPaste", "EditClear"})
        QVERIFY2(commands.action(QString::fromLatin1(name))->isEnabled(), name);
    QTest::keyClick(window->huvudbilden(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(platform_->messages, QStringList{QStringLiteral("There is nothing to paste.")});
    platform_->messages.clear();

    window->huvudtabellen()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->huvudtabellen()));
    for (const char* name : {"EditCopy", "EditPaste", "EditClear"})
        QVERIFY2(commands.action(QString::fromLatin1(name))->isEnabled(), name);
    // The keys reach the table's commands through their actions.
    QTest::keyClick(window->huvudtabellen(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(platform_->messages, QStringList{QStringLiteral("There is nothing to paste.")});
    QTest::keyClick(window->huvudtabellen(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(platform_->messages.size(), 1);
}

QTEST_MAIN(TestCommandEntries)
#include "tst_commandentries.moc"
