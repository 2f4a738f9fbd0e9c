/*
 * Drives the application shell through its menus, toolbar and keys. Each test builds a fresh
 * ScriptedPlatform and App, opens document windows with App::Event_NewDocument, and dispatches
 * commands by name through the window's HMenuBar. It then checks document state, window lifetime
 * and what the platform recorded: dialogs run, file proposals, beeps and messages. Dialog answers,
 * file choices and print callbacks are queued on the platform before the command that uses them,
 * in the order the command asks for them. The quit tests cover asking each changed window or
 * edited report in turn, stopping on Cancel, and refusing Quit with a beep while a question or
 * modal dialog is open.
 */
#include "app/AboutFonster.h"
#include "editing/DocumentSession.h"
#include "app/App.h"
#include "app/ClickLabel.h"
#include "core/FileTypes.h"
#include "commands/HMenuBar.h"
#include "core/ProgramVersion.h"
#include "window/LopTextFonster.h"
#include "document/AnalysisDocument.h"
#include "ScriptedPlatform.h"
#include "strings/AccessKeys.h"
#include "window/HandelseFonster.h"
#include "window/HandelseFonsterCommands.h"
#include "window/HandelseToolbar.h"
#include "MenuSupport.h"
#include "QuestionAnswers.h"
#include "CommandWindow.h"
#include "SampleAnalysis.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPageLayout>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QWindow>

#include <memory>
#include <stdexcept>

using namespace orlev;

namespace {

void flushDeletes()
{
    // Only pending deleteLater requests are delivered, no other events, so a QPointer can be
    // checked for null right after a close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Closes every top-level window without questions and lets them go.
void closeEverything()
{
    // Marking every document and report unchanged first keeps a close from raising a save question
    // that no queued answer would meet.
    if (App* app = GetApp()) {
        for (HandelseFonster* window : app->documentWindows())
            window->document().setChanged(false);
    }
    for (const QPointer<LopTextFonster>& report : LopTextFonster::openWindows()) {
        if (report)
            report->TextYta()->document()->setModified(false);
    }
    // Every visible top-level window is closed, About and report windows as well as documents;
    // hidden ones are skipped.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            widget->close();
    }
    flushDeletes();
}

// Watches the raises of a window: whether one came while a document window
// of the application was shown.
class RaiseWatch : public QObject {
public:
    // The filter goes on the watched widget itself, so only that widget's z-order changes are
    // seen.
    RaiseWatch(QWidget& watched, const App& app) : app_(app) { watched.installEventFilter(this); }

    bool raisedOverShownDocument = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The flag can only go from false to true. It becomes true at the first raise seen while
        // any document window is visible.
        if (event->type() == QEvent::ZOrderChange) {
            for (const HandelseFonster* window : app_.documentWindows())
                raisedOverShownDocument = raisedOverShownDocument || window->isVisible();
        }
        // The event is passed on unchanged; the watch only looks.
        return QObject::eventFilter(watched, event);
    }

private:
    const App& app_;
};

} // namespace

class TestAppShell : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void versionTextAndSplash();
    void aboutDuringSplashIsTheSameWindow();
    void splashStaysAboveTheDocumentWindows();
    void noWindowOnlyApplicationCommandsAct();
    void newWindowHasMenusAndToolbar();
    void openCancelledOpensNothing();
    void importAcceptsAnyFile();

    void bindingsFollowTheTable();
    void unbuiltCommandsAreDisabled();
    void viewCommandsReachTheWindow();
    void checkMarksFollowTheFrontWindow();
    void shortcutRunsTheCommand();
    void undoRedoFollowTheHistory();
    void undoShortcutWorksRightAfterAChange();
    void saveAsCancelledChangesNothing();
    void saveAsWritesAndRetitles();
    void saveWithoutFileAsksForOne();
    void exportTableProposesNameAndBeepsOnCancel();
    void exportTableWritesTheFile();
    void editPartWithoutSelectionBeeps();
    void outputAndSpacingCommandsReachTheirWork();
    void printingFlagIsClearedOnEveryPath();
    void createTextDocumentOpensReport();
    void closeCommandClosesTheWindow();

    void quitAsksEachWindowAndStopsOnCancel();
    void quitAsksAboutAnEditedReport();
    void quitAnswersEachWindowInTurn();
    void quitAsksAWindowOpenedWhileItWaits();
    void quitAsksEachWindowInFront();
    void quitWaitsForAnOpenQuestion_data();
    void quitWaitsForAnOpenQuestion();
    void quitWaitsForAnOpenDialog();
    void closingTheLastDocumentWindowQuits();

    void toolbarButtonsDoWhatTheirTwinsDo();
    void toolbarItemsOfUnbuiltCommandsAreDisabled();
    void undoAndRedoAtTheEndsOfTheHistory();

private:
    HandelseFonster* newWindow();
    // A new window whose document holds a change not yet saved.
    HandelseFonster* newChangedWindow();

    std::unique_ptr<ScriptedPlatform> platform_;
    std::unique_ptr<App> app_;
};

void TestAppShell::init()
{
    // The platform is installed before the App is built. cleanup destroys them in the reverse
    // order, each test getting new ones.
    platform_ = std::make_unique<ScriptedPlatform>();
    platform_->installAsCurrent();
    app_ = std::make_unique<App>();
}

void TestAppShell::cleanup()
{
    // Windows go first while the App still exists, then the App, then the platform it was built
    // with.
    closeEverything();
    app_.reset();
    platform_.reset();
}

HandelseFonster* TestAppShell::newWindow()
{
    HandelseFonster* window = app_->Event_NewDocument();
    // The new window is made active so that shortcuts sent to it are handled and it is the front
    // window for later steps.
    QApplication::setActiveWindow(window);
    return window;
}

HandelseFonster* TestAppShell::newChangedWindow()
{
    HandelseFonster* window = newWindow();
    test::changeDocument(*window);
    return window;
}

