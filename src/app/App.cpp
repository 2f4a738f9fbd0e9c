#include "app/App.h"

#include "app/AboutFonster.h"
#include "app/AutosaveRecovery.h"
#include "app/DocumentsLook.h"
#include "app/InstanceChannel.h"
#include "app/LaunchRequests.h"
#include "app/SessionEnd.h"
#include "commands/CommandRegistry.h"
#include "commands/CommandTable.h"
#include "commands/WindowFront.h"
#include "core/FailureGuard.h"
#include "core/FileTypes.h"
#include "core/ProgramVersion.h"
#include "diagram/PrintingScope.h"
#include "document/AnalysisDocument.h"
#include "platform/Platform.h"
#include "storage/Autosave.h"
#include "storage/AutosaveTemporaries.h"
#include "storage/BackgroundWriter.h"
#include "storage/DocumentFiles.h"
#include "storage/OpenDocumentFiles.h"
#include "strings/DynStrings.h"
#include "window/HandelseFonster.h"
#include "window/LopTextFonster.h"
#include "window/WindowClosing.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSessionManager>
#include <QWindow>

#include <optional>
#include <utility>

namespace orlev {

namespace {

App*& currentApp()
{
    static App* app = nullptr;
    return app;
}

} // namespace

namespace {

// The window comes to the front with the dialog that waits over it, which
// then takes the keys.
void bringToFrontWithItsDialog(QWidget& window)
{
    bringToFront(window);
    QWidget* waiting = nullptr;
    for (QDialog* dialog : window.findChildren<QDialog*>()) {
        if (dialog->isVisible()) {
            dialog->raise();
            waiting = dialog;
        }
    }
    if (waiting)
        waiting->activateWindow();
}

// The window that keeps the program running until the user answers it: one
// whose own close waits for its save question, or one with a modal dialog
// open over it. Every such dialog holds back the other windows' input, but
// Quit may still come from outside them (a request from the desktop).
QWidget* windowWaitingForAnswer()
{
    if (QWidget* closing = WindowClosing::windowWhoseQuestionIsOpen())
        return closing;
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog)
        return nullptr;
    return dialog->parentWidget() ? dialog->parentWidget()->window() : dialog;
}

// The windows Quit closes are deleted once Quit has ended, not while it
// runs: the command that gave Quit may be one of theirs, and a later
// window's question turns the event loop while that command still runs.
class DeletedAfterQuit {
public:
    DeletedAfterQuit() = default;
    DeletedAfterQuit(const DeletedAfterQuit&) = delete;
    DeletedAfterQuit& operator=(const DeletedAfterQuit&) = delete;
    ~DeletedAfterQuit()
    {
        for (const QPointer<QWidget>& window : held_) {
            if (!window)
                continue;
            if (window->isVisible())
                window->setAttribute(Qt::WA_DeleteOnClose);
            else
                window->deleteLater();
        }
    }

    void hold(QWidget& window)
    {
        if (!window.testAttribute(Qt::WA_DeleteOnClose))
            return;
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        held_ << &window;
    }

private:
    QList<QPointer<QWidget>> held_;
};

// Whether `window` keeps the program running, by Qt's own rule for the
// last window: a window shown on its own (no pop-up, tool tip or window
// kept over another) that does not leave the running to others, as the
// splash does.
bool keepsTheRunGoing(const QWidget& window)
{
    if (!window.isWindow() || !window.isVisible() || !window.testAttribute(Qt::WA_QuitOnClose))
        return false;
    const Qt::WindowType type = window.windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop)
        return false;
    const QWindow* native = window.windowHandle();
    return !native || !native->transientParent();
}

LopTextFonster* newestReport()
{
    const QList<QPointer<LopTextFonster>> reports = LopTextFonster::openWindows();
    for (auto it = reports.crbegin(); it != reports.crend(); ++it) {
        if (*it && (*it)->isVisible())
            return *it;
    }
    return nullptr;
}

} // namespace

App* GetApp()
{
    return currentApp();
}

bool App::IsPrinting() const
{
    return PrintingScope::active();
}

