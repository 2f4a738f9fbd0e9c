#pragma once

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QAction;
class QDialog;
class QMenu;
class QObject;
class QPrinter;
class QWidget;

namespace orlev {

// The one seam between the application and the desktop. Everything that would
// wait for a person, make a sound, or touch state outside the document (files
// chosen by the user, the clipboard, the Documents folder, the clock, opening
// addresses) goes through the installed Platform, so tests can script the
// answers and inspect what was asked.
class Platform {
public:
    virtual ~Platform();

    // The installed platform. A QtPlatform is created on first use when none
    // was installed.
    static Platform& instance();
    // Installs `platform` (not owned) as the one in use; nullptr restores the default.
    static void install(Platform* platform);

    // The dialogs below (a message, a dialog, the file choosers, the colour
    // picker, the page-setup and print dialogs) and the pop-up menus each
    // wait for the answer in an event loop of their own, inside the code
    // that opened them, which must find its window still there afterwards;
    // so must the dialog, which its parent window would delete with itself.
    // So while any of them runs, the deferred deletion of a window of the
    // program (deleteLater, and a close of a window that deletes itself on
    // closing) waits: a window whose deletion comes meanwhile (it closed as
    // the session ended, say) is deleted once the last of them has
    // returned. The program deletes its windows no other way while one runs.

    // A modal message box with one OK button.
    void showMessage(QWidget* parent, const QString& text);
    // Runs `dialog` modally and returns its result code (QDialog::exec()).
    int runDialog(QDialog& dialog);
    // The system beep for a command that has nothing to act on or reached a limit.
    virtual void beep() = 0;

    // File choosers. Each returns the chosen path, or an empty text on Cancel.
    QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& directory,
                           const QString& filter);
    QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& proposedPath,
                           const QString& filter);

    // The user's Documents folder, created when missing; empty when it cannot be made.
    virtual QString documentsFolder() = 0;
    // Where the user's Documents folder is, without looking at the folder
    // (it may be missing, or on a file system that does not answer): for
    // the work that makes and reads it beside the UI thread. Empty when
    // there is no such folder.
    virtual QString documentsFolderPath() = 0;
    virtual QDateTime now() = 0;

    virtual void setClipboardText(const QString& text) = 0;
    virtual QString clipboardText() = 0;
    virtual void setClipboardImage(const QImage& image) = 0;

    // Opens a web or mail address in the user's program for it.
    virtual bool openUrl(const QUrl& url) = 0;

    // The colour picker, starting from `initial` and showing `prompt`: true
    // and `chosen` set on OK, false on Cancel.
    bool pickColour(QWidget* parent, const QColor& initial, QColor& chosen,
                    const QString& prompt = QString());
    virtual QStringList fontFamilies() = 0;

    // Page setup and print dialogs: true on OK (the printer holds the choices).
    bool runPageSetupDialog(QWidget* parent, QPrinter& printer);
    bool runPrintDialog(QWidget* parent, QPrinter& printer);

    // Pops up `menu` at `globalPos` (screen coordinates) and returns the item
    // chosen, or nullptr when the menu was dismissed without a choice. Every
    // pop-up menu of the program opens here, so the program knows when one
    // is open: a menu runs an event loop of its own, inside the code that
    // opened it, and that code must find its window still there afterwards.
    QAction* runPopupMenu(QMenu& menu, const QPoint& globalPos);
    // A menu that Qt itself pops up and waits for (a tool button's
    // drop-down) counts as open while it shows, as one run here does; and,
    // where `opener` pops it up inside the handling of a press (a click, a
    // key, a shortcut), from that press until its handling has ended: Qt
    // runs the command chosen from the menu there, after hiding the menu.
    static void countAsPopupMenu(QMenu& menu, QWidget& opener);
    // Whether a pop-up menu is open now (one opened from within another
    // counts as well).
    static bool popupMenuOpen();

    // Whether the run is ending: the program has said it ends (the session
    // ended, or Quit closed every window). A dialog opened from then on
    // cannot run (its event loop returns at once), so its empty answer is no
    // choice of the user's: work that goes on asking (one dialog for each
    // part of an export) stops at it instead. A new application object
    // starts a run that is not ending.
    static bool runEnding();
    static void setRunEnding(bool ending);
    // Runs `then` from the event loop once no pop-up menu is open, after the
    // code that opened the last one has finished; dropped when `context`
    // has gone by then.
    static void whenPopupMenusClosed(QObject* context, std::function<void()> then);

protected:
    // What the desktop shows for each of the above, each waiting for the
    // answer (QDialog::exec()).
    virtual void execMessageBox(QWidget* parent, const QString& text) = 0;
    virtual int execDialog(QDialog& dialog) = 0;
    virtual QString execOpenFileDialog(QWidget* parent, const QString& caption,
                                       const QString& directory, const QString& filter) = 0;
    virtual QString execSaveFileDialog(QWidget* parent, const QString& caption,
                                       const QString& proposedPath, const QString& filter) = 0;
    virtual bool execColourDialog(QWidget* parent, const QColor& initial, QColor& chosen,
                                  const QString& prompt) = 0;
    virtual bool execPageSetupDialog(QWidget* parent, QPrinter& printer) = 0;
    virtual bool execPrintDialog(QWidget* parent, QPrinter& printer) = 0;
    // Shows `menu` and waits for the choice (QMenu::exec()).
    virtual QAction* popUpMenu(QMenu& menu, const QPoint& globalPos) = 0;
};

} // namespace orlev
