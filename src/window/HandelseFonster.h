#pragma once

#include "diagram/PictureView.h"
#include "window/ViewGeometry.h"
#include "window/WindowClosing.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>

class QScrollBar;

namespace orlev {

class AnalysisDocument;
struct ChangeTail;
class CommandActions;
struct CommandContext;
class DocumentSession;
class EventTable;
class EventTableHandlers;
class HMenuBar;
class PictureGestures;
class WindowPictureHost;
class QUORObjekt;
class SplitHandle;
class chpListbox;
struct ZoomStep;
enum class OpenOutcome;

// One document window. It owns one AnalysisDocument for its whole life and
// shows it as the event table and the picture, alone, side by side or one
// above the other, with zoom and scrolling. The operations other areas rely
// on keep their documented names and delegate to the document, storage and
// diagram functions.
//
// The window owns one action per command (commands()); it serves the view
// and zoom commands itself, the editing subsystem and DocumentCommands
// define the others. A window made with its menus shows those actions in
// its menu bar and toolbar.
class HandelseFonster : public QMainWindow {
    Q_OBJECT
public:
    // Whether a window shows its commands in a menu bar and a toolbar (as
    // every window of the application does), or only has them as actions.
    enum class Chrome { ActionsOnly, MenusAndToolbar };

    // Builds the window and its controls, its menu bar and toolbar when
    // asked, and then the Open event: an empty document with the default
    // settings, the picture alone, the first undo state, and the window not
    // marked changed.
    explicit HandelseFonster(Chrome chrome = Chrome::ActionsOnly, QWidget* parent = nullptr);
    ~HandelseFonster() override;

    // ---- The document --------------------------------------------------
    AnalysisDocument& document() { return *document_; }
    const AnalysisDocument& document() const { return *document_; }
    // The one change tail of the document and its signals.
    DocumentSession& session() const { return *session_; }

    // ---- Controls --------------------------------------------------------
    chpListbox* huvudtabellen() const { return huvudtabellen_; }
    PictureView* huvudbilden() const { return huvudbilden_; }
    // What the mouse and the keys do on the picture.
    PictureGestures* pictureGestures() const { return pictureGestures_; }
    QScrollBar* hScroll() const { return hScroll_; }
    QScrollBar* vScroll() const { return vScroll_; }
    SplitHandle* eastwestAdjuster() const { return eastwestAdjuster_; }
    SplitHandle* northsouthAdjuster() const { return northsouthAdjuster_; }
    // The area the view modes arrange; its size is W x H of the geometry.
    QWidget* viewArea() const { return viewArea_; }

    // In the single view: true shows the table, false the picture.
    bool visaTabell = false;

    // ---- Life cycle ------------------------------------------------------
    // File > Close: asks the save question when the document is changed,
    // then closes the window. Returns whether it closed.
    bool askAndClose() { return closing_.askAndClose(); }
    // The same as part of quitting (the quitting question).
    bool closeForQuit() { return closing_.closeForQuit(); }
    // While the window's save question is open: `then` runs when the answer
    // closes the window; true. False with no question open.
    bool whenTheAnswerClosesIt(std::function<void()> then)
    {
        return closing_.whenTheAnswerClosesIt(std::move(then));
    }

    // ---- Document operations (thin entry points) --------------------------
    // Opens a document file into this (new) window. When nothing of the file
    // could be taken in (it could not be read, or it is a document of the
    // sibling product) the window closes; the user was told why.
    OpenOutcome ReadFile(const QString& path);
    // Writes the document; false after a failure that was reported.
    bool WriteToFile(const QString& path);
    // Saves to the document's file, asking for one when it has none; false
    // when cancelled or failed.
    bool mFileSave();
    // The page-setup dialog; a confirmed setup is stored in the settings.
    void SetupPrinterSetup();
    // Asks `statement` with the title "Warning!" and the buttons OK and
    // Cancel; true for OK.
    bool confirmWarning(const QString& statement);

    // ---- Event table -----------------------------------------------------
    // The table's headings, rows and selection; it follows the session.
    EventTable& eventTable() const { return *eventTable_; }
    // Refills the table now (EventTable::FyllTabellen).
    void FyllTabellen();
    // The table's editing, painting, key, mouse and menu handlers.
    EventTableHandlers* tableHandlers() const { return tableHandlers_; }

    // ---- Text import and table export (HandelseFonsterImportExport.cpp) -----------------
    // Imports the text file at `path` into this (new) window: title from the
    // file name, the events, the table, sizes, layout, scroll values, and an
    // undo state that marks the window changed and writes its autosave file.
    // Returns false when the file could not be read; the user was told why.
    bool ImportFile(const QString& path);
    // Writes the event table, under the event headings, as text to `path`.
    // Returns false when the file could not be written; the user was told why.
    bool ExporteraTabell(const QString& path);

