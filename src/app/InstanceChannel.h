#pragma once

#include "app/IncomingRequests.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

class QLocalServer;

namespace orlev {

// Lets a second launch hand the files it was asked to open to the instance
// that already runs, which then opens them. One channel per user: the
// socket, and the lock launches take while they decide, lie in the user's
// own runtime folder, which no other account can enter.
class InstanceChannel : public QObject {
    Q_OBJECT
public:
    // What a launch became.
    enum class Outcome {
        HandedOver, // a running instance took the files: this launch should end
        Refused,    // a running instance will not open the files: this launch should end and say so
        Listening,  // this launch is the running instance and answers later ones
        Alone,      // no channel could be made: this launch runs on its own
    };

    // The channel of the current user on the current display: the full path
    // of its socket in the user's runtime folder (userRuntimeFolder). Every
    // launch on the display finds the same path, however its environment
    // spells the display (displayIdentity) and whatever its temporary
    // folder; a launch on another display starts its own instance rather
    // than sending its files to a screen the user is not looking at. Empty
    // when there is no runtime folder.
    static QString defaultName();

    // The lock file launches take, beside the channel's socket, while each
    // decides whether it hands over or answers on `name`.
    static QString lockPathFor(const QString& name);

    // For tests: called by a launch that found no instance to take its
    // files, before it decides what to do; an empty function calls nothing.
    static void setBeforeDecidingHookForTesting(std::function<void()> hook);
    // For tests: how long a launch waits from then on for the running copy
    // to take in its request and answer it, at each step (a few seconds in
    // the program); a negative value restores the program's.
    static void setAnswerPatienceForTesting(std::chrono::milliseconds patience);

    // `now` tells the time by which a connection's deadline passes (the
    // steady clock when empty; see IncomingRequests).
    explicit InstanceChannel(QObject* parent = nullptr, IncomingRequests::TimeSource now = {});
    ~InstanceChannel() override;

    // Gives `files` (made absolute) to the instance running on `name` or,
    // when none can be reached, becomes that instance and starts answering
    // launches on `name`. Launches that start together end with one of them
    // answering and the others' files given to it; only a launch that finds
    // nothing answering on `name` takes the name over (a socket a run that
    // ended left behind), never one whose request an instance refused or
    // dropped. `name` is the socket's full path: any other name would put
    // the socket in the temporary folder, which differs between launches,
    // so it makes no channel (Alone).
    Outcome handOverOrListen(const QString& name, const QStringList& files);

    // Stops answering launches and frees the name; the connections whose
    // request is not answered yet close unanswered, so their launches run
    // on their own. The program calls it once it has no window left (and
    // when its event loop ends), before it waits for any write.
    void stopAnswering();

    // For tests: the limits of the requests this instance reads from then on
    // (IncomingRequests).
    void setLargestRequestForTesting(qint64 bytes) { limits_.largestRequest = bytes; }
    void setLargestHeldForTesting(qint64 bytes) { limits_.largestHeld = bytes; }
    // For a test that moved the clock it gave: looks again at which
    // connections' deadlines have passed.
    void timeMoved();

signals:
    // A later launch asked to open these files (possibly none).
    void filesReceived(const QStringList& files);

private:
    bool listen(const QString& name);

    QLocalServer* server_ = nullptr;
    IncomingRequests* requests_ = nullptr;
    RequestLimits limits_;
    IncomingRequests::TimeSource now_;
};

} // namespace orlev
