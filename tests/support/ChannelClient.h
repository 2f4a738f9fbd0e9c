#pragma once

#include "LaunchThread.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QString>

namespace orlev::test {

// What the instance answering on the channel `name` says to a client that
// sends `bytes` as they stand, a hand-made request included: its answer's
// line, or what came before it closed the connection. The client runs on a
// thread of its own while this thread's event loop turns, so an instance on
// this thread answers it. Each step waits until it is done or `milliseconds`
// have passed, which only an instance that never answers lets happen.
inline QByteArray answerTo(const QString& name, const QByteArray& bytes, int milliseconds = 20000)
{
    QByteArray answer;
    LaunchThread client([&] {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (!socket.waitForConnected(milliseconds)) {
            answer = "(no connection)";
            return;
        }
        socket.write(bytes);
        // A large request goes out as fast as the instance reads it; one it
        // refuses early may be answered, and closed, before all of it is sent.
        while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(milliseconds)) {
        }
        const QDeadlineTimer deadline(milliseconds);
        while (!answer.contains('\n') && socket.state() == QLocalSocket::ConnectedState
               && !deadline.hasExpired()) {
            socket.waitForReadyRead(int(deadline.remainingTime()));
            answer += socket.readAll();
        }
        answer += socket.readAll();
    });
    return client.endsWhileEventsTurn(4 * milliseconds) ? answer : QByteArray("(no end)");
}

} // namespace orlev::test
