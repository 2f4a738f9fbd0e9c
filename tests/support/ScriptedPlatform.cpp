/*
 * Answers the program's platform calls in tests from answers queued beforehand, each kind in its
 * own first-in-first-out queue. It records what each call was asked in public lists that a test
 * checks afterwards. A call whose queue is empty counts one unanswered request and returns what a
 * cancelled dialog gives. Before answering, a call may run a queued nested event loop of its kind,
 * so a test can act while the program waits in a dialog. installAsCurrent makes this object the
 * current Platform, and the destructor finishes background writes and then clears it.
 */
#include "ScriptedPlatform.h"

#include "storage/BackgroundWriter.h"

#include "EventLoopTurns.h"

#include <QDialog>
#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QFontDatabase>
#include <QMenu>
#include <QTimer>
#include <QPrinter>
#include <QTest>

#include <algorithm>

namespace orlev {

ScriptedPlatform::ScriptedPlatform() = default;

ScriptedPlatform::~ScriptedPlatform()
{
    // The autosave writes still waiting go to the Documents folder before it
    // goes with this platform, so a test leaves no folder of them behind.
    if (!installed_)
        return;
    BackgroundWriter::instance().finishAll();
    // The current platform is cleared only after the pending writes are finished.
    Platform::install(nullptr);
}

void ScriptedPlatform::installAsCurrent()
{
    Platform::install(this);
    installed_ = true;
}

void ScriptedPlatform::queueDialog(DialogScript script)
{
    dialogScripts_.append(std::move(script));
}

void ScriptedPlatform::queueDialogResult(int resultCode)
{
    // A fixed result, whatever dialog is shown.
    dialogScripts_.append([resultCode](QDialog&) { return resultCode; });
}

void ScriptedPlatform::queueOpenFile(const QString& path) { openFiles_.append(path); }
void ScriptedPlatform::queueSaveFile(const QString& path)
{
    // The path is wrapped in a chooser that is called only when a save dialog is answered.
    // queueSaveFileChoice lets a test work the path out at that moment.
    queueSaveFileChoice([path] { return path; });
}
void ScriptedPlatform::queueSaveFileChoice(std::function<QString()> choose) { saveFiles_.append(std::move(choose)); }
void ScriptedPlatform::queueColour(const QColor& colour) { colours_.append(colour); }
void ScriptedPlatform::queuePageSetup(PrinterScript script) { pageSetups_.append(std::move(script)); }
void ScriptedPlatform::queuePrint(PrinterScript script) { prints_.append(std::move(script)); }
void ScriptedPlatform::queuePopupChoice(const QString& itemText) { popupChoices_.append(itemText); }

void ScriptedPlatform::queuePopupMeanwhile(std::function<void()> meanwhile, const QString& itemText)
{
    popupMeanwhile_.append({std::move(meanwhile), itemText});
}

void ScriptedPlatform::setDocumentsFolder(const QString& path)
{
    documentsFolder_ = path;
    // The flag is kept apart from the path, so an empty path still counts as set.
    // documentsFolder() then reports no folder rather than a temporary one.
    documentsFolderSet_ = true;
}

// An invalid moment makes now() read the real clock again.
void ScriptedPlatform::setNow(const QDateTime& moment) { now_ = moment; }

void ScriptedPlatform::setFontFamilies(const QStringList& families)
{
    fontFamilies_ = families;
    // As with the folder, an empty list counts as set.
    fontFamiliesSet_ = true;
}

void ScriptedPlatform::queueDuringMessage(std::function<void()> meanwhile)
{
    duringMessages_.append(std::move(meanwhile));
}

void ScriptedPlatform::queueDialogLoop(Dialog kind, std::function<void()> meanwhile)
{
    dialogLoops_.append({kind, std::move(meanwhile)});
}

void ScriptedPlatform::runDialogLoop(Dialog kind)
{
    // Takes the first queued loop of this kind and leaves loops of other kinds queued in their
    // order; with none queued, it returns at once.
    const auto queued = std::find_if(dialogLoops_.begin(), dialogLoops_.end(),
                                     [kind](const auto& loop) { return loop.first == kind; });
    if (queued == dialogLoops_.end())
        return;
    std::function<void()> meanwhile = std::move(queued->second);
    dialogLoops_.erase(queued);
    QEventLoop loop;
    // The callback passed last quits the loop, so exec returns when the helper calls it.
    test::runThenFinishBehindWhatItLeaves(loop, std::move(meanwhile), [&loop] { loop.quit(); });
    // DialogExec runs the loop as a modal dialog's loop would.
    loop.exec(QEventLoop::DialogExec);
}

void ScriptedPlatform::execMessageBox(QWidget* parent, const QString& text)
{
    messages.append(text);
    // The title of the parent's top-level window, or empty without a parent.
    messageTitles.append(parent ? parent->window()->windowTitle() : QString());
    runDialogLoop(Dialog::Message);
    // A message uses no dialog script; its queued action, if any, runs after the loop.
    if (!duringMessages_.isEmpty())
        duringMessages_.takeFirst()();
}

int ScriptedPlatform::execDialog(QDialog& dialog)
{
    // Records the dialog's class name. The dialog is never shown, only handed to the script, whose
    // return value becomes the result.
    dialogsRun.append(QString::fromLatin1(dialog.metaObject()->className()));
    runDialogLoop(Dialog::Run);
    if (dialogScripts_.isEmpty()) {
        ++unansweredRequests;
        // With no script queued, the result is Rejected, as if the user cancelled.
        return QDialog::Rejected;
    }
    DialogScript script = dialogScripts_.takeFirst();
    return script(dialog);
}

void ScriptedPlatform::beep() { ++beeps; }

QString ScriptedPlatform::execOpenFileDialog(QWidget*, const QString& caption, const QString&,
                                             const QString&)
{
    openFileCaptions.append(caption);
    runDialogLoop(Dialog::OpenFile);
    if (openFiles_.isEmpty()) {
        ++unansweredRequests;
        // An empty path is how callers see a cancelled choice; the folder and filter arguments are
        // not used.
        return {};
    }
    return openFiles_.takeFirst();
}

QString ScriptedPlatform::execSaveFileDialog(QWidget*, const QString& caption,
                                             const QString& proposedPath, const QString& filter)
{
    saveFileCaptions.append(caption);
    saveFileProposals.append(proposedPath);
    saveFileFilters.append(filter);
    runDialogLoop(Dialog::SaveFile);
    if (saveFiles_.isEmpty()) {
        ++unansweredRequests;
        return {};
    }
    // The chooser runs now, after the caption, proposal and filter are recorded.
    return saveFiles_.takeFirst()();
}

QString ScriptedPlatform::documentsFolder()
{
    const QString path = documentsFolderPath();
    // The folder is created on demand. The result is empty when no path is known or the folder
    // cannot be made.
    if (path.isEmpty() || !QDir().mkpath(path))
        return {};
    return path;
}

QString ScriptedPlatform::documentsFolderPath()
{
    if (documentsFolderSet_)
        return documentsFolder_;
    // The temporary folder is made on the first request and kept, so every call gives the same
    // path. QTemporaryDir removes it when the platform goes.
    if (!temporaryDocuments_)
        temporaryDocuments_ = std::make_unique<QTemporaryDir>();
    return temporaryDocuments_->isValid() ? temporaryDocuments_->path() : QString();
}

QDateTime ScriptedPlatform::now()
{
    return now_.isValid() ? now_ : QDateTime::currentDateTime();
}

void ScriptedPlatform::setClipboardText(const QString& text)
{
    clipboard = text;
    // Text and image replace each other, as the clipboard holds one of them at a time.
    clipboardPicture = QImage();
}

QString ScriptedPlatform::clipboardText() { return clipboard; }

void ScriptedPlatform::setClipboardImage(const QImage& image)
{
    clipboardPicture = image;
    clipboard.clear();
}

bool ScriptedPlatform::openUrl(const QUrl& url)
{
    openedUrls.append(url);
    // Every URL counts as opened.
    return true;
}

bool ScriptedPlatform::execColourDialog(QWidget*, const QColor& initial, QColor& chosen,
                                        const QString& prompt)
{
    colourPrompts.append(prompt);
    colourStarts.append(initial);
    runDialogLoop(Dialog::Colour);
    if (colours_.isEmpty()) {
        ++unansweredRequests;
        return false;
    }
    const QColor colour = colours_.takeFirst();
    // A queued invalid colour stands for Cancel: the result is false and chosen is left as it was.
    if (!colour.isValid())
        return false;
    chosen = colour;
    return true;
}

QStringList ScriptedPlatform::fontFamilies()
{
    return fontFamiliesSet_ ? fontFamilies_ : QFontDatabase::families();
}

bool ScriptedPlatform::execPageSetupDialog(QWidget*, QPrinter& printer)
{
    ++pageSetupDialogs;
    runDialogLoop(Dialog::PageSetup);
    if (pageSetups_.isEmpty()) {
        ++unansweredRequests;
        return false;
    }
    // The script may change the printer and returns whether the dialog was accepted.
    return pageSetups_.takeFirst()(printer);
}

bool ScriptedPlatform::execPrintDialog(QWidget*, QPrinter& printer)
{
    ++printDialogs;
    runDialogLoop(Dialog::Print);
    if (prints_.isEmpty()) {
        ++unansweredRequests;
        return false;
    }
    return prints_.takeFirst()(printer);
}

namespace {

// The item texts of `menu` as ScriptedPlatform::popupMenus records them.
void listMenuItems(const QMenu& menu, const QString& indent, QStringList& items)
{
    // Separators read "-", and a submenu's items follow its own entry two spaces further in: an
    // item "Recent" whose submenu holds "Open" gives "Recent" then "  Open".
    for (QAction* action : menu.actions()) {
        items.append(indent + (action->isSeparator() ? QStringLiteral("-") : action->text()));
        if (QMenu* submenu = action->menu())
            listMenuItems(*submenu, indent + QStringLiteral("  "), items);
    }
}

QAction* findMenuItem(const QMenu& menu, const QString& text)
{
    // The search is depth first and the first match wins. An item with a submenu is never matched
    // itself, only what its submenu holds.
    for (QAction* action : menu.actions()) {
        if (QMenu* submenu = action->menu()) {
            if (QAction* found = findMenuItem(*submenu, text))
                return found;
        } else if (!action->isSeparator() && action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

} // namespace

void chooseWithKeyboard(QMenu& menu, QAction& item)
{
    menu.setActiveAction(&item);
    // Return on the active item triggers it and closes the menu through the menu's own key
    // handling, as a user's key press does.
    QTest::keyClick(&menu, Qt::Key_Return);
}

QAction* ScriptedPlatform::popUpMenu(QMenu& menu, const QPoint& globalPos)
{
    popupPositions.append(globalPos);
    QStringList items;
    listMenuItems(menu, QString(), items);
    popupMenus.append(items);
    // Only the top-level actions are kept, as guarded pointers that turn null if an action is
    // deleted later.
    QList<QPointer<QAction>> entries;
    for (QAction* entry : menu.actions())
        entries.append(entry);
    popupMenuActions.append(entries);
    // A queued meanwhile action is served before the queued choices, and the menu is then really
    // executed.
    if (!popupMeanwhile_.isEmpty()) {
        const auto [meanwhile, choice] = popupMeanwhile_.takeFirst();
        const QPointer<QMenu> shown(&menu);
        // The zero timer fires once menu.exec has started its loop. The timer belongs to the menu,
        // so it is dropped if the menu goes first, and shown is checked again because meanwhile
        // may delete the menu.
        QTimer::singleShot(0, &menu, [meanwhile = meanwhile, choice = choice, shown] {
            meanwhile();
            if (!shown)
                return;
            // An empty or unknown choice closes the menu, so exec returns nullptr.
            if (QAction* chosen = choice.isEmpty() ? nullptr : findMenuItem(*shown, choice))
                chooseWithKeyboard(*shown, *chosen);
            else
                shown->close();
        });
        return menu.exec(globalPos);
    }
    if (popupChoices_.isEmpty()) {
        ++unansweredRequests;
        return nullptr;
    }
    const QString choice = popupChoices_.takeFirst();
    // The choice is used up even when it is empty or names no item; either way the result is
    // nullptr, as for a dismissed menu.
    QAction* chosen = choice.isEmpty() ? nullptr : findMenuItem(menu, choice);
    // As on the desktop: a disabled item cannot be chosen, and choosing an
    // item triggers it before the menu returns it.
    if (!chosen || !chosen->isEnabled())
        return nullptr;
    chosen->trigger();
    return chosen;
}

} // namespace orlev
