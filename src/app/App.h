#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

namespace orlev {

class ApplicationWriter;
class HandelseFonster;
class InstanceChannel;
class LaunchRequests;
class SessionEnd;

// The application object: one for the whole run. It composes the version
// text, shows the start-up splash, reopens work left in autosave files, and
// serves the commands that work with no window open (New, Open…, Import…,
// About, Quit). Every document lives in its own HandelseFonster.
class App : public QObject {
    Q_OBJECT
public:
    // Binds the application's commands and installs the menus and toolbar
    // into every document window made from now on.
    App();
    ~App() override;

    // True while a document window prints.
    bool IsPrinting() const;
    // "Version 1.0.0 Build 1 for Linux", composed by Event_Open.
    QString ProgrammetsVersion;

    // Start-up: the version text, the splash, then the recovery of autosave files.
    void Event_Open();
    // A new window with an empty document, shown (nullptr once the session
    // has ended).
    HandelseFonster* Event_NewDocument();
    // The window of the file: the open window that already shows it (the
    // same file by whatever name: OpenDocumentFiles::reachesFileOf), brought
    // to the front, or else a new window, shown, with the file read into it.
    // Nullptr when nothing of the file could be opened: the user was told,
    // and its window closed again.
    HandelseFonster* Event_OpenDocument(const QString& path);

    // Reopens every autosave file left in the Documents folder by a window
    // that never closed; returns the windows it opened, brought to the front.
    // The folder is looked at beside the start, which waits a few seconds
    // at most (DocumentsLook) with its events turning: where the folder has
    // not answered by then, nothing is recovered and the work stays where
    // it is for a later start, which openAtStart tells once its windows are
    // open.
    // The user is told once how many documents came back and from when. A
    // file that could not be read cleanly, or whose work no new autosave
    // file holds (the folder is full or read-only), is kept, and the user is
    // told; the latter goes once its window has an autosave file of its own.
    // Work held by the program on another computer, or behind a lock that
    // names no owner and cannot be taken over, stays where it is, and the
    // user is told once where it is and why.
    QList<HandelseFonster*> recoverAutosavedDocuments();
    // The documents a launch asked for, as LaunchRequests tells.
    void openRequested(const QStringList& files);
    // Opens what later launches hand over through `channel`, until the run
    // ends (the session's end, Quit, the last window gone, the application
    // object going): from then on the channel answers nobody, so a launch
    // runs as the running copy rather than waiting for this one's writes.
    void takeLaunchesFrom(InstanceChannel& channel);
    // The documents of the start, after the recovery: the files named, or a
    // new empty document when none were named and no work was recovered.
    // The start-up splash, while it is still open, is raised in front of
    // them. Then, where the recovery's look at the Documents folder did not
    // answer in time, the user is told so. False when no document window is
    // open afterwards (every file named failed to open), so the application
    // has nothing to show.
    bool openAtStart(const QStringList& files);

    // The open document windows, oldest first.
    QList<HandelseFonster*> documentWindows() const;

    // Menu handlers (true: handled).
    bool FileNew_Action();
    bool FileOpen_Action();
    bool AboutApp_Action();
    bool FileImport_Action();
    // Quit: every report and document window is closed with the quitting
    // question, newest first; a Cancel stops, and so does a window a launch
    // asked for while Quit ran (it stays open). While a window's own close
    // waits for its question to be answered, or a modal dialog is open over
    // a window, Quit beeps and brings that window to the front instead.
    bool FileQuit_Action();
    // The open dialog on the document type; the chosen file opens in a new window.
    void mFileOpen();

    // From now on the run ends once no window is left that keeps it going,
    // however the windows went: closed from the desktop while a menu or a
    // file being read held the program, or the splash closed last. (Qt
    // looks only when a window that counts closes, so a window gone while
    // a pop-up menu still showed, or before the event loop ran, left the
    // program running with no window.) The start calls it as the event
    // loop begins.
    void endWhenNoWindowIsLeft();

    // A logout's save step (the desktop's session manager asks through
    // QGuiApplication::commitDataRequest). Where the session manager lets
    // the user be asked, every report and document window asks its
    // quitting question, newest first, as Quit does, but stays open; a
    // Cancel, or a question already waiting for its answer, calls the
    // logout off. Where it does not, nothing is asked: the work not saved
    // waits in its autosave files for the next start.
    void commitSessionData(SessionEnd& end);
    // Whether the session manager's last word has come: from then on no
    // window opens (Event_NewDocument and Event_OpenDocument give nullptr,
    // the recovery and openAtStart open nothing more).
    bool sessionHasEnded() const { return sessionEnded_; }

protected:
    // The session's end: the session manager's last word reaches the
    // program as a Quit event (as does Quit's own end). Every window still
    // open closes without asking, as its answer at the save step decided,
    // and the program ends even where a question is open.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HandelseFonster* makeWindow();
    // The channel of takeLaunchesFrom stops answering: the run is ending.
    void stopTakingLaunches();
    // The session ends now: every window closes without asking, and the run ends.
    void endWithSession();
    QList<QPointer<QWidget>> windowsNewestFirst() const;
    // Ends the run when no window keeps it going (endWhenNoWindowIsLeft).
    void endIfNoWindowIsLeft();
    bool endsWithTheLastWindow_ = false;
    // The session manager's last word came: no window opens any more.
    bool sessionEnded_ = false;
    bool windowCheckQueued_ = false;
    // Tells the user, once the start's windows are open, that the Documents
    // folder did not answer the look for work left there in time.
    void tellIfDocumentsFolderWasSilent();
    // The Documents folder whose look did not answer, until that is told.
    QString silentDocumentsFolder_;
    // The open window whose document file `path` reaches, or nullptr.
    HandelseFonster* windowOfFile(const QString& path) const;
    // How far an autosave file's work came back.
    enum class Recovery {
        Partly,         // nothing, or not all of it could be read
        NotAutosaved,   // all of it was read, but no new autosave file can hold it
        BeingAutosaved, // all of it, handed to the window's own new autosave file
    };
    // Reads the autosave file into a new window and returns it, or nullptr
    // when nothing could be read. `recovery` tells how far the work came back.
    HandelseFonster* recoverInto(const QString& path, Recovery& recovery);

    // The background writer of the run: made with the application object
    // and finished (every write done and told) and joined with it, while
    // QApplication still exists.
    std::unique_ptr<ApplicationWriter> writer_;
    QList<QPointer<HandelseFonster>> windows_;
    QPointer<InstanceChannel> channel_;
    // What launches asked for: the files to open again, where Quit stops.
    std::unique_ptr<LaunchRequests> launches_;
};

// The application object, or nullptr before it is made and after it ends.
App* GetApp();

} // namespace orlev
