#include "app/IncomingRequests.h"

#include <QList>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <utility>

#include <sys/socket.h>

namespace orlev {

namespace {

// Whether the launch on `socket` has closed its end of the connection: all
// it sent has been read, and nothing more will come.
bool launchHasGone(QLocalSocket& socket)
{
    if (socket.state() != QLocalSocket::ConnectedState)
        return true;
    char byte;
    return ::recv(int(socket.socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

} // namespace

// One launch's connection and the request read from it.
struct IncomingRequests::Pending {
    QLocalSocket* socket;
    OpenRequestReader reader;
    // When the request has to be whole; the end of time once that has been
    // looked at.
    Clock::time_point deadline;
};

IncomingRequests::IncomingRequests(QLocalServer& server, const RequestLimits& limits, TimeSource now,
                                   QObject* parent)
    : QObject(parent),
      server_(server),
      limits_(limits),
      now_(now ? std::move(now) : TimeSource([] { return Clock::now(); })),
      nextDeadline_(new QTimer(this))
{
    nextDeadline_->setSingleShot(true);
    connect(nextDeadline_, &QTimer::timeout, this, &IncomingRequests::expireDue);
    connect(&server_, &QLocalServer::newConnection, this, &IncomingRequests::accept);
}

IncomingRequests::~IncomingRequests() = default;

void IncomingRequests::accept()
{
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        pending_.push_back(std::make_unique<Pending>(
            Pending{socket,
                    OpenRequestReader(limits_.largestRequest,
                                      [this, socket](qint64 bytes) { return makeRoom(socket, bytes); }),
                    now_() + limits_.deadline}));
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            // A launch that went before its request was whole holds nothing.
            if (Pending* request = find(socket); request && request->reader.held() > 0)
                request->reader.refuse();
            socket->deleteLater();
        });
        // Only here is a request forgotten, never while one is being read or answered.
        connect(socket, &QObject::destroyed, this, [this, socket] {
            pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                          [socket](const auto& request) { return request->socket == socket; }),
                           pending_.end());
        });
    }
    waitForNextDeadline();
}

void IncomingRequests::read(QLocalSocket* socket)
{
    Pending* request = find(socket);
    if (!request)
        return;
    const OpenRequestReader::State before = request->reader.state();
    const OpenRequestReader::State after = request->reader.take(socket->readAll());
    if (after == before)
        return; // more to come, or the rest of a refused request
    if (after == OpenRequestReader::State::Refused) {
        refuse(*request);
        return;
    }
    // A launch that gave up waiting (the program was busy for longer than
    // it waits) runs on its own and opens its files there.
    if (launchHasGone(*socket)) {
        request->reader.refuse();
        socket->abort();
        return;
    }
    const QStringList files = request->reader.files();
    // The launch has its answer before the files are opened: opening may
    // wait for the user (a message), or end the loop that would send the
    // answer later.
    socket->write(kRequestTaken);
    socket->flush();
    socket->disconnectFromServer();
    emit filesReceived(files);
}

void IncomingRequests::dropUnanswered()
{
    QList<QPointer<QLocalSocket>> open;
    for (const auto& request : pending_) {
        if (request->reader.state() != OpenRequestReader::State::Complete)
            open << request->socket;
    }
    for (const QPointer<QLocalSocket>& socket : open) {
        if (socket)
            socket->abort();
    }
}

void IncomingRequests::timeMoved()
{
    expireDue();
}

void IncomingRequests::expireDue()
{
    const Clock::time_point now = now_();
    QList<QPointer<QLocalSocket>> due;
    for (const auto& request : pending_) {
        if (request->deadline <= now) {
            request->deadline = Clock::time_point::max();
            due << request->socket;
        }
    }
    // Ending one may open files and let events turn meanwhile: another may
    // have gone by the time its turn comes.
    for (const QPointer<QLocalSocket>& socket : due) {
        if (socket)
            expire(socket);
    }
    waitForNextDeadline();
}

void IncomingRequests::waitForNextDeadline()
{
    Clock::time_point next = Clock::time_point::max();
    for (const auto& request : pending_)
        next = std::min(next, request->deadline);
    if (next == Clock::time_point::max()) {
        nextDeadline_->stop();
        return;
    }
    // A timer that runs out early finds nothing due and waits again.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now_());
    nextDeadline_->start(std::max(wait, std::chrono::milliseconds(0)));
}

void IncomingRequests::expire(QLocalSocket* socket)
{
    if (socket->state() != QLocalSocket::ConnectedState)
        return;
    // What arrived while the program was busy counts: a request sent in
    // time is not refused because the program was late in reading it.
    socket->waitForReadyRead(0);
    Pending* request = find(socket);
    if (!request || request->reader.state() == OpenRequestReader::State::Complete
        || socket->state() != QLocalSocket::ConnectedState)
        return;
    if (request->reader.state() == OpenRequestReader::State::Incomplete)
        refuse(*request);
    socket->disconnectFromServer();
}

bool IncomingRequests::makeRoom(const QLocalSocket* asking, qint64 bytes)
{
    const auto fits = [this, bytes] { return held() + bytes <= limits_.largestHeld; };
    std::vector<Pending*> larger;
    for (const auto& request : pending_) {
        if (request->socket != asking && request->reader.held() > bytes)
            larger.push_back(request.get());
    }
    std::sort(larger.begin(), larger.end(),
              [](const Pending* one, const Pending* other) { return one->reader.held() > other->reader.held(); });
    // Each is refused once at most: the loop ends however refusing changes
    // what is held.
    for (Pending* request : larger) {
        if (fits())
            return true;
        refuse(*request);
    }
    return fits();
}

void IncomingRequests::refuse(Pending& request)
{
    request.reader.refuse();
    if (request.socket->state() != QLocalSocket::ConnectedState)
        return;
    request.socket->write(kRequestRefused);
    request.socket->flush();
}

IncomingRequests::Pending* IncomingRequests::find(const QLocalSocket* socket) const
{
    const auto found = std::find_if(pending_.begin(), pending_.end(),
                                    [socket](const auto& request) { return request->socket == socket; });
    return found == pending_.end() ? nullptr : found->get();
}

qint64 IncomingRequests::held() const
{
    qint64 total = 0;
    for (const auto& request : pending_)
        total += request->reader.held();
    return total;
}

} // namespace orlev
