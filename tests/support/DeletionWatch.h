#pragma once

#include <QEvent>
#include <QObject>

namespace orlev::test {

// Watches the deferred deletion of a window that closes under one of its
// dialogs, stopping each deferred-delete event that reaches the window past
// the program's own handling, and noting it:
// - while the dialog runs: it would delete the window, and the dialog with
//   it, under the code still running that dialog, and the test would die
//   there without naming a row;
// - after the dialog: the program must then delete the window itself, since
//   newer Qt releases post no second deferred-delete event for a window
//   whose first one was held; none is let through here either.
class DeletionWatch : public QObject {
public:
    explicit DeletionWatch(QObject& window) { window.installEventFilter(this); }

    // Whether the window's dialog is running now.
    void setDialogRunning(bool running) { dialogRunning_ = running; }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::DeferredDelete)
            return false;
        ++(dialogRunning_ ? whileTheDialogRan : afterTheDialog);
        return true;
    }

    int whileTheDialogRan = 0; // deletions stopped under the dialog
    int afterTheDialog = 0;    // deletions asked of the window again afterwards

private:
    bool dialogRunning_ = false;
};

} // namespace orlev::test
