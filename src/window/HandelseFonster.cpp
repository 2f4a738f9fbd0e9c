#include "window/HandelseFonster.h"

#include "commands/CommandActions.h"
#include "commands/MessageDialog.h"
#include "diagram/PictureView.h"
#include "editing/PictureGestures.h"
#include "document/AnalysisDocument.h"
#include "editing/DocumentSession.h"
#include "storage/OpenDocumentFiles.h"
#include "storage/UndoHistory.h"
#include "strings/DynStrings.h"
#include "window/EventTable.h"
#include "window/EventTableHandlers.h"
#include "window/HandelseFonsterCommands.h"
#include "window/SplitHandle.h"
#include "window/ViewArea.h"
#include "window/WindowPictureHost.h"
#include "window/chpListbox.h"

#include <QCloseEvent>
#include <QLayout>
#include <QScrollBar>

namespace orlev {

HandelseFonster::HandelseFonster(Chrome chrome, QWidget* parent)
    : QMainWindow(parent), document_(std::make_unique<AnalysisDocument>())
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    Layout();
    // Every handler of the window runs guarded by the session, so the
    // session comes first.
    session_ = new DocumentSession(*document_, this);
    commands_ = new CommandActions(this);
    commands_->setGuard([this](const std::function<void()>& work) { return session_->runGuarded(work); });
    AddMenuHandlers(*commands_);
    connect(this, &HandelseFonster::documentStateChanged, commands_, &CommandActions::refresh);
    connect(this, &HandelseFonster::viewHelSkarmTextChanged, commands_, &CommandActions::refresh);
    CreateControls0();
    document_->messageParent = this;
    OpenDocumentFiles::hold(*document_);
    connect(session_, &DocumentSession::stateChanged, this, [this] {
        updateTitle();
        emit documentStateChanged();
    });
    // The views follow a change in this order: the table, then the scroll
    // values (which repaint the picture).
    eventTable_ = new EventTable(*huvudtabellen_, *session_, this);
    pictureHost_ = std::make_unique<WindowPictureHost>(PictureHostParts{
        *session_, *huvudbilden_, *hScroll_, *vScroll_, *huvudtabellen_, *eventTable_, *commands_});
    pictureGestures_ = new PictureGestures(*pictureHost_, this);
    huvudbilden_->installEventFilter(this);
    connect(eventTable_, &EventTable::selectionShown, this, [this] { repaintPicture(); });
    // The change tail measured the extent after its last move of a box.
    connect(session_, &DocumentSession::changed, this, [this] { applyScrollRanges(); });
    // An answer given at a logout's save step was about the work as it
    // stood: work done since is not let go on that answer.
    connect(session_, &DocumentSession::changed, this, [this] { closing_.forgetSessionEndAnswer(); });
    if (chrome == Chrome::MenusAndToolbar)
        installWindowCommands(*this);
    Event_Open();
}

HandelseFonster::~HandelseFonster()
{
    // The controls go before the document they show, and tell this window
    // nothing on their way out; the commands ask nothing of it any more.
    commands_->detach();
    OpenDocumentFiles::release(*document_);
    delete eventTable_;
    eventTable_ = nullptr;
    document_->hooks = {};
    huvudbilden_->removeEventFilter(this);
    pictureGestures_ = nullptr;
    for (QObject* control : viewArea_->children())
        control->disconnect(this);
    viewArea_->disconnect(this);
    delete viewArea_;
    viewArea_ = nullptr;
    delete session_;
    session_ = nullptr;
}

// The window's own design values.
void HandelseFonster::Layout()
{
    resize(800, 600);
    setMinimumSize(640, 480);
    setMaximumSize(32000, 32000);
}