void TestAppShell::versionTextAndSplash()
{
    app_->Event_Open();
    // The version text is built from the four version numbers in order.
    const QString expected = QStringLiteral("Version %1.%2.%3 Build %4 for Linux")
                                 .arg(ORLEV_VERSION_MAJOR)
                                 .arg(ORLEV_VERSION_MINOR)
                                 .arg(ORLEV_VERSION_PATCH)
                                 .arg(ORLEV_BUILD_NUMBER);
    QCOMPARE(app_->ProgrammetsVersion, expected);
    // Each number in plain decimal, without leading zeros.
    QCOMPARE(composeVersionText(3, 0, 12, 7), QStringLiteral("Version 3.0.12 Build 7 for Linux"));
    QCOMPARE(composeVersionText(10, 4, 0, 205),
             QStringLiteral("Version 10.4.0 Build 205 for Linux"));
    // Right after Event_Open the splash is up, without a button and with its 2000 ms countdown
    // running.
    AboutFonster* splash = AboutFonster::openWindow();
    QVERIFY(splash);
    QCOMPARE(splash->versionen->text(), expected);
    QVERIFY(splash->DismissButton->isHidden());
    QCOMPARE(splash->Countdowner->interval(), 2000);
    QVERIFY(splash->Countdowner->isActive());
    // An empty Documents folder reopens nothing.
    QVERIFY(app_->documentWindows().isEmpty());
}

void TestAppShell::aboutDuringSplashIsTheSameWindow()
{
    app_->Event_Open();
    QPointer<AboutFonster> splash = AboutFonster::openWindow();
    HMenuBar bar;
    // The About command during the splash returns the same window and does not add a button to it.
    bar.item(QStringLiteral("AboutApp"))->trigger();
    QCOMPARE(AboutFonster::openWindow(), splash.data());
    QVERIFY(splash->DismissButton->isHidden());
    // After the timer slot and the deferred deletion the splash is gone, so the same command now
    // builds a window with a button.
    splash->Countdowner_Action();
    flushDeletes();
    QVERIFY(splash.isNull());
    bar.item(QStringLiteral("AboutApp"))->trigger();
    QVERIFY(AboutFonster::openWindow());
    QVERIFY(!AboutFonster::openWindow()->DismissButton->isHidden());
}

// The start-up splash is kept above the other windows while it shows, and
// raised again once the first document window is shown, whose place in the
// window manager's stack it would otherwise lose; the document stays the
// active window. The splash still closes by its timer, and the About window
// opened afterwards is an ordinary one.
void TestAppShell::splashStaysAboveTheDocumentWindows()
{
    app_->Event_Open();
    QPointer<AboutFonster> splash = AboutFonster::openWindow();
    QVERIFY(splash);
    QVERIFY(splash->isVisible());
    QVERIFY(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(splash->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    QVERIFY(splash->DismissButton->isHidden());

    // The watch is installed before openAtStart, so the raise that follows showing the first
    // document window is caught.
    RaiseWatch watch(*splash, *app_);
    // With an empty list, openAtStart opens exactly one document window.
    QVERIFY(app_->openAtStart({}));
    QCOMPARE(app_->documentWindows().size(), 1);
    HandelseFonster* document = app_->documentWindows().first();
    QVERIFY(watch.raisedOverShownDocument);
    QVERIFY(splash->isVisible());
    QVERIFY(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(QTest::qWaitForWindowActive(document));

    QVERIFY(splash->Countdowner->isActive());
    // Here the splash's own timer is awaited, up to ten seconds, instead of calling its slot.
    QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), 10000);
    QVERIFY(document->isVisible());

    HMenuBar bar;
    bar.item(QStringLiteral("AboutApp"))->trigger();
    AboutFonster* about = AboutFonster::openWindow();
    QVERIFY(about);
    // The About window opened after the splash carries no stay-on-top flag.
    QVERIFY(!(about->windowFlags() & Qt::WindowStaysOnTopHint));
    QVERIFY(!about->DismissButton->isHidden());
}

void TestAppShell::noWindowOnlyApplicationCommandsAct()
{
    HMenuBar bar;
    // With no document window only the application's commands are enabled. Triggering FileSave
    // anyway creates no window.
    QCOMPARE(test::enabledCommands(bar),
             QStringList({"FileNew", "FileOpen", "FileImport", "FileQuit", "AboutApp"}));
    bar.item(QStringLiteral("FileSave"))->trigger();
    QVERIFY(app_->documentWindows().isEmpty());
    bar.item(QStringLiteral("FileNew"))->trigger();
    QCOMPARE(app_->documentWindows().size(), 1);
}

void TestAppShell::newWindowHasMenusAndToolbar()
{
    HandelseFonster* window = newWindow();
    QVERIFY(window->isVisible());
    QVERIFY(windowMenus(*window));
    QVERIFY(window->findChild<HandelseToolbar*>());
    QCOMPARE(window->document().title, QStringLiteral("Untitled"));
    QVERIFY(!window->document().isChanged());
}

void TestAppShell::openCancelledOpensNothing()
{
    // An empty queued path is a cancelled open dialog. The action still returns true, records its
    // caption and opens nothing.
    platform_->queueOpenFile(QString());
    QVERIFY(app_->FileOpen_Action());
    QCOMPARE(platform_->openFileCaptions.size(), 1);
    QVERIFY(app_->documentWindows().isEmpty());
    platform_->queueOpenFile(QString());
    QVERIFY(app_->FileImport_Action());
    QVERIFY(app_->documentWindows().isEmpty());
}

void TestAppShell::importAcceptsAnyFile()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("pump events.dat"));
    // Two semicolon-separated lines in a file whose extension is not the program's own.
    QVERIFY(test::writeFileBytes(path, "Pump;Leaks\nValve;Stuck\n"));
    platform_->queueOpenFile(path);
    QVERIFY(app_->FileImport_Action());
    QCOMPARE(app_->documentWindows().size(), 1);
    const AnalysisDocument& document = app_->documentWindows().first()->document();
    // One element per imported line, and the imported document starts out marked changed.
    QCOMPARE(int(document.Handelserna.size()), 2);
    QVERIFY(document.isChanged());
    // The summary of what is imported was told in the window, not before it.
    QCOMPARE(platform_->messages.size(), 1);
}

