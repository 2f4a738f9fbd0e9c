#pragma once

#include "platform/Platform.h"

#include <QList>
#include <QPointer>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace orlev {

// A platform for tests: it answers from queues that the test fills and records
// everything it was asked, so no test ever waits for a person. With an empty
// queue a question is answered as Cancel and counted in `unansweredRequests`.
class ScriptedPlatform : public Platform {
public:
    using DialogScript = std::function<int(QDialog&)>;
    using PrinterScript = std::function<bool(QPrinter&)>;

    ScriptedPlatform();
    ~ScriptedPlatform() override;

    // Installs this platform for its lifetime (uninstalls on destruction).
    void installAsCurrent();

    // --- scripting -------------------------------------------------------
    // The next runDialog calls this with the dialog (not yet shown); its
    // return value is the dialog's result code.
    void queueDialog(DialogScript script);
    // The next runDialog returns `resultCode` without touching the dialog.
    void queueDialogResult(int resultCode);
    // Forgets the dialog answers no dialog took.
    void dropQueuedDialogs() { dialogScripts_.clear(); }
    void queueOpenFile(const QString& path);   // empty text = Cancel
    void queueSaveFile(const QString& path);   // empty text = Cancel
    // The next save chooser calls `choose` while it is open and answers what
    // it returns.
    void queueSaveFileChoice(std::function<QString()> choose);
    void queueColour(const QColor& colour);    // invalid colour = Cancel
    void queuePageSetup(PrinterScript script);
    void queuePrint(PrinterScript script);
    // The next pop-up menu chooses the item with this text (searched through
    // submenus too) and triggers it, as the desktop's menu does; an empty
    // text, or a disabled item, dismisses the menu without a choice.
    void queuePopupChoice(const QString& itemText);
    // The next pop-up menu is shown for real and runs its own event loop,
    // as the desktop's menu does; `meanwhile` runs inside that loop while
    // the menu is open, and then the menu is dismissed without a choice, or,
    // with `itemText`, that item is chosen with the keyboard as on the
    // desktop (the menu hides, then the item's command runs, inside the
    // menu's loop).
    void queuePopupMeanwhile(std::function<void()> meanwhile, const QString& itemText = QString());
    // The next message runs `meanwhile` while it is shown, as something the
    // desktop delivers during the message's own event loop.
    void queueDuringMessage(std::function<void()> meanwhile);
    // The platform's dialogs, each of which the desktop shows in an event
    // loop of its own.
    enum class Dialog { Message, Run, OpenFile, SaveFile, Colour, PageSetup, Print };
    // The next dialog of `kind` runs an event loop of its own while it is
    // shown, as the desktop's does: `meanwhile` runs inside that loop, and
    // once the loop has handled what it left there, the dialog answers as
    // scripted.
    void queueDialogLoop(Dialog kind, std::function<void()> meanwhile);
    // Where documentsFolder() points; by default a private temporary folder.
    // An empty text makes the Documents folder unavailable.
    void setDocumentsFolder(const QString& path);
    void setNow(const QDateTime& moment);      // invalid = the real clock
    void setFontFamilies(const QStringList& families);

    // --- what was asked --------------------------------------------------
    QStringList messages;          // texts of showMessage, in order
    // The title of the window each message was shown over, as it was then
    // (empty for none), in the same order: a test that clears `messages`
    // clears this too before it looks at it.
    QStringList messageTitles;
    int beeps = 0;
    QStringList dialogsRun;        // class names of the dialogs run
    QStringList openFileCaptions;
    QStringList saveFileCaptions;
    QStringList saveFileProposals; // proposed paths handed to the save chooser
    QStringList saveFileFilters;
    QList<QUrl> openedUrls;
    int unansweredRequests = 0;
    QString clipboard;             // clipboard text
    QImage clipboardPicture;       // clipboard image (clears the text like a real clipboard)
    QStringList colourPrompts;     // prompts of the colour pickers shown
    QList<QColor> colourStarts;    // the colours they started from
    int pageSetupDialogs = 0;
    int printDialogs = 0;
    // Item texts of each pop-up menu shown, in order; a separator is "-",
    // a submenu's items follow its own text indented by two blanks.
    QList<QStringList> popupMenus;
    // The entries of each pop-up menu shown, in order; the menu's own
    // separators are gone with it (null).
    QList<QList<QPointer<QAction>>> popupMenuActions;
    // Where each pop-up menu was asked to appear (global coordinates).
    QList<QPoint> popupPositions;

    // --- Platform --------------------------------------------------------
    void beep() override;
    QString documentsFolder() override;
    QString documentsFolderPath() override;
    QDateTime now() override;
    void setClipboardText(const QString& text) override;
    QString clipboardText() override;
    void setClipboardImage(const QImage& image) override;
    bool openUrl(const QUrl& url) override;
    QStringList fontFamilies() override;

protected:
    void execMessageBox(QWidget* parent, const QString& text) override;
    int execDialog(QDialog& dialog) override;
    QString execOpenFileDialog(QWidget* parent, const QString& caption, const QString& directory,
                               const QString& filter) override;
    QString execSaveFileDialog(QWidget* parent, const QString& caption, const QString& proposedPath,
                               const QString& filter) override;
    bool execColourDialog(QWidget* parent, const QColor& initial, QColor& chosen,
                          const QString& prompt) override;
    bool execPageSetupDialog(QWidget* parent, QPrinter& printer) override;
    bool execPrintDialog(QWidget* parent, QPrinter& printer) override;
    QAction* popUpMenu(QMenu& menu, const QPoint& globalPos) override;

private:
    // The event loop queued for the dialog of `kind` now showing, if any.
    void runDialogLoop(Dialog kind);

    QList<DialogScript> dialogScripts_;
    QStringList openFiles_;
    QList<std::function<QString()>> saveFiles_;
    QList<QColor> colours_;
    QList<PrinterScript> pageSetups_;
    QList<PrinterScript> prints_;
    QStringList popupChoices_;
    QList<std::pair<std::function<void()>, QString>> popupMeanwhile_;
    QList<std::function<void()>> duringMessages_;
    QList<std::pair<Dialog, std::function<void()>>> dialogLoops_;
    std::unique_ptr<QTemporaryDir> temporaryDocuments_;
    QString documentsFolder_;
    bool documentsFolderSet_ = false;
    QDateTime now_;
    QStringList fontFamilies_;
    bool fontFamiliesSet_ = false;
    bool installed_ = false;
};

// Chooses `item` of the open `menu` (an item of its own, not of a submenu)
// as a user does with the keyboard: the menu hides, then the item's command
// runs.
void chooseWithKeyboard(QMenu& menu, QAction& item);

} // namespace orlev
