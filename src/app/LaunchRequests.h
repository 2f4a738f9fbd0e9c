#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

namespace orlev {

class HandelseFonster;

// What a launch asks of the running program, and what that request still
// means later. Each file opens in its own window (a new empty document when
// there are none), and the last of them comes to the front. A window that
// shows a file asked for may have its save question open: should the answer
// close it, the file opens again in a new window once the window has gone.
// A Quit under way stops at the windows a launch asked for meanwhile, which
// stay open.
class LaunchRequests : public QObject {
    Q_OBJECT
public:
    // `newDocument` makes a new window with an empty document, shown;
    // `openFile` shows the window of a file (the open one, or a new one with
    // the file read in), or gives nullptr when nothing of it could be opened.
    LaunchRequests(std::function<HandelseFonster*()> newDocument,
                   std::function<HandelseFonster*(const QString& file)> openFile);

    // Opens the documents a launch asked for.
    void open(const QStringList& files);

    // Opens again, each in a new window, the files asked for whose window
    // the answer to its question has closed since.
    void reopenClosed();

    // For as long as a Quit runs: notes the windows launches ask for, so
    // that the Quit stops there.
    class DuringQuit {
    public:
        explicit DuringQuit(LaunchRequests& launches);
        ~DuringQuit();
        DuringQuit(const DuringQuit&) = delete;
        DuringQuit& operator=(const DuringQuit&) = delete;

        // Whether a launch asked for `window` since this Quit began.
        bool stopsAt(const HandelseFonster* window) const;

    private:
        friend class LaunchRequests;

        LaunchRequests& launches_;
        DuringQuit* outer_;
        QList<QPointer<HandelseFonster>> asked_;
    };

private:
    // A window a launch asked for: a Quit under way stops there.
    void stopQuitAt(HandelseFonster& window);

    std::function<HandelseFonster*()> newDocument_;
    std::function<HandelseFonster*(const QString&)> openFile_;
    // Files asked for while their window's question was open, and the answer
    // closed the window.
    QStringList closedBeforeOpening_;
    DuringQuit* quit_ = nullptr;
};

} // namespace orlev