void TestAppShell::bindingsFollowTheTable()
{
    HandelseFonster* window = newWindow();
    // The window, the editing commands and the document commands each define
    // their own: which names are bound matters, not in which order.
    QStringList bound = windowMenus(*window)->windowCommands().names();
    // Both lists are sorted before comparing, so only the set of bound names counts.
    bound.sort();
    QStringList expected({"FileSave", "FileClose", "FileSaveAs", "FileExporteraBild",
                                 "ElementNyHandelse", "ElementNyOrsak", "ElementNyBarriar",
                                 "ElementNyAvvikelse", "Preferences", "ElementRedigeraElement",
                                 "FileExporteraTabell",
                                 "FileExporteraText", "ViewHelSkarm", "ViewVSplit", "ViewHSplit",
                                 "ElementJusteraPositioner", "EditCut", "EditPaste",
                                 "FilePageSetup", "FilePrint", "ViewZoomain", "ViewZoomut",
                                 "ElementJusteraStorlek", "ElementResetStorlek", "ViewVerkligStorlek",
                                 "ViewVisautskriftsyta", "AnalysdelGles", "AnalysdelIhop",
                                 "EditKopieraFonsterBild", "ElementNyText", "FileExportBilddelar",
                                 "EditRedo", "EditUndo", "EditClear", "EditPasteUtseende", "EditCopy",
                                 "ViewShowA", "ViewShowB", "ViewShowO", "ViewShowT"});
    expected.sort();
    QCOMPARE(bound, expected);
}

void TestAppShell::unbuiltCommandsAreDisabled()
{
    HandelseFonster* window = newWindow();
    HMenuBar* menus = windowMenus(*window);
    menus->refresh();
    // Every window command is built; a command without a handler would be listed here.
    const QStringList unbuilt;
    for (const QString& name : unbuilt) {
        QVERIFY2(!menus->isCommandAvailable(name), qPrintable(name));
        QVERIFY2(!menus->item(name)->isEnabled(), qPrintable(name));
    }
    // The application's commands act in a window too.
    for (const char* name : {"FileNew", "FileOpen", "FileImport", "AboutApp", "FileQuit", "FileSave",
                             "Preferences"})
        QVERIFY2(menus->item(QString::fromLatin1(name))->isEnabled(), name);
}

void TestAppShell::viewCommandsReachTheWindow()
{
    HandelseFonster* window = newWindow();
    HMenuBar* menus = windowMenus(*window);
    const DocumentSettings& settings = window->document().DokumentParametrar;

    // The same item toggles the table and swaps its own text between Hide Table and Show Table.
    menus->item(QStringLiteral("ViewHelSkarm"))->trigger();
    QVERIFY(window->visaTabell);
    QCOMPARE(AccessKeys::shownText(menus->item(QStringLiteral("ViewHelSkarm"))->text()),
             QStringLiteral("Hide Table"));
    menus->item(QStringLiteral("ViewHelSkarm"))->trigger();
    QCOMPARE(AccessKeys::shownText(menus->item(QStringLiteral("ViewHelSkarm"))->text()),
             QStringLiteral("Show Table"));

    menus->item(QStringLiteral("ViewVSplit"))->trigger();
    QCOMPARE(window->currentViewMode(), ViewMode::SideBySide);
    menus->item(QStringLiteral("ViewHSplit"))->trigger();
    QCOMPARE(window->currentViewMode(), ViewMode::AboveUnder);

    // Zoom steps by 1.25: 1.25 × 1.25 = 1.5625, two Zoom Outs give 1.5625 / 1.25 / 1.25 = 1.0, and
    // Actual Size resets to 1.25.
    menus->item(QStringLiteral("ViewZoomain"))->trigger();
    QCOMPARE(settings.bildSkala(), 1.5625);
    menus->item(QStringLiteral("ViewZoomut"))->trigger();
    menus->item(QStringLiteral("ViewZoomut"))->trigger();
    QCOMPARE(settings.bildSkala(), 1.0);
    menus->item(QStringLiteral("ViewVerkligStorlek"))->trigger();
    QCOMPARE(settings.bildSkala(), 1.25);

    // Each entry pairs a menu item with the settings getter it flips. The loop checks the value
    // and the check mark before and after each trigger.
    struct Toggle { const char* item; bool (DocumentSettings::*value)() const; };
    const Toggle toggles[] = {
        {"ViewShowA", &DocumentSettings::visaAvvikelser},
        {"ViewShowB", &DocumentSettings::visaBarriarer},
        {"ViewShowO", &DocumentSettings::visaOrsaker},
        {"ViewShowT", &DocumentSettings::visaTextrutor},
        {"ViewVisautskriftsyta", &DocumentSettings::visaUtskriftsYta},
    };
    for (const Toggle& toggle : toggles) {
        QAction* item = menus->item(QString::fromLatin1(toggle.item));
        const bool before = (settings.*toggle.value)();
        QCOMPARE(item->isChecked(), before);
        item->trigger();
        QCOMPARE((settings.*toggle.value)(), !before);
        QCOMPARE(item->isChecked(), !before);
    }
}

void TestAppShell::checkMarksFollowTheFrontWindow()
{
    HandelseFonster* first = newWindow();
    HandelseFonster* second = newWindow();
    // Only the second window's setting is flipped, so the two documents now differ.
    windowMenus(*second)->dispatch(QStringLiteral("ViewShowA"));
    const bool inFirst = first->document().DokumentParametrar.visaAvvikelser();
    const bool inSecond = second->document().DokumentParametrar.visaAvvikelser();
    QVERIFY(inFirst != inSecond);
    // Refreshing each window's menus takes its check marks from its own document, not from the
    // other window's.
    windowMenus(*first)->refresh();
    windowMenus(*second)->refresh();
    QCOMPARE(windowMenus(*first)->item(QStringLiteral("ViewShowA"))->isChecked(), inFirst);
    QCOMPARE(windowMenus(*second)->item(QStringLiteral("ViewShowA"))->isChecked(), inSecond);
}

void TestAppShell::shortcutRunsTheCommand()
{
    HandelseFonster* window = newWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Ctrl+. zooms in and Ctrl+1 shows the table once the window is active.
    QTest::keyClick(window, Qt::Key_Period, Qt::ControlModifier);
    QCOMPARE(window->document().DokumentParametrar.bildSkala(), 1.5625);
    QTest::keyClick(window, Qt::Key_1, Qt::ControlModifier);
    QVERIFY(window->visaTabell);
}

