#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

namespace orlev {

class HandelseFonster;
class Handelse;
class ScriptedPlatform;

// A user's changes made in a document window as the user makes them (the
// table's cell editor, the window's commands and their dialogs, the zoom,
// a dragged column), each timed from the input (the key or the OK that
// starts it) until the picture and the table show the result: the window's
// posted work is done and both have painted.
class UserChanges : public QObject {
public:
    UserChanges(HandelseFonster& window, ScriptedPlatform& platform);

    // Types `title` into the title cell of `event` and presses Return.
    double editTitle(Handelse& event, const QString& title);
    // New Event after the event in the middle: the editor's OK with `title`,
    // then the placement dialog's OK, which the clock starts at.
    double insertEvent(const QString& title);
    // Clear on the event in the middle, confirmed with OK.
    double deleteMiddleEvent();
    // Copy of the first event, then Paste with the middle event selected.
    double pasteEvent();
    // Preferences: one display field switched, then OK.
    double togglePreference();
    double zoomStep(bool in);
    // Widens the second column of the table by `pixels`, as a drag does.
    double widenColumn(int pixels);
    double undo();
    double redo();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handelse& middleEvent() const;
    // Starts the clock: the input arrives now.
    void start();
    // Lets the window finish and the picture and table paint; the
    // milliseconds since start().
    double shown();
    double timedCommand(const char* name);

    HandelseFonster& window_;
    ScriptedPlatform& platform_;
    QElapsedTimer clock_;
    bool picturePainted_ = false;
    bool tablePainted_ = false;
};

} // namespace orlev
