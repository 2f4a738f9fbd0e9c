#pragma once

#include <QList>

#include <functional>

class QCloseEvent;
class QWidget;

namespace orlev {

// How one window closes: by its own Close, as part of quitting, or by a
// close request from the desktop (its close button); and whether its save
// question is open now. While the question (or the save or message it led
// to) waits for the user in a nested event loop, other windows, and Quit,
// still take commands.
//
// The commands ask their question before they close the window, not inside
// QWidget::close(). Qt's QWindow::close() marks the window as closing for as
// long as that call runs, and lets a close request from the desktop through
// to a window so marked even while a modal dialog holds the window back; the
// widget, already closing, accepts it, and Qt takes the window off the
// screen although the question still keeps it (and ends the program when it
// was the last window). Outside that call, Qt holds the request back while
// the question is open, and the window refuses one that still arrives.
class WindowClosing {
public:
    // `keepOpen` asks the window's save question when it holds unsaved work
    // (the quitting question when its argument is true) and answers whether
    // the window stays open.
    WindowClosing(QWidget& window, std::function<bool(bool quitting)> keepOpen);
    ~WindowClosing();
    WindowClosing(const WindowClosing&) = delete;
    WindowClosing& operator=(const WindowClosing&) = delete;

    // The window's Close: asks first, then closes the window without asking
    // again. True only when the window has gone.
    bool askAndClose() { return closeAfterAsking(false); }
    // The same as part of quitting, with the quitting question.
    bool closeForQuit() { return closeAfterAsking(true); }

    // The session's end (a logout), in two steps. While the session manager
    // can still call the logout off: asks the quitting question when the
    // window holds unsaved work, without closing the window, and answers
    // whether the window may go (nothing to ask, Yes and the work saved, or
    // No); a question already open counts as Cancel.
    bool answerForSessionEnd();
    // The answer belongs to the save step it was given in, and to the work
    // as it stood then: a new save step, a logout called off, or a change
    // to the work forgets it.
    void forgetSessionEndAnswer() { answeredForSessionEnd_ = false; }
    static void forgetEverySessionEndAnswer();
    // When the session ends: closes the window without asking, even while
    // its own question is open (that question goes unanswered). A window
    // whose answer still holds goes as after that answer; any other (never
    // asked, asked about other work, or asked just now) keeps its unsaved
    // work for the next start (keepsWorkForNextStart).
    void closeAtSessionEnd();
    // While the window closes at the session's end without its question
    // answered: its unsaved work stays where the next start finds it.
    bool keepsWorkForNextStart() const { return keepsWork_; }

    // For the window's close event: whether the window may close now. A
    // close the commands asked about goes on; a close request while the
    // question is open is refused (the answer decides); a close request from
    // the desktop while a pop-up menu is open waits for the menu to close;
    // any other asks the question here.
    bool mayClose(const QCloseEvent& event);

    // While the window's question is open: `then` runs when the answer
    // closes the window (as the close goes on), and is dropped when the
    // answer keeps it; true. False, and nothing kept, with no question open.
    bool whenTheAnswerClosesIt(std::function<void()> then);

    // A window whose save question is open (the newest such window), or
    // nullptr: its question has not been answered yet.
    static QWidget* windowWhoseQuestionIsOpen();
    // How `window` closes, or nullptr for a window that closes no such way.
    static WindowClosing* of(const QWidget& window);

private:
    bool closeAfterAsking(bool quitting);
    // Asks, marking the question open meanwhile; true keeps the window.
    bool keepOpen(bool quitting);
    // Lets the window go at the session's end.
    bool closesWithSession();
    // Takes up a close request from the desktop once no pop-up menu is open.
    void closeWhenPopupMenusClose();

    QWidget& window_;
    std::function<bool(bool quitting)> keepOpen_;
    bool asking_ = false;
    bool answered_ = false;
    bool requestWaitsForMenus_ = false;
    bool answeredForSessionEnd_ = false;
    bool keepsWork_ = false;
    bool sessionEnded_ = false;
    QList<std::function<void()>> afterClosing_;
};

} // namespace orlev