void TestAppShell::undoRedoFollowTheHistory()
{
    HandelseFonster* window = newWindow();
    HMenuBar* menus = windowMenus(*window);
    QAction* undo = menus->item(QStringLiteral("EditUndo"));
    QAction* redo = menus->item(QStringLiteral("EditRedo"));
    // The pair is (undo enabled, redo enabled), read from the menu items.
    auto state = [&] { return QPair<bool, bool>(undo->isEnabled(), redo->isEnabled()); };
    using S = QPair<bool, bool>;
    QCOMPARE(state(), S(false, false));
    // A change recorded anywhere updates the menus at once, no menu opened.
    test::changeDocument(*window);
    QCOMPARE(state(), S(true, false));
    undo->trigger();
    QCOMPARE(state(), S(false, true));
    redo->trigger();
    QCOMPARE(state(), S(true, false));
    test::changeDocument(*window);
    undo->trigger();
    // After undo, redo, a new change and another undo, one step lies on each side, so both are
    // enabled.
    QCOMPARE(state(), S(true, true));
    QCOMPARE(platform_->beeps, 0);
    // The toolbar's buttons are the same actions: they show disabled at the
    // ends of the history, where pressing them does nothing.
    HandelseToolbar* toolbar = window->findChild<HandelseToolbar*>();
    QCOMPARE(toolbar->UndoItem, undo);
    QCOMPARE(toolbar->RedoItem, redo);
    // The first Redo uses the one step left. The second finds the button disabled and does
    // nothing, without a beep.
    toolbar->RedoItem->trigger();
    QCOMPARE(state(), S(true, false));
    QVERIFY(!toolbar->widgetForAction(toolbar->RedoItem)->isEnabled());
    toolbar->RedoItem->trigger();
    QCOMPARE(platform_->beeps, 0);
    QCOMPARE(state(), S(true, false));
}

void TestAppShell::undoShortcutWorksRightAfterAChange()
{
    HandelseFonster* window = newWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    test::changeDocument(*window);
    // undoPoint counts the steps done: one change gives 1, Ctrl+Z takes it to 0 and Ctrl+Shift+Z
    // back to 1.
    QCOMPARE(window->document().undoPoint(), 1);
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window->document().undoPoint(), 0);
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(window->document().undoPoint(), 1);
}

void TestAppShell::saveAsWritesAndRetitles()
{
    HandelseFonster* window = newWindow();
    test::changeDocument(*window);
    QTemporaryDir folder;
    // Saved as "pump.case.quoh", the title becomes "pump": everything from the first dot on is
    // dropped.
    const QString path = folder.filePath(QStringLiteral("pump.case.quoh"));
    platform_->queueSaveFile(path);
    QVERIFY(windowMenus(*window)->dispatch(QStringLiteral("FileSaveAs")));
    QVERIFY(QFile::exists(path));
    QCOMPARE(window->document().title, QStringLiteral("pump"));
    QCOMPARE(window->document().dokumentfil, path);
    QVERIFY(!window->document().isChanged());
}

void TestAppShell::saveAsCancelledChangesNothing()
{
    HandelseFonster* window = newWindow();
    window->document().setChanged(true);
    // An empty path cancels Save As. The proposal is Untitled.quoh with the program's text filter,
    // and the document keeps its changed mark, title and empty file, without a beep.
    platform_->queueSaveFile(QString());
    QVERIFY(windowMenus(*window)->dispatch(QStringLiteral("FileSaveAs")));
    QCOMPARE(platform_->saveFileProposals.size(), 1);
    QVERIFY(platform_->saveFileProposals.first().endsWith(QStringLiteral("/Untitled.quoh")));
    QCOMPARE(platform_->saveFileFilters.first(), FileTypes::TextQuor().dialogFilter());
    QCOMPARE(platform_->saveFileCaptions.first(), QStringLiteral("Save As…"));
    QVERIFY(window->document().isChanged());
    QCOMPARE(window->document().title, QStringLiteral("Untitled"));
    QVERIFY(window->document().dokumentfil.isEmpty());
    QCOMPARE(platform_->beeps, 0);
}

void TestAppShell::saveWithoutFileAsksForOne()
{
    HandelseFonster* window = newWindow();
    // A document with no file makes Save ask for one as Save As does.
    platform_->queueSaveFile(QString());
    QVERIFY(windowMenus(*window)->dispatch(QStringLiteral("FileSave")));
    QCOMPARE(platform_->saveFileProposals.size(), 1);
}

void TestAppShell::exportTableProposesNameAndBeepsOnCancel()
{
    HandelseFonster* window = newWindow();
    const bool changed = window->document().isChanged();
    platform_->queueSaveFile(QString());
    QVERIFY(windowMenus(*window)->dispatch(QStringLiteral("FileExporteraTabell")));
    // The proposal is "t_" plus the title plus ".csv". Cancelling beeps once, unlike a cancelled
    // Save As.
    QVERIFY(platform_->saveFileProposals.first().endsWith(QStringLiteral("/t_Untitled.csv")));
    QCOMPARE(platform_->saveFileCaptions.first(), QStringLiteral("Export Table…"));
    QCOMPARE(platform_->saveFileFilters.first(), FileTypes::TextPlain().dialogFilter());
    QCOMPARE(platform_->beeps, 1);
    QCOMPARE(window->document().isChanged(), changed);
    // The proposal follows the window's title.
    window->document().title = QStringLiteral("Pump 3");
    platform_->queueSaveFile(QString());
    QVERIFY(windowMenus(*window)->dispatch(QStringLiteral("FileExporteraTabell")));
    QVERIFY(platform_->saveFileProposals.last().endsWith(QStringLiteral("/t_Pump 3.csv")));
    QCOMPARE(platform_->beeps, 2);
}

void TestAppShell::exportTableWritesTheFile()
{
    HandelseFonster* window = newWindow();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("table.csv"));
    platform_->queueSaveFile(path);
    QVERIFY(windowMenus(*window)->dispatch(QStringLiteral("FileExporteraTabell")));
    QVERIFY(QFile::exists(path));
    QCOMPARE(platform_->beeps, 0);
}

void TestAppShell::editPartWithoutSelectionBeeps()
{
    HandelseFonster* window = newWindow();
    // The command stays enabled with nothing selected; running it beeps and opens no dialog.
    QVERIFY(windowMenus(*window)->item(QStringLiteral("ElementRedigeraElement"))->isEnabled());
    QVERIFY(windowMenus(*window)->dispatch(QStringLiteral("ElementRedigeraElement")));
    QCOMPARE(platform_->beeps, 1);
    QVERIFY(platform_->dialogsRun.isEmpty());
}

