#pragma once

#include "app/OpenRequest.h"

#include <QObject>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace orlev {

// What the requests on the channel may hold and how long each may take.
struct RequestLimits {
    // The largest request taken (OpenRequest.h).
    qint64 largestRequest = kLargestRequest;
    // What all requests read at one time may hold together: the largest
    // request and as much again beside it. Connections that declare large
    // requests and stall cannot make the program hold more.
    qint64 largestHeld = 2 * kLargestRequest;
    // How long a connection has to deliver its whole request. A launch
    // sends it at once (the largest in well under a second), so this is
    // ample; a connection that stalls is then answered as refused and
    // closed.
    std::chrono::milliseconds deadline{10000};
};

// Reads the open request of each launch that connects to the channel's
// server and answers it: "taken" once it is whole, and only then are its
// names handed on; "refused" for one that is too large, malformed, names
// what no launch could (OpenRequestReader), does not fit beside the others
// or is not whole by its deadline: what arrived by then counts, however late
// the program gets to read it. Room for a request that does not fit is made
// by refusing the ones that hold more, largest first, so a launch's request
// of ordinary size is taken even while stalled ones hold much. A request
// whose launch has closed its end by the time it is read whole is dropped:
// that launch gave up waiting for the answer and opens its files itself.
class IncomingRequests : public QObject {
    Q_OBJECT
public:
    using Clock = std::chrono::steady_clock;
    // Tells the time by which deadlines pass: the steady clock in the
    // program, one a test moves by hand (telling this object through
    // timeMoved).
    using TimeSource = std::function<Clock::time_point()>;

    // `limits` is read for each connection; it outlives this object.
    IncomingRequests(QLocalServer& server, const RequestLimits& limits, TimeSource now = {},
                     QObject* parent = nullptr);
    ~IncomingRequests() override;

    // Looks again at which connections' deadlines have passed: what the
    // program does when the time comes, called by a test that moved its
    // clock.
    void timeMoved();

    // Closes every connection whose request has not been answered, without
    // an answer: the program takes no more launches.
    void dropUnanswered();

signals:
    // A launch's request was taken, and answered: these files (possibly none)
    // are to be opened.
    void filesReceived(const QStringList& files);

private:
    struct Pending;

    void accept();
    void read(QLocalSocket* socket);
    // Ends the connections whose deadline has passed, and waits for the next.
    void expireDue();
    void waitForNextDeadline();
    void expire(QLocalSocket* socket);
    // Whether a request of `bytes` may be held by `asking`: room is made by
    // refusing requests that hold more, largest first, each at most once.
    bool makeRoom(const QLocalSocket* asking, qint64 bytes);
    // Answers `request` as refused and drops what it holds; the connection
    // stays open, its rest read and dropped, until the launch closes it or
    // the deadline comes, so the launch reads the answer once it has sent
    // everything.
    void refuse(Pending& request);
    Pending* find(const QLocalSocket* socket) const;
    qint64 held() const;

    QLocalServer& server_;
    const RequestLimits& limits_;
    const TimeSource now_;
    // Runs out at the next deadline by the steady clock.
    QTimer* nextDeadline_;
    std::vector<std::unique_ptr<Pending>> pending_;
};

} // namespace orlev
