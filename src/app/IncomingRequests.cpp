#include "app/IncomingRequests.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <algorithm>

namespace orlev {

// One launch's connection and the request read from it.
struct IncomingRequests::Pending {
    QLocalSocket* socket;
    OpenRequestReader reader;
};

IncomingRequests::IncomingRequests(QLocalServer& server, const RequestLimits& limits, QObject* parent)
    : QObject(parent), server_(server), limits_(limits)
{
    connect(&server_, &QLocalServer::newConnection, this, &IncomingRequests::accept);
}

IncomingRequests::~IncomingRequests() = default;

void IncomingRequests::accept()
{
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        pending_.push_back(std::make_unique<Pending>(
            Pending{socket, OpenRequestReader(limits_.largestRequest,
                                              [this, socket](qint64 bytes) { return makeRoom(socket, bytes); })}));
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
        QTimer::singleShot(limits_.deadline, socket, [this, socket] { expire(socket); });
    }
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
    const QStringList files = request->reader.files();
    // The launch has its answer before the files are opened: opening may
    // wait for the user (a message), or end the loop that would send the
    // answer later.
    socket->write(kRequestTaken);
    socket->flush();
    socket->disconnectFromServer();
    emit filesReceived(files);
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
    while (held() + bytes > limits_.largestHeld) {
        Pending* largest = nullptr;
        for (const auto& request : pending_) {
            const qint64 holds = request->reader.held();
            if (request->socket != asking && holds > bytes && (!largest || holds > largest->reader.held()))
                largest = request.get();
        }
        if (!largest)
            return false;
        refuse(*largest);
    }
    return true;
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