App::App()
    : writer_(std::make_unique<ApplicationWriter>()),
      launches_(std::make_unique<LaunchRequests>(
          [this] { return Event_NewDocument(); },
          [this](const QString& file) { return Event_OpenDocument(file); }))
{
    currentApp() = this;
    Platform::setRunEnding(false);
    CommandRegistry& commands = applicationCommands();
    commands.bind(QStringLiteral("FileNew"), [this] { return FileNew_Action(); });
    commands.bind(QStringLiteral("FileOpen"), [this] { return FileOpen_Action(); });
    commands.bind(QStringLiteral("AboutApp"), [this] { return AboutApp_Action(); });
    commands.bind(QStringLiteral("FileImport"), [this] { return FileImport_Action(); });
    commands.bind(QStringLiteral("FileQuit"), [this] { return FileQuit_Action(); });
    // The save step must be answered before the handler returns.
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager& manager) {
                DesktopSessionEnd end(manager);
                commitSessionData(end);
            },
            Qt::DirectConnection);
    qApp->installEventFilter(this);
}

App::~App()
{
    // A launch from now on runs as the running copy: this one may wait
    // below for as long as the Documents folder does not answer.
    stopTakingLaunches();
    // Every write handed over ends, and its outcome is told, before the run
    // does: a window's autosave file then holds its last state, and a
    // discarded one stays away. The worker is joined here, before
    // QApplication goes.
    writer_.reset();
    CommandRegistry& commands = applicationCommands();
    for (const QString& name : applicationCommandNames())
        commands.unbind(name);
    if (currentApp() == this)
        currentApp() = nullptr;
}

void App::Event_Open()
{
    ProgrammetsVersion = orlev::ProgrammetsVersion();
    AboutFonster::AboutFonsterInstance()->Flash();
    recoverAutosavedDocuments();
}

HandelseFonster* App::makeWindow()
{
    if (sessionEnded_)
        return nullptr;
    auto* window = new HandelseFonster(HandelseFonster::Chrome::MenusAndToolbar);
    window->setAttribute(Qt::WA_DeleteOnClose);
    windows_.removeAll(nullptr);
    windows_.append(window);
    window->show();
    return window;
}

HandelseFonster* App::Event_NewDocument()
{
    return makeWindow();
}

HandelseFonster* App::Event_OpenDocument(const QString& path)
{
    if (HandelseFonster* open = windowOfFile(path)) {
        bringToFront(*open);
        return open;
    }
    HandelseFonster* window = makeWindow();
    if (!window || openGaveNothing(window->ReadFile(path)))
        return nullptr;
    return window;
}

HandelseFonster* App::windowOfFile(const QString& path) const
{
    for (HandelseFonster* window : documentWindows()) {
        if (OpenDocumentFiles::reachesFileOf(path, window->document()))
            return window;
    }
    return nullptr;
}

QList<HandelseFonster*> App::documentWindows() const
{
    QList<HandelseFonster*> open;
    for (const QPointer<HandelseFonster>& window : windows_) {
        if (window && window->isVisible())
            open << window;
    }
    return open;
}

HandelseFonster* App::recoverInto(const QString& path, Recovery& recovery)
{
    recovery = Recovery::Partly;
    HandelseFonster* window = makeWindow();
    if (!window)
        return nullptr;
    const OpenOutcome outcome = window->ReadFile(path);
    if (openGaveNothing(outcome))
        return nullptr; // the window closed again; the file stays
    AnalysisDocument& document = window->document();
    // A clean read hands the work to the window's own new autosave file, so
    // the file it came from may go once that is written.
    if (outcome == OpenOutcome::Recovered)
        recovery = !document.autosparfil.isEmpty() && !document.autosaveFailureTold
                       ? Recovery::BeingAutosaved
                       : Recovery::NotAutosaved;
    // What could be read (all of it, or all but what had to be repaired)
    // stays open as unsaved work; the read titled it as such.
    document.setChanged(true);
    return window;
}

