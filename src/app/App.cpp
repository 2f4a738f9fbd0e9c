#include "app/App.h"

#include "app/AboutFonster.h"
#include "app/AutosaveRecovery.h"
#include "app/CommandRegistry.h"
#include "app/CommandTable.h"
#include "app/FileTypes.h"
#include "app/ProgramVersion.h"
#include "document/AnalysisDocument.h"
#include "platform/Platform.h"
#include "storage/Autosave.h"
#include "strings/DynStrings.h"
#include "window/HandelseFonster.h"
#include "window/HandelseFonsterCommands.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orlev {

namespace {

App*& currentApp()
{
    static App* app = nullptr;
    return app;
}

} // namespace

App* GetApp()
{
    return currentApp();
}

PrintingScope::PrintingScope()
    : app_(GetApp())
{
    if (app_)
        app_->IsPrinting = true;
}

PrintingScope::~PrintingScope()
{
    if (app_)
        app_->IsPrinting = false;
}

App::App()
{
    currentApp() = this;
    HandelseFonster::setDecorator(&installWindowCommands);
    CommandRegistry& commands = applicationCommands();
    commands.bind(QStringLiteral("FileNew"), [this] { return _FileNew_Action(); });
    commands.bind(QStringLiteral("FileOpen"), [this] { return _FileOpen_Action(); });
    commands.bind(QStringLiteral("AboutApp"), [this] { return _AboutApp_Action(); });
    commands.bind(QStringLiteral("FileImport"), [this] { return _FileImport_Action(); });
    commands.bind(QStringLiteral("FileQuit"), [this] { return _FileQuit_Action(); });
}

App::~App()
{
    CommandRegistry& commands = applicationCommands();
    for (const QString& name : applicationCommandNames())
        commands.unbind(name);
    HandelseFonster::setDecorator({});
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
    auto* window = new HandelseFonster;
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
    HandelseFonster* window = makeWindow();
    window->ReadFile(path);
    return window;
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

bool App::recoverInto(const QString& path)
{
    HandelseFonster* window = Event_OpenDocument(path);
    AnalysisDocument& document = window->document();
    // A clean read of an autosave file leaves recovered work: marked changed
    // and without a document file, so Save asks where it goes.
    const bool clean = document.isChanged() && document.dokumentfil.isEmpty();
    if (!clean && document.Handelserna.empty()) {
        // Nothing could be taken from the file: no window for it.
        document.setChanged(false);
        window->close();
        return false;
    }
    // What could be read (all of it, or all but what had to be repaired)
    // stays open as unsaved work under a plain name.
    document.title = DynStrings::strUntitled();
    document.setChanged(true);
    document.notifyStateChanged();
    return clean;
}

QList<HandelseFonster*> App::recoverAutosavedDocuments()
{
    QList<HandelseFonster*> recovered;
    // The list is complete before the first file opens: the autosave files
    // that the reopened windows write meanwhile are never taken up.
    const QStringList files = collectAutosaveFiles(Platform::instance().documentsFolder());
    for (const QString& path : files) {
        // An empty file was made by a run that ended before its first write:
        // it holds no work, so it goes without a word (unless a running
        // instance took it meanwhile).
        if (QFileInfo(path).size() == 0) {
            Autosave::removeLeftBehind(path);
            continue;
        }
        const int before = windows_.size();
        const bool clean = recoverInto(path);
        if (windows_.size() > before && windows_.at(before) && windows_.at(before)->isVisible())
            recovered << windows_.at(before);
        if (clean) {
            QFile::remove(path);
        } else {
            Platform::instance().showMessage(nullptr, DynStrings::strErrorRecoveryKept()
                                                          + QLatin1Char(' ')
                                                          + QDir::toNativeSeparators(path));
        }
    }
    return recovered;
}

void App::openRequested(const QStringList& files)
{
    if (files.isEmpty()) {
        NewDocument();
        return;
    }
    for (const QString& file : files)
        OpenDocument(file);
}

bool App::_FileNew_Action()
{
    NewDocument();
    return true;
}

bool App::_FileOpen_Action()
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
        OpenDocument(path);
}

bool App::_AboutApp_Action()
{
    AboutFonster::AboutFonsterInstance()->bringToFront();
    return true;
}

bool App::_FileImport_Action()
{
    const QString path = Platform::instance().chooseOpenFile(
        QApplication::activeWindow(), DynStrings::strMenuFileImport(), QString(),
        FileTypes::SpecialAny().dialogFilter());
    if (path.isEmpty())
        return true;
    HandelseFonster* window = Event_NewDocument();
    window->ImportFile(path);
    return true;
}

bool App::_FileQuit_Action()
{
    // Newest window first, each with the quitting question; a Cancel stops.
    const QList<HandelseFonster*> open = documentWindows();
    for (auto it = open.crbegin(); it != open.crend(); ++it) {
        if (!(*it)->closeForQuit())
            return true;
    }
    QApplication::closeAllWindows();
    QApplication::quit();
    return true;
}

} // namespace orlev
