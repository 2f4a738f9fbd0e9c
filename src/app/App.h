#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace orlev {

class HandelseFonster;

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
    bool IsPrinting = false;
    // "Version 1.0.0 Build 1 for Linux", composed by Event_Open.
    QString ProgrammetsVersion;

    // Start-up: the version text, the splash, then the recovery of autosave files.
    void Event_Open();
    // A new window with an empty document, shown.
    HandelseFonster* Event_NewDocument();
    // A new window, shown, then the file read into it.
    HandelseFonster* Event_OpenDocument(const QString& path);
    void NewDocument() { Event_NewDocument(); }
    void OpenDocument(const QString& path) { Event_OpenDocument(path); }

    // Reopens every autosave file left in the Documents folder by a window
    // that never closed; returns the windows it opened. A file that could not
    // be read cleanly is kept, and the user is told.
    QList<HandelseFonster*> recoverAutosavedDocuments();
    // The documents a launch asked for: each file in its own window, or a
    // new empty document when there are none.
    void openRequested(const QStringList& files);

    // The open document windows, oldest first.
    QList<HandelseFonster*> documentWindows() const;

    // Menu handlers (true: handled).
    bool _FileNew_Action();
    bool _FileOpen_Action();
    bool _AboutApp_Action();
    bool _FileImport_Action();
    bool _FileQuit_Action();
    // The open dialog on the document type; the chosen file opens in a new window.
    void mFileOpen();

private:
    HandelseFonster* makeWindow();
    // Reads the autosave file into a new window, which stays open when
    // anything could be read; true when it was read cleanly.
    bool recoverInto(const QString& path);

    QList<QPointer<HandelseFonster>> windows_;
};

// The application object, or nullptr before it is made and after it ends.
App* GetApp();

// Holds the application's IsPrinting on while a print command runs and
// clears it however the command ends, a failure included.
class PrintingScope {
public:
    PrintingScope();
    ~PrintingScope();
    PrintingScope(const PrintingScope&) = delete;
    PrintingScope& operator=(const PrintingScope&) = delete;

private:
    QPointer<App> app_;
};

} // namespace orlev
