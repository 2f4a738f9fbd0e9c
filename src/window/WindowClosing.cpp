#include "window/WindowClosing.h"

#include "platform/Platform.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QList>
#include <QScopedValueRollback>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace orlev {

namespace {

QList<WindowClosing*>& allWindows()
{
    static QList<WindowClosing*> windows;
    return windows;
}

// Whether a modal window holds `window` back, so that Qt does not pass a
// close request from the desktop on to it.
bool heldBackByModalWindow(const QWidget& window)
{
    const QWindow* modal = QGuiApplication::modalWindow();
    const QWindow* own = window.windowHandle();
    if (!modal || !own || modal == own)
        return false;
    if (modal->modality() == Qt::ApplicationModal)
        return true;
    for (const QWindow* parent = modal->transientParent(); parent; parent = parent->transientParent()) {
        if (parent == own)
            return true;
    }
    return false;
}

} // namespace

WindowClosing::WindowClosing(QWidget& window, std::function<bool(bool quitting)> keepOpen)
    : window_(window), keepOpen_(std::move(keepOpen))
{
    allWindows().append(this);
}

WindowClosing::~WindowClosing()
{
    allWindows().removeAll(this);
}

bool WindowClosing::closeAfterAsking(bool quitting)
{
    // A question already open is the one to answer.
    if (asking_ || keepOpen(quitting))
        return false;
    const QScopedValueRollback<bool> answered(answered_, true);
    return window_.close();
}

bool WindowClosing::answerForSessionEnd()
{
    if (asking_)
        return false;
    answeredForSessionEnd_ = !keepOpen(true);
    return answeredForSessionEnd_;
}

void WindowClosing::forgetEverySessionEndAnswer()
{
    for (WindowClosing* closing : allWindows())
        closing->forgetSessionEndAnswer();
}

void WindowClosing::closeAtSessionEnd()
{
    // A question still open was never answered: the run ends under it, and
    // its window lets go of its work (the autosave file stays, its lock
    // goes) instead of staying behind as the run ends.
    sessionEnded_ = true;
    keepsWork_ = !answeredForSessionEnd_ || asking_;
    window_.close();
}

bool WindowClosing::mayClose(const QCloseEvent& event)
{
    if (sessionEnded_)
        return closesWithSession();
    if (asking_)
        return false;
    // A pop-up menu runs an event loop of its own inside the code that
    // opened it (the window's, or another window's); Qt passes a close
    // request on during that loop, and a window closed there is deleted
    // there too, under that code. The request is taken up once the menu has
    // closed and that code has finished.
    if (event.spontaneous() && Platform::popupMenuOpen()) {
        closeWhenPopupMenusClose();
        return false;
    }
    // The session may end while this question waits: the window then goes
    // with it, the question unanswered.
    if (!answered_ && keepOpen(false) && !sessionEnded_)
        return false;
    if (sessionEnded_)
        return closesWithSession();
    for (const std::function<void()>& then : std::exchange(afterClosing_, {}))
        then();
    return true;
}

bool WindowClosing::closesWithSession()
{
    // Nothing waits for this window's answer any more: a file a launch
    // asked for is not opened again as the session ends.
    afterClosing_.clear();
    return true;
}

void WindowClosing::closeWhenPopupMenusClose()
{
    if (std::exchange(requestWaitsForMenus_, true))
        return;
    Platform::whenPopupMenusClosed(&window_, [this] {
        requestWaitsForMenus_ = false;
        // As if the request came now: Qt drops one for a window that a
        // modal dialog holds back, and a close asks its question first.
        if (window_.isVisible() && !heldBackByModalWindow(window_))
            askAndClose();
    });
}

bool WindowClosing::keepOpen(bool quitting)
{
    bool kept = true;
    {
        const QScopedValueRollback<bool> asking(asking_, true);
        kept = keepOpen_(quitting);
    }
    if (kept)
        afterClosing_.clear();
    return kept;
}

bool WindowClosing::whenTheAnswerClosesIt(std::function<void()> then)
{
    if (!asking_)
        return false;
    afterClosing_.append(std::move(then));
    return true;
}

QWidget* WindowClosing::windowWhoseQuestionIsOpen()
{
    const QList<WindowClosing*>& windows = allWindows();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        if ((*it)->asking_)
            return &(*it)->window_;
    }
    return nullptr;
}

WindowClosing* WindowClosing::of(const QWidget& window)
{
    for (WindowClosing* closing : allWindows()) {
        if (&closing->window_ == &window)
            return closing;
    }
    return nullptr;
}

} // namespace orlev