QList<HandelseFonster*> App::recoverAutosavedDocuments()
{
    QList<QPointer<HandelseFonster>> recovered;
    QList<QDateTime> written;
    // The look runs beside the start, which waits for it a few seconds at
    // most with its events turning: a folder that does not answer holds the
    // look, never the windows. Its work then stays where it is, for a later
    // start; the start says so once its windows are open.
    const QString path = Platform::instance().documentsFolderPath();
    std::optional<FoundInDocuments> found;
    {
        DocumentsLook look(path);
        found = look.waitAtMost(DocumentsLook::patience(), [this] { return sessionEnded_; });
    }
    if (!found) {
        if (!sessionEnded_)
            silentDocumentsFolder_ = path;
        return {};
    }
    // The list is complete before the first file opens: the autosave files
    // that the reopened windows write meanwhile are never taken up. A
    // running program's files stay as they are; the user is told where the
    // work is that could not be opened for another reason.
    const QList<LeftAutosaveFile>& left = found->left;
    const QList<Autosave::OwnerlessLock>& ownerless = found->ownerless;
    if (const QString notOpened = notOpenedText(left, ownerless); !notOpened.isEmpty())
        Platform::instance().showMessage(nullptr, notOpened);
    for (const auto& [path, holder] : left) {
        // What the session's end left unopened waits for the next start.
        if (sessionEnded_)
            break;
        if (holder.kind != LockOwner::Kind::None)
            continue;
        // An empty file was made by a run that ended before its first write:
        // it holds no work, so it goes without a word (unless a running
        // instance took it meanwhile). What is no file at all (a pipe) holds
        // no work of the program's either, but is not the program's to
        // remove: the read refuses it and says why.
        if (const QFileInfo file(path); file.isFile() && file.size() == 0) {
            Autosave::removeLeftBehind(path);
            continue;
        }
        const QDateTime lastWritten = QFileInfo(path).lastModified();
        Recovery recovery = Recovery::Partly;
        HandelseFonster* window = recoverInto(path, recovery);
        if (window) {
            recovered << window;
            written << lastWritten;
        }
        if (recovery == Recovery::Partly) {
            Platform::instance().showMessage(nullptr, DynStrings::strErrorRecoveryKept() + QLatin1Char(' ')
                                                          + QDir::toNativeSeparators(path));
            continue;
        }
        // Its work goes on in the window; the file goes once the window's
        // own autosave file holds it. The start does not wait for that
        // write: should it fail, the user is told then that the file stays.
        AnalysisDocument& document = window->document();
        document.keptAutosaveFile = path;
        if (recovery == Recovery::NotAutosaved)
            Autosave::tellRecoveredWorkKept(document);
    }
    // The messages above wait in event loops of their own, where a window
    // recovered before may close: one that did stays closed.
    QList<HandelseFonster*> open;
    for (const QPointer<HandelseFonster>& window : recovered) {
        if (window && window->isVisible())
            open << window;
    }
    if (recovered.isEmpty() || sessionEnded_)
        return open;
    for (HandelseFonster* window : open)
        bringToFront(*window);
    Platform::instance().showMessage(open.isEmpty() ? nullptr : open.last(), recoverySummary(written));
    return open;
}

void App::openRequested(const QStringList& files)
{
    launches_->open(files);
}

void App::takeLaunchesFrom(InstanceChannel& channel)
{
    channel_ = &channel;
    connect(&channel, &InstanceChannel::filesReceived, this, [this](const QStringList& files) {
        runCatching([&] { openRequested(files); },
                    [](const QString& text) { Platform::instance().showMessage(nullptr, text); });
    });
}

bool App::openAtStart(const QStringList& files)
{
    if (sessionEnded_)
        return false;
    // Recovered work is what the user comes back to: no empty document on top.
    if (!files.isEmpty() || documentWindows().isEmpty())
        openRequested(files);
    // The splash comes back in front of the windows that opened after it;
    // the document in front stays the active window, where typing goes.
    if (AboutFonster* splash = AboutFonster::openWindow())
        splash->raise();
    tellIfDocumentsFolderWasSilent();
    return !documentWindows().isEmpty();
}

void App::tellIfDocumentsFolderWasSilent()
{
    const QString folder = std::exchange(silentDocumentsFolder_, QString());
    if (folder.isEmpty() || sessionEnded_)
        return;
    const QList<HandelseFonster*> open = documentWindows();
    Platform::instance().showMessage(open.isEmpty() ? nullptr : open.last(),
                                     DynStrings::strRecoveryFolderSilent() + QLatin1Char(' ')
                                         + QDir::toNativeSeparators(folder));
}

bool App::FileNew_Action()
{
    Event_NewDocument();
    return true;
}

bool App::FileOpen_Action()
{
    mFileOpen();
    return true;
}

void App::mFileOpen()
{
    const QString path = Platform::instance().chooseOpenFile(
        QApplication::activeWindow(), DynStrings::strMenuFileOpen(), QString(),
        FileTypes::TextQuor().dialogFilter());
    if (!path.isEmpty())
        Event_OpenDocument(path);
}

bool App::AboutApp_Action()
{
    AboutFonster::AboutFonsterInstance()->bringToFront();
    return true;
}

bool App::FileImport_Action()
{
    const QString path = Platform::instance().chooseOpenFile(
        QApplication::activeWindow(), DynStrings::strMenuFileImport(), QString(),
        FileTypes::SpecialAny().dialogFilter());
    if (path.isEmpty())
        return true;
    if (HandelseFonster* window = Event_NewDocument())
        window->ImportFile(path);
    return true;
}

