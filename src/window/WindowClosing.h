#pragma once

#include <QScopedValueRollback>

class QWidget;

namespace orlev {

// How one window closes: by its own Close, or as part of quitting; and
// whether its close is running now. While it runs, the window's save
// question (or the save or message it led to) waits for the user in a
// nested event loop, so other windows, and Quit, still take commands.
class WindowClosing {
public:
    explicit WindowClosing(QWidget& window);
    ~WindowClosing();
    WindowClosing(const WindowClosing&) = delete;
    WindowClosing& operator=(const WindowClosing&) = delete;

    // Closes the window as part of quitting (the quitting question when it
    // holds unsaved work). True only when the window has gone: one whose
    // close is already running has not.
    bool closeForQuit();
    // True while closeForQuit closes the window: its question is the
    // quitting one.
    bool quitting() const { return quitting_; }

    // Marks the window's close as running for as long as the result lives;
    // the window's close event holds it.
    [[nodiscard]] QScopedValueRollback<bool> running() { return QScopedValueRollback<bool>(running_, true); }

    // A window whose close is running (the newest such window), or nullptr:
    // its question has not been answered yet.
    static QWidget* windowInItsClose();

private:
    QWidget& window_;
    bool quitting_ = false;
    bool running_ = false;
};

} // namespace orlev