// The controls, in creation and tab order.
void HandelseFonster::CreateControls0()
{
    auto* area = new ViewArea(this);
    viewArea_ = area;
    setCentralWidget(area);
    area->resize(800, 600);

    huvudtabellen_ = new chpListbox(area);
    huvudtabellen_->setObjectName(QStringLiteral("huvudtabellen"));
    huvudtabellen_->setGeometry(0, 0, 800, 600);
    tableHandlers_ = EventTableHandlers::install({*session_, *huvudtabellen_, *commands_}, this);

    huvudbilden_ = new PictureView(area);
    huvudbilden_->setDocument(document_.get());
    huvudbilden_->setObjectName(QStringLiteral("huvudbilden"));
    huvudbilden_->setGeometry(0, 0, 780, 580);
    huvudbilden_->setFocusPolicy(Qt::ClickFocus);

    const auto makeScrollBar = [area](Qt::Orientation orientation, const char* name) {
        auto* bar = new QScrollBar(orientation, area);
        bar->setObjectName(QString::fromLatin1(name));
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setSingleStep(1);
        bar->setPageStep(0);
        bar->setTracking(true);
        return bar;
    };
    hScroll_ = makeScrollBar(Qt::Horizontal, "hScroll");
    hScroll_->setGeometry(0, 584, 780, 16);
    vScroll_ = makeScrollBar(Qt::Vertical, "vScroll");
    vScroll_->setGeometry(784, 0, 16, 580);

    eastwestAdjuster_ = new SplitHandle(Qt::Horizontal, area);
    eastwestAdjuster_->setObjectName(QStringLiteral("eastwestAdjuster"));
    eastwestAdjuster_->hide();
    northsouthAdjuster_ = new SplitHandle(Qt::Vertical, area);
    northsouthAdjuster_->setObjectName(QStringLiteral("northsouthAdjuster"));
    northsouthAdjuster_->hide();

    connect(hScroll_, &QScrollBar::valueChanged, this, [this] { repaintPicture(); });
    connect(vScroll_, &QScrollBar::valueChanged, this, [this] { repaintPicture(); });
    const auto dragEastWest = [this](QPoint p) {
        session_->runGuarded([this, p] { eastwestAdjuster_MouseDrag(p); });
    };
    const auto dragNorthSouth = [this](QPoint p) {
        session_->runGuarded([this, p] { northsouthAdjuster_MouseDrag(p); });
    };
    connect(eastwestAdjuster_, &SplitHandle::dragged, this, dragEastWest);
    connect(eastwestAdjuster_, &SplitHandle::released, this, dragEastWest);
    connect(northsouthAdjuster_, &SplitHandle::dragged, this, dragNorthSouth);
    connect(northsouthAdjuster_, &SplitHandle::released, this, dragNorthSouth);
    connect(area, &ViewArea::resized, this, [this] { session_->runGuarded([this] { Event_Resized(); }); });
}

void HandelseFonster::Event_Open()
{
    updateTitle();
    visaTabell = false;
    if (QLayout* frame = layout())
        frame->activate();
    const QSize area = viewArea_->size();
    eastWest_ = initialHandlePosition(area.width());
    northSouth_ = initialHandlePosition(area.height());
    SetVy(1);
    huvudtabellen_->setColumnCount(7);
    eventTable_->SetKolumnNamnen(QStringLiteral("H"));
    eventTable_->FyllTabellen();
    eventTable_->InitKolumnVidder();
    SetScrollValues();
    // The first state, unchanged: the autosave file waits for the first change.
    RestartUndoHistory(*document_);
}

void HandelseFonster::updateTitle()
{
    // The placeholder lets the desktop show the changed mark after the title
    // ("Plan*"), so unsaved work can be told from saved work.
    setWindowTitle(document_->title + QStringLiteral("[*]"));
    setWindowModified(document_->isChanged());
}

bool HandelseFonster::Event_CancelClose(bool quitting)
{
    // A cell edit in progress is ended first: its text is committed now, so
    // it counts as a change here instead of landing in a document (and an
    // autosave file) whose window has already closed.
    huvudtabellen_->endCellEdit();
    if (!document_->isChanged())
        return false;
    return askToSaveBeforeClose(quitting);
}

bool HandelseFonster::askToSaveBeforeClose(bool quitting)
{
    // Saving asks for a file when the document has none; a cancelled choice
    // or a failed write (already reported) keeps the window and its work.
    return dialogFonster::keepOpenAfterAskingToSave(this, quitting, [this] { return mFileSave(); });
}

bool HandelseFonster::confirmWarning(const QString& statement)
{
    using namespace DynStrings;
    return dialogFonster::ask(this, strVarning(), statement, strOK(), strCancel(), QString())
           == dialogFonster::kOK;
}

bool HandelseFonster::keepOpenOnClose(bool quitting)
{
    bool keepOpen = true;
    session_->runGuarded([&] { keepOpen = Event_CancelClose(quitting); });
    return keepOpen;
}

void HandelseFonster::closeEvent(QCloseEvent* event)
{
    if (!closing_.mayClose(*event)) {
        event->ignore();
        return;
    }
    session_->runGuarded([this] { Event_Close(); });
    // What the desktop delivers to the window after this (a press queued
    // while a large file was read, say) finds it closed: no menu of it
    // opens and no command of it changes the document it leaves.
    setEnabled(false);
    event->accept();
}

bool HandelseFonster::eventFilter(QObject* watched, QEvent* event)
{
    // The picture's mouse, keys, wheel and context menu go to its gestures.
    if (watched == huvudbilden_ && pictureGestures_) {
        bool taken = false;
        session_->runGuarded([&] { taken = pictureGestures_->handleEvent(event); });
        return taken;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace orlev