void TestAppShell::printingFlagIsClearedOnEveryPath()
{
    HandelseFonster* window = newWindow();
    HMenuBar* menus = windowMenus(*window);
    QTemporaryDir dir;
    bool printingInDialog = true;

    // A print dialog that fails: the failure is told; printing never began.
    platform_->queuePageSetup([](QPrinter& printer) {
        return printer.setPageLayout(QPageLayout(QPageSize(QSizeF(300, 200), QPageSize::Point),
                                                 QPageLayout::Portrait, QMarginsF()));
    });
    // The print callback records IsPrinting while the dialog runs and then throws. The exception's
    // text becomes the one message told.
    platform_->queuePrint([this, &printingInDialog](QPrinter&) -> bool {
        printingInDialog = app_->IsPrinting();
        throw std::runtime_error("printer went away");
    });
    menus->dispatch(QStringLiteral("FilePrint"));
    // IsPrinting is false inside the dialog as well as after the failure.
    QVERIFY(!printingInDialog);
    QVERIFY(!app_->IsPrinting());
    QCOMPARE(platform_->messages, QStringList{QStringLiteral("printer went away")});

    // The failed print was taken back whole, the page setup it stored with
    // it too: the next print asks for one again.
    QCOMPARE(window->document().DokumentParametrar.utskriftsInstallning(), QStringLiteral("nil"));

    // A print that completes clears it after the pages.
    const QString pdf = dir.filePath(QStringLiteral("print.pdf"));
    printingInDialog = true;
    platform_->queuePageSetup([](QPrinter& printer) {
        return printer.setPageLayout(QPageLayout(QPageSize(QSizeF(300, 200), QPageSize::Point),
                                                 QPageLayout::Portrait, QMarginsF()));
    });
    // The second print writes a PDF into the temporary folder, so a completed print leaves a file
    // to check.
    platform_->queuePrint([this, pdf, &printingInDialog](QPrinter& printer) {
        printingInDialog = app_->IsPrinting();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    QVERIFY(menus->dispatch(QStringLiteral("FilePrint")));
    QVERIFY(!printingInDialog);
    QVERIFY(!app_->IsPrinting());
    QVERIFY(QFile::exists(pdf));
    // The count is still the failed print's one message: a completed print tells nothing.
    QCOMPARE(platform_->messages.size(), 1);
}

void TestAppShell::outputAndSpacingCommandsReachTheirWork()
{
    HandelseFonster* window = newWindow();
    HMenuBar* menus = windowMenus(*window);
    const DocumentSettings& settings = window->document().DokumentParametrar;

    // The sparse command sets distance 80 and grid 26 as an undoable step; the compact command
    // sets 54 and 20.
    QVERIFY(menus->dispatch(QStringLiteral("AnalysdelGles")));
    QCOMPARE(settings.distans(), 80);
    QCOMPARE(settings.gridSize(), 26);
    QVERIFY(window->document().canUndo());
    QVERIFY(menus->dispatch(QStringLiteral("AnalysdelIhop")));
    QCOMPARE(settings.distans(), 54);
    QCOMPARE(settings.gridSize(), 20);

    QVERIFY(menus->dispatch(QStringLiteral("FilePageSetup")));
    QCOMPARE(platform_->pageSetupDialogs, 1);
    // Printing without a stored page setup asks for one first; Cancel ends it.
    QVERIFY(menus->dispatch(QStringLiteral("FilePrint")));
    QCOMPARE(platform_->pageSetupDialogs, 2);
    QCOMPARE(platform_->printDialogs, 0);
    QVERIFY(!app_->IsPrinting());

    QVERIFY(menus->dispatch(QStringLiteral("EditKopieraFonsterBild")));
    QVERIFY(!platform_->clipboardPicture.isNull());

    // Export Picture asks where to save; Cancel beeps.
    platform_->queueSaveFile(QString());
    QVERIFY(menus->dispatch(QStringLiteral("FileExporteraBild")));
    QCOMPARE(platform_->saveFileProposals.size(), 1);
    // Exporting picture parts also asks for a page setup, the third one in this test.
    QVERIFY(menus->dispatch(QStringLiteral("FileExportBilddelar")));
    QCOMPARE(platform_->pageSetupDialogs, 3);
}

void TestAppShell::createTextDocumentOpensReport()
{
    HandelseFonster* window = newWindow();
    QVERIFY(windowMenus(*window)->dispatch(QStringLiteral("FileExporteraText")));
    int reports = 0;
    // The bool adds 1 for each visible report window.
    for (QWidget* widget : QApplication::topLevelWidgets())
        reports += qobject_cast<LopTextFonster*>(widget) && widget->isVisible();
    QCOMPARE(reports, 1);
}

void TestAppShell::closeCommandClosesTheWindow()
{
    QPointer<HandelseFonster> window = newWindow();
    // Closing an unchanged window deletes it and removes it from the App's list without a
    // question.
    QVERIFY(windowMenus(*window)->dispatch(QStringLiteral("FileClose")));
    flushDeletes();
    QVERIFY(window.isNull());
    QVERIFY(app_->documentWindows().isEmpty());
}

void TestAppShell::quitAsksEachWindowAndStopsOnCancel()
{
    QPointer<HandelseFonster> first = newWindow();
    QPointer<HandelseFonster> second = newWindow();
    test::changeDocument(*second);
    // Only the changed second window is asked. Answer 0 cancels, so both windows stay and one
    // dialog has run.
    platform_->queueDialogResult(0); // Cancel in the save question
    QVERIFY(app_->FileQuit_Action());
    flushDeletes();
    QVERIFY(first && first->isVisible());
    QVERIFY(second && second->isVisible());
    QCOMPARE(platform_->dialogsRun.size(), 1);

    // Once nothing is changed, Quit closes both windows without asking.
    second->document().setChanged(false);
    QVERIFY(app_->FileQuit_Action());
    flushDeletes();
    QVERIFY(first.isNull());
    QVERIFY(second.isNull());
    QCoreApplication::processEvents();
}

// Quit from a report window whose text was typed into: the quitting
// question comes; Cancel stops the quit, No lets it go on.
void TestAppShell::quitAsksAboutAnEditedReport()
{
    QPointer<HandelseFonster> window = newWindow();
    QVERIFY(windowMenus(*window)->dispatch(QStringLiteral("FileExporteraText")));
    QCOMPARE(LopTextFonster::openWindows().size(), 1);
    QPointer<LopTextFonster> report = LopTextFonster::openWindows().first();
    QTest::keyClicks(report->TextYta(), QStringLiteral("typed"));
    auto* reportMenus = qobject_cast<HMenuBar*>(report->menuWidget());
    QVERIFY(reportMenus);

    test::Question seen;
    // Typing makes the report count as edited. The Rejected answer is Cancel, so the quit stops
    // with the typed text kept.
    test::answerQuestionWith(*platform_, QDialog::Rejected, &seen);
    QVERIFY(reportMenus->dispatch(QStringLiteral("FileQuit")));
    flushDeletes();
    QCOMPARE(seen.statement, QStringLiteral("Do you want to save changes before quitting?"));
    QVERIFY(report && report->isVisible());
    QVERIFY(window && window->isVisible());
    QVERIFY(report->TextYta()->toPlainText().endsWith(QStringLiteral("typed")));

    // kNoResultCode answers Don't Save. Quit then closes the report and the document, two
    // questions in all.
    test::answerQuestionWith(*platform_, dialogFonster::kNoResultCode);
    QVERIFY(reportMenus->dispatch(QStringLiteral("FileQuit")));
    flushDeletes();
    QVERIFY(report.isNull());
    QVERIFY(window.isNull());
    QCOMPARE(platform_->dialogsRun.size(), 2);
    // Zero unanswered requests means every queued answer was used and no question came without
    // one.
    QCOMPARE(platform_->unansweredRequests, 0);
    QCoreApplication::processEvents();
}

// Three changed windows, asked newest first: Save writes the newest and
// closes it, Don't Save closes the next, Cancel keeps the oldest and its
// work and ends the quit.
void TestAppShell::quitAnswersEachWindowInTurn()
{
    QTemporaryDir folder;
    const QString savedPath = folder.filePath(QStringLiteral("saved.quoh"));
    QPointer<HandelseFonster> oldest = newChangedWindow();
    QPointer<HandelseFonster> middle = newChangedWindow();
    QPointer<HandelseFonster> newest = newChangedWindow();
    // Answers are queued in the order asked. Save comes first, with the path for the newest
    // window's save dialog, then Don't Save, then Cancel.
    QList<test::Question> seen(3);
    test::answerQuestionWith(*platform_, QDialog::Accepted, &seen[0]);
    platform_->queueSaveFile(savedPath);
    test::answerQuestionWith(*platform_, dialogFonster::kNoResultCode, &seen[1]);
    test::answerQuestionWith(*platform_, QDialog::Rejected, &seen[2]);
    QVERIFY(windowMenus(*oldest)->dispatch(QStringLiteral("FileQuit")));
    flushDeletes();
    for (const test::Question& question : seen)
        QCOMPARE(question.statement, QStringLiteral("Do you want to save changes before quitting?"));
    QVERIFY(QFile::exists(savedPath));
    QVERIFY(newest.isNull());
    QVERIFY(middle.isNull());
    QVERIFY(oldest && oldest->isVisible());
    QVERIFY(oldest->document().isChanged());

    test::answerQuestionWith(*platform_, dialogFonster::kNoResultCode);
    QVERIFY(windowMenus(*oldest)->dispatch(QStringLiteral("FileQuit")));
    flushDeletes();
    QVERIFY(oldest.isNull());
    QCOMPARE(platform_->unansweredRequests, 0);
    QCoreApplication::processEvents();
}

// Each window Quit asks about comes to the front, and its question stands
// over it: a document, a report behind a newer window, and that newer window.
void TestAppShell::quitAsksEachWindowInFront()
{
    QPointer<HandelseFonster> document = newChangedWindow();
    // Apart, and each within the offscreen screen (800 x 600), which a
    // question is kept inside.
    document->setGeometry(0, 0, 640, 480);
    QVERIFY(windowMenus(*document)->dispatch(QStringLiteral("FileExporteraText")));
    QPointer<LopTextFonster> report = LopTextFonster::openWindows().constLast();
    QTest::keyClicks(report->TextYta(), QStringLiteral("typed"));
    report->setGeometry(300, 250, 480, 330);
    QPointer<HandelseFonster> untitled = newChangedWindow();
    untitled->setGeometry(150, 100, 640, 480);
    QVERIFY(QTest::qWaitForWindowActive(untitled));
    // Compared as addresses only: the windows are gone when they are compared.
    const QList<QWidget*> inTurn{report.data(), untitled.data(), document.data()};

    // Each question as it shows: whose window is active, and how far its
    // centre lies from that window's centre.
    QList<QWidget*> asked;
    QList<bool> active;
    QList<int> offCentre;
    for (int i = 0; i < 3; ++i) {
        // Each queued dialog records which window asks and whether it became active within a
        // second. It also records how far the shown dialog's centre lies from that window's, then
        // answers Don't Save so the quit goes on.
        platform_->queueDialog([&](QDialog& dialog) {
            QWidget* asking = dialog.parentWidget()->window();
            (void)QTest::qWaitFor([asking] { return QApplication::activeWindow() == asking; }, 1000);
            asked << asking;
            active << (QApplication::activeWindow() == asking);
            dialog.show();
            offCentre << (dialog.frameGeometry().center() - asking->frameGeometry().center()).manhattanLength();
            dialog.hide();
            return int(dialogFonster::kNoResultCode);
        });
    }
    QApplication::setActiveWindow(untitled);
    // Ctrl+Q goes to the untitled window's QWindow, the way the window system delivers it.
    QTest::keyClick(untitled->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    flushDeletes();

    // The report first, then the documents, newest first.
    QCOMPARE(asked.size(), 3);
    // The order is the edited report first, then the documents, newest first.
    QVERIFY(asked == inTurn);
    QCOMPARE(active, QList<bool>({true, true, true}));
    for (int distance : offCentre)
        QVERIFY2(distance < 40, qPrintable(QString::number(distance)));
}

// A window opened and changed while a quitting question waited is asked the
// quitting question too before the program ends.
void TestAppShell::quitAsksAWindowOpenedWhileItWaits()
{
    QPointer<HandelseFonster> first = newChangedWindow();
    QPointer<HandelseFonster> opened;
    // The first question opens and changes a new window and answers Don't Save. The new window
    // then gets its own question, answered with Cancel.
    platform_->queueDialog([&](QDialog&) {
        opened = newChangedWindow();
        return int(dialogFonster::kNoResultCode);
    });
    test::Question second;
    test::answerQuestionWith(*platform_, QDialog::Rejected, &second);
    QVERIFY(windowMenus(*first)->dispatch(QStringLiteral("FileQuit")));
    flushDeletes();
    // The first window closed after Don't Save; the one opened meanwhile was kept by Cancel with
    // its change.
    QVERIFY(first.isNull());
    QVERIFY(opened && opened->isVisible());
    QVERIFY(opened->document().isChanged());
    QCOMPARE(second.statement, QStringLiteral("Do you want to save changes before quitting?"));
    QCOMPARE(platform_->unansweredRequests, 0);
}

// A window's save question waits while the user gives Quit in another
// window: Quit beeps and leaves every window open, and the waiting question
// is still the one to answer. Cancel there keeps the work; a later Quit
// asks again as usual.
void TestAppShell::quitWaitsForAnOpenQuestion_data()
{
    QTest::addColumn<bool>("report");   // the question is a report window's (else a document's)
    QTest::addColumn<bool>("quitting"); // it was opened by Quit (else by Close)
    QTest::newRow("document, Close") << false << false;
    QTest::newRow("document, Quit") << false << true;
    QTest::newRow("report, Close") << true << false;
    QTest::newRow("report, Quit") << true << true;
}

void TestAppShell::quitWaitsForAnOpenQuestion()
{
    QFETCH(bool, report);
    QFETCH(bool, quitting);
    const QString typed = QStringLiteral("typed");

    // `asking` gets the question; Quit comes from `other` meanwhile. Quit
    // asks the newest window first, so a document asked by Quit is the newer.
    QPointer<HandelseFonster> document;
    QPointer<QWidget> asking;
    // other is made first, so in the document case asking is the newer window, which Quit asks
    // first.
    QPointer<HandelseFonster> other = newWindow();
    if (report) {
        QVERIFY(windowMenus(*other)->dispatch(QStringLiteral("FileExporteraText")));
        QCOMPARE(LopTextFonster::openWindows().size(), 1);
        LopTextFonster* reportWindow = LopTextFonster::openWindows().first();
        QTest::keyClicks(reportWindow->TextYta(), typed);
        asking = reportWindow;
    } else {
        document = newChangedWindow();
        asking = document;
    }
    // The work the question is about is still there.
    auto workKept = [&] {
        if (report)
            return asking && qobject_cast<LopTextFonster*>(asking)->TextYta()->toPlainText().endsWith(typed);
        return document && document->document().isChanged();
    };

    // The window is made active first so its Ctrl shortcut is handled: Q quits, W closes.
    auto pressIn = [](QWidget* window, Qt::Key key) {
        QApplication::setActiveWindow(window);
        QTest::keyClick(window, key, Qt::ControlModifier);
    };
    test::Question waiting;
    bool otherOpenAfterQuit = false;
    bool askingOpenAfterQuit = false;
    int beepsAfterQuit = 0;
    int questionsAfterQuit = 0;
    // The one queued dialog: while the question shows, Quit comes from other. The state just after
    // is recorded, then the question is cancelled.
    platform_->queueDialog([&](QDialog& dialog) {
        waiting.statement = static_cast<dialogFonster&>(dialog).statement()->text();
        // A window that closed is hidden at once; the test deletes nothing
        // while the command that opened the question still runs.
        pressIn(other, Qt::Key_Q);
        otherOpenAfterQuit = other && other->isVisible();
        askingOpenAfterQuit = asking && asking->isVisible();
        beepsAfterQuit = platform_->beeps;
        questionsAfterQuit = platform_->dialogsRun.size();
        return int(QDialog::Rejected);
    });
    // The question is raised by Quit from other, or by Close in the asking window.
    pressIn(quitting ? other.data() : asking.data(), quitting ? Qt::Key_Q : Qt::Key_W);
    flushDeletes();

    QCOMPARE(waiting.statement, quitting ? QStringLiteral("Do you want to save changes before quitting?")
                                         : QStringLiteral("Do you want to save changes before closing?"));
    QVERIFY(otherOpenAfterQuit);
    QVERIFY(askingOpenAfterQuit);
    // The Quit given during the question beeps once and raises no second question.
    QCOMPARE(beepsAfterQuit, 1);
    QCOMPARE(questionsAfterQuit, 1);
    QVERIFY(other && other->isVisible());
    QVERIFY(asking && asking->isVisible());
    QVERIFY(workKept());
    QCOMPARE(platform_->unansweredRequests, 0);

    // Nothing waits any more: Quit asks, Don't Save lets everything go.
    test::answerQuestionWith(*platform_, dialogFonster::kNoResultCode);
    pressIn(other, Qt::Key_Q);
    flushDeletes();
    QVERIFY(asking.isNull());
    QVERIFY(other.isNull());
    QCOMPARE(platform_->dialogsRun.size(), 2);
    QCOMPARE(platform_->beeps, 1);
    QCoreApplication::processEvents();
}

// The preferences dialog, modal to its window only, is open while the user
// gives Quit in another window: Quit beeps and every window stays.
void TestAppShell::quitWaitsForAnOpenDialog()
{
    QPointer<HandelseFonster> withDialog = newWindow();
    QPointer<HandelseFonster> other = newWindow();
    bool otherOpenAfterQuit = false;
    bool dialogWindowOpenAfterQuit = false;
    int beepsAfterKeys = -1;
    platform_->queueDialog([&](QDialog& dialog) {
        // Shown as running it does: modal, so the other window's keys are
        // held back; a Quit that comes from elsewhere still waits for it.
        dialog.show();
        QApplication::setActiveWindow(other);
        // The modal dialog holds back this key, so the beep count stays at 0.
        QTest::keyClick(other, Qt::Key_Q, Qt::ControlModifier);
        beepsAfterKeys = platform_->beeps;
        // Calling the action directly reaches Quit despite the modal dialog; it beeps and closes
        // nothing.
        app_->FileQuit_Action();
        otherOpenAfterQuit = other && other->isVisible();
        dialogWindowOpenAfterQuit = withDialog && withDialog->isVisible();
        dialog.hide();
        return int(QDialog::Rejected);
    });
    QVERIFY(windowMenus(*withDialog)->dispatch(QStringLiteral("Preferences")));
    flushDeletes();
    // Only the preferences dialog ran, named by its class.
    QCOMPARE(platform_->dialogsRun, QStringList{QStringLiteral("orlev::wiHPrefs")});
    QVERIFY(otherOpenAfterQuit);
    QVERIFY(dialogWindowOpenAfterQuit);
    QCOMPARE(beepsAfterKeys, 0);
    QCOMPARE(platform_->beeps, 1);
    QVERIFY(other && other->isVisible());
    QVERIFY(withDialog && withDialog->isVisible());
}

void TestAppShell::closingTheLastDocumentWindowQuits()
{
    HandelseFonster* first = newWindow();
    HandelseFonster* second = newWindow();
    // The About window does not keep the application running on its own.
    AboutFonster::AboutFonsterInstance();
    bool stillRunningAfterFirst = false;
    // Both closes run inside the event loop. stillRunningAfterFirst shows the loop went on after
    // the first window closed, and closing the last one makes exec return 0.
    QTimer::singleShot(0, first, [&] {
        first->close();
        QTimer::singleShot(0, second, [&] {
            stillRunningAfterFirst = true;
            second->close();
        });
    });
    // A safety net: fail instead of hanging when closing does not quit.
    QTimer safety;
    safety.setSingleShot(true);
    // If the loop does not end within five seconds, exit code 1 makes the compare fail.
    connect(&safety, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    safety.start(5000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(stillRunningAfterFirst);
}

void TestAppShell::toolbarButtonsDoWhatTheirTwinsDo()
{
    HandelseFonster* window = newWindow();
    HandelseToolbar* toolbar = window->findChild<HandelseToolbar*>();
    const DocumentSettings& settings = window->document().DokumentParametrar;
    // The zoom buttons step by 1.25 as the menu items do: 1.25 to 1.5625 and back to 1.25.
    toolbar->ZInItem->trigger();
    QCOMPARE(settings.bildSkala(), 1.5625);
    toolbar->ZOutItem->trigger();
    QCOMPARE(settings.bildSkala(), 1.25);
    // Zoom in to the limit: the seventh press beeps and clamps.
    for (int press = 0; press < 7; ++press)
        toolbar->ZInItem->trigger();
    QCOMPARE(platform_->beeps, 1);
    QCOMPARE(settings.bildSkala(), 5.96046447753906);
    // Zoom Out from the default: silent four times, the fifth press beeps at the limit.
    QVERIFY(windowMenus(*window)->dispatch(QStringLiteral("ViewVerkligStorlek")));
    QCOMPARE(settings.bildSkala(), 1.25);
    for (int press = 0; press < 4; ++press)
        toolbar->ZOutItem->trigger();
    QCOMPARE(platform_->beeps, 1);
    // Four Zoom Outs from 1.25 stay above 0.512 without a beep; the fifth beeps and lands on
    // 0.512.
    QVERIFY(settings.bildSkala() > 0.512);
    toolbar->ZOutItem->trigger();
    QCOMPARE(platform_->beeps, 2);
    QCOMPARE(settings.bildSkala(), 0.512);

    // New adds a second window and a cancelled Open adds none. Save on a document with no file
    // asks for one.
    toolbar->NewItem->trigger();
    QCOMPARE(app_->documentWindows().size(), 2);
    platform_->queueOpenFile(QString());
    toolbar->OpenItem->trigger();
    QCOMPARE(platform_->openFileCaptions.size(), 1);
    QCOMPARE(app_->documentWindows().size(), 2);
    platform_->queueSaveFile(QString());
    toolbar->SaveItem->trigger();
    QCOMPARE(platform_->saveFileProposals.size(), 1);
    // Print asks for the page setup first, as File > Print… does.
    toolbar->PrintItem->trigger();
    QCOMPARE(platform_->pageSetupDialogs, 1);
}

void TestAppShell::toolbarItemsOfUnbuiltCommandsAreDisabled()
{
    HandelseFonster* window = newWindow();
    HandelseToolbar* toolbar = window->findChild<HandelseToolbar*>();
    // Undo and Redo have nothing to take back in a new window.
    for (QAction* item : {toolbar->UndoItem, toolbar->RedoItem})
        QVERIFY2(!item->isEnabled(), qPrintable(item->objectName()));
    // Add… offers every New… entry.
    QStringList addEntries;
    for (QAction* entry : toolbar->addMenu()->actions())
        addEntries << (entry->isEnabled() ? entry->iconText() : QStringLiteral("-"));
    QCOMPARE(addEntries, QStringList({"New Event…", "New Deviation…", "New Barrier…",
                                      "New Cause…", "New Text Box…"}));
    for (QAction* item : {toolbar->NewItem, toolbar->OpenItem, toolbar->SaveItem, toolbar->AddItem,
                          toolbar->PrintItem, toolbar->CutItem, toolbar->CopyItem,
                          toolbar->PasteItem, toolbar->ZInItem, toolbar->ZOutItem})
        QVERIFY2(item->isEnabled(), qPrintable(item->objectName()));
}

void TestAppShell::undoAndRedoAtTheEndsOfTheHistory()
{
    HandelseFonster* window = newWindow();
    HandelseToolbar* toolbar = window->findChild<HandelseToolbar*>();
    // The buttons show disabled and do nothing; the commands run from
    // elsewhere beep and change nothing.
    toolbar->UndoItem->trigger();
    toolbar->RedoItem->trigger();
    QCOMPARE(platform_->beeps, 0);
    QVERIFY(!toolbar->widgetForAction(toolbar->UndoItem)->isEnabled());
    QVERIFY(windowMenus(*window)->dispatch(QStringLiteral("EditUndo")));
    QVERIFY(windowMenus(*window)->dispatch(QStringLiteral("EditRedo")));
    QCOMPARE(platform_->beeps, 2);
    QCOMPARE(window->document().undoPoint(), 0);
}

QTEST_MAIN(TestAppShell)
#include "tst_appshell.moc"