bool App::FileQuit_Action()
{
    // Newest window first, each with the quitting question; a Cancel stops.
    // The report windows, made from documents, come before the documents.
    // The windows are looked up again after every answer: one opened while a
    // question waited is asked as well, unless a launch asked for it.
    const LaunchRequests::DuringQuit launched(*launches_);
    DeletedAfterQuit closed;
    for (;;) {
        // A question not yet answered keeps the program running: its window
        // comes to the front instead.
        if (QWidget* asking = windowWaitingForAnswer()) {
            bringToFrontWithItsDialog(*asking);
            Platform::instance().beep();
            return true;
        }
        // Files a launch asked for while their window's question waited open
        // again once the answer has closed that window.
        launches_->reopenClosed();
        if (LopTextFonster* report = newestReport()) {
            closed.hold(*report);
            if (!report->closeForQuit())
                return true;
            continue;
        }
        const QList<HandelseFonster*> documents = documentWindows();
        if (documents.isEmpty())
            break;
        HandelseFonster* newest = documents.last();
        if (launched.stopsAt(newest))
            return true;
        closed.hold(*newest);
        if (!newest->closeForQuit())
            return true;
    }
    QApplication::closeAllWindows();
    QApplication::quit();
    return true;
}

// The report and document windows open now, newest first and the reports
// before the documents (as Quit asks them), guarded: a question's event loop
// may close and delete any of them.
QList<QPointer<QWidget>> App::windowsNewestFirst() const
{
    QList<QPointer<QWidget>> windows;
    const QList<QPointer<LopTextFonster>> reports = LopTextFonster::openWindows();
    for (auto it = reports.crbegin(); it != reports.crend(); ++it) {
        if (*it && (*it)->isVisible())
            windows << QPointer<QWidget>(it->data());
    }
    const QList<HandelseFonster*> documents = documentWindows();
    for (auto it = documents.crbegin(); it != documents.crend(); ++it)
        windows << QPointer<QWidget>(*it);
    return windows;
}

void App::commitSessionData(SessionEnd& end)
{
    // An answer belongs to the save step it was given in: whatever came of
    // an earlier one (a checkpoint, a logout called off here or by another
    // program), this step asks afresh, or nobody was asked about the work
    // as it stands.
    WindowClosing::forgetEverySessionEndAnswer();
    if (!end.allowsInteraction())
        return;
    // A question left unanswered keeps the program from ending: the logout
    // waits for the user instead, who finds that question in front.
    if (QWidget* asking = windowWaitingForAnswer()) {
        bringToFrontWithItsDialog(*asking);
        end.cancel();
        return;
    }
    for (const QPointer<QWidget>& window : windowsNewestFirst()) {
        WindowClosing* closing = window ? WindowClosing::of(*window) : nullptr;
        if (closing && !closing->answerForSessionEnd()) {
            // The session goes on: the answers given so far held only for
            // an end that is not coming.
            WindowClosing::forgetEverySessionEndAnswer();
            end.cancel();
            return;
        }
    }
    end.release();
}

bool App::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::Quit) {
        endWithSession();
        return true;
    }
    // A window that hides (as a close does) may have been the last: looked
    // at once the event loop is back, when whatever closed it has finished.
    const QEvent::Type type = event->type();
    if (endsWithTheLastWindow_ && !windowCheckQueued_
        && type == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
        windowCheckQueued_ = true;
        QMetaObject::invokeMethod(this, &App::endIfNoWindowIsLeft, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void App::endWhenNoWindowIsLeft()
{
    endsWithTheLastWindow_ = true;
    endIfNoWindowIsLeft();
}

void App::endIfNoWindowIsLeft()
{
    windowCheckQueued_ = false;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (keepsTheRunGoing(*widget))
            return;
    }
    QCoreApplication::quit();
}

void App::stopTakingLaunches()
{
    if (channel_)
        channel_->stopAnswering();
}

void App::endWithSession()
{
    // The start may still be under way (the session ended while one of its
    // messages was open): it opens nothing more and does not run on.
    sessionEnded_ = true;
    Platform::setRunEnding(true);
    // No window opens any more, and closing the windows may wait for their
    // work to reach its autosave files: a launch meanwhile runs as the
    // running copy instead of handing its files to this one.
    stopTakingLaunches();
    for (const QPointer<QWidget>& window : windowsNewestFirst()) {
        if (WindowClosing* closing = window ? WindowClosing::of(*window) : nullptr)
            closing->closeAtSessionEnd();
    }
    // The splash and any dialog left; a question still open is cancelled.
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
}

} // namespace orlev