    // ---- Element commands (HandelseFonsterElements.cpp) ------------------------
    // What the element commands (editing/) get from this window: the
    // document, the window for their dialogs, the change tail.
    CommandContext commandContext();
    // Entry points under their documented names; the commands themselves
    // are defined in editing/EditingCommands, and the table's keys and menus
    // run them through the shared actions.
    void RaderaValtElement();
    void RedigeraElement(QUORObjekt* element);
    void KopieraValtElement();
    // The clipboard's text into the table's open cell editor; nothing
    // without one.
    void PasteITabellen();

    // ---- View modes --------------------------------------------------------
    void SetVy(int mode);
    ViewMode currentViewMode() const { return viewMode_; }
    // Handle positions: the east-west handle's left edge and the north-south
    // handle's top edge, in view-area pixels.
    int eastWestPosition() const { return eastWest_; }
    int northSouthPosition() const { return northSouth_; }
    void eastwestAdjuster_MouseDrag(QPoint pointer);
    void northsouthAdjuster_MouseDrag(QPoint pointer);

    bool ViewHelSkarm_Action();
    bool ViewVSplit_Action();
    bool ViewHSplit_Action();
    bool ViewShowA_Action();
    bool ViewShowB_Action();
    bool ViewShowO_Action();
    bool ViewShowT_Action();
    bool ViewVisautskriftsyta_Action();

    // The text the "ViewHelSkarm" item shows in every window: "Show Table"
    // until a window has shown its table, "Hide Table" after.
    static QString viewHelSkarmText();

    // ---- Zoom and scrolling ------------------------------------------------
    // Moves the diagram back to its margins, measures its extent and sets
    // the scroll ranges for it.
    void SetScrollValues();
    // The scroll ranges for the extent the document holds, as the change
    // tail just measured it.
    void applyScrollRanges();
    bool ViewZoomain_Action();
    bool ViewZoomut_Action();
    bool ViewVerkligStorlek_Action();
    // The zoom the picture uses: the setting "bildSkala", made usable.
    double zoom() const;
    // Asks the picture to repaint with the current zoom and scroll origin.
    void repaintPicture();

    // ---- Commands (HandelseFonsterCommands.cpp) -----------------------------
    // The window's one action per command, shared by its menu bar, toolbar
    // and context menus.
    CommandActions& commands() const { return *commands_; }

signals:
    // The text of the "ViewHelSkarm" item changed (it is shared by all windows).
    void viewHelSkarmTextChanged(const QString& text);
    // The document's changed mark, title, history or selection changed.
    void documentStateChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The close request: true keeps the window open. Asks whether to save
    // when the document is changed; `quitting` chooses the quitting question.
    bool Event_CancelClose(bool quitting);
    // The same, guarded by the session: a failure keeps the window open.
    bool keepOpenOnClose(bool quitting);
    // The window closes: its autosave file is removed, unless the session
    // ends with the window's question unasked (the next start recovers it).
    void Event_Close();
    // The view area changed size: the views are placed again.
    void Event_Resized();
    // Defines the window's commands (HandelseFonsterCommands.cpp): its view
    // commands, the editing commands (editing/EditingCommands) and the file,
    // output and preferences commands (window/DocumentCommands).
    void AddMenuHandlers(CommandActions& commands);
    void Layout();
    void CreateControls0();
    void Event_Open();
    void applyViewGeometry();
    void updateTitle();
    bool askToSaveBeforeClose(bool quitting);
    void closeAfterFailedOpen();
    void setZoom(double zoom);
    void applyZoomStep(const ZoomStep& step);
    bool toggleDisplayFlag(const QString& key);

    std::unique_ptr<AnalysisDocument> document_;
    CommandActions* commands_ = nullptr;
    DocumentSession* session_ = nullptr;
    QWidget* viewArea_ = nullptr;
    chpListbox* huvudtabellen_ = nullptr;
    EventTable* eventTable_ = nullptr;
    EventTableHandlers* tableHandlers_ = nullptr;
    PictureView* huvudbilden_ = nullptr;
    std::unique_ptr<WindowPictureHost> pictureHost_;
    PictureGestures* pictureGestures_ = nullptr;
    QScrollBar* hScroll_ = nullptr;
    QScrollBar* vScroll_ = nullptr;
    SplitHandle* eastwestAdjuster_ = nullptr;
    SplitHandle* northsouthAdjuster_ = nullptr;

    ViewMode viewMode_ = ViewMode::Single;
    int eastWest_ = 0;
    int northSouth_ = 0;
    WindowClosing closing_{*this, [this](bool quitting) { return keepOpenOnClose(quitting); }};
};

} // namespace orlev
