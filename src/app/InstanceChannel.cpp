#include "app/InstanceChannel.h"

#include "app/DisplayIdentity.h"
#include "app/RuntimeFolder.h"
#include "core/GuardedHook.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <atomic>
#include <utility>

namespace orlev {

namespace {

constexpr int kConnectMilliseconds = 500;
// How long a launch waits for the running copy to take in its request and
// to answer it: a copy that answers at all does so well within.
constexpr std::chrono::milliseconds kAnswerPatience{3000};
std::atomic<std::chrono::milliseconds::rep> answerPatience{kAnswerPatience.count()};
// Longer than a launch takes to decide (a hand-over included), so a launch
// waits for one that is deciding rather than giving up beside it.
constexpr int kDecidingMilliseconds = 10000;

// What became of files offered on a channel.
enum class Offer {
    NoOneThere, // nothing answers on the name: no instance runs there
    Taken,      // a running instance took them
    Refused,    // a running instance answered that it will not open them
    // The connection closed before an answer: an instance that went, or
    // one that runs but cannot read the request.
    ClosedUnanswered,
    NotTaken, // something answers (or may) but did not take them in time
};

Offer offerFiles(const QString& name, const QStringList& files)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kConnectMilliseconds)) {
        // No socket, or one nobody listens on any more, is an instance that
        // is gone; a timeout may be an instance too busy to answer at once.
        const QLocalSocket::LocalSocketError error = socket.error();
        return error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError
                   ? Offer::NoOneThere
                   : Offer::NotTaken;
    }
    QStringList absolute;
    for (const QString& file : files)
        absolute << QFileInfo(file).absoluteFilePath();
    socket.write(openRequest(absolute));
    // A running instance answers once its event loop has the whole request.
    // One whose loop has ended (it is quitting) never reads the request, and
    // its going closes the connection unanswered. One that stays silent
    // without closing may never answer (it waits for something that does
    // not come): the launch gives up on it and runs on its own, closing the
    // connection, which tells the instance, should it read the request
    // later, that the files are not its to open.
    const auto closedOr = [&socket](Offer otherwise) {
        return socket.state() == QLocalSocket::UnconnectedState ? Offer::ClosedUnanswered : otherwise;
    };
    const int patience = int(answerPatience.load());
    // A large request goes out only as fast as the instance reads it.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(patience))
            return closedOr(Offer::NotTaken);
    }
    QByteArray answer;
    while (!answer.contains('\n')) {
        // An answer that came just before the instance closed is still there.
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(patience)
            && socket.bytesAvailable() == 0)
            return closedOr(Offer::NotTaken);
        answer += socket.readAll();
    }
    // Anything but the receipt is an instance that will not open the files.
    return answer.startsWith(kRequestTaken) ? Offer::Taken : Offer::Refused;
}

GuardedHook beforeDeciding;

} // namespace

QString InstanceChannel::defaultName()
{
    // The folder is the user's own: the name needs to tell displays apart only.
    const QString folder = userRuntimeFolder();
    if (folder.isEmpty())
        return QString();
    const QByteArray display = displayIdentity(folder).toUtf8();
    return QDir(folder).filePath(
        QStringLiteral("orlev-")
        + QString::fromLatin1(QCryptographicHash::hash(display, QCryptographicHash::Sha1).toHex().left(16)));
}

QString InstanceChannel::lockPathFor(const QString& name)
{
    return name + QStringLiteral(".lock");
}

void InstanceChannel::setBeforeDecidingHookForTesting(std::function<void()> hook)
{
    beforeDeciding.set(std::move(hook));
}

void InstanceChannel::setAnswerPatienceForTesting(std::chrono::milliseconds patience)
{
    answerPatience = (patience.count() < 0 ? kAnswerPatience : patience).count();
}

InstanceChannel::InstanceChannel(QObject* parent, IncomingRequests::TimeSource now)
    : QObject(parent), now_(std::move(now))
{
    // Once the event loop has ended no request is read any more: a launch
    // then finds the name free and runs on its own instead of handing its
    // files to an instance that will never open them.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &InstanceChannel::stopAnswering);
}

InstanceChannel::~InstanceChannel() = default;

InstanceChannel::Outcome InstanceChannel::handOverOrListen(const QString& name, const QStringList& files)
{
    // The local server and socket put a name that is no full path in the
    // temporary folder, which a launch started from elsewhere may not share.
    if (!QDir::isAbsolutePath(name))
        return Outcome::Alone;
    // Mostly an instance runs, or none has for a while: either is settled
    // by the first offer. A connection closed unanswered may be an instance
    // that is going: asked again, a name nobody answers on any more is free.
    Offer offer = offerFiles(name, files);
    if (offer == Offer::NoOneThere || offer == Offer::ClosedUnanswered) {
        beforeDeciding.call();
        // Listening takes the name over, whoever answers on it (the server
        // moves its new socket into place). So launches that found no
        // instance decide one at a time, each asking again under the lock:
        // of two at once, the later one finds the earlier one answering
        // instead of taking the name from it, which would leave two
        // instances, each blind to the other's files. Only a connection
        // that cannot be made at all frees the name: an instance that took
        // the connection runs, whatever it answered.
        QLockFile deciding(lockPathFor(name));
        if (!deciding.tryLock(kDecidingMilliseconds))
            return Outcome::Alone; // another launch is stuck deciding: leave the name to it
        offer = offerFiles(name, files);
        if (offer == Offer::NoOneThere) {
            // Free, or the socket of an instance that ended without closing it.
            QLocalServer::removeServer(name);
            return listen(name) ? Outcome::Listening : Outcome::Alone;
        }
    }
    switch (offer) {
    case Offer::Taken:
        return Outcome::HandedOver;
    case Offer::Refused:
        return Outcome::Refused;
    default:
        return Outcome::Alone;
    }
}

bool InstanceChannel::listen(const QString& name)
{
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    requests_ = new IncomingRequests(*server_, limits_, now_, this);
    connect(requests_, &IncomingRequests::filesReceived, this, &InstanceChannel::filesReceived);
    return server_->listen(name);
}

void InstanceChannel::timeMoved()
{
    if (requests_)
        requests_->timeMoved();
}

void InstanceChannel::stopAnswering()
{
    if (server_)
        server_->close();
    // The launches connected but not yet answered run on their own once
    // their connection closes, as the name is free by then.
    if (requests_)
        requests_->dropUnanswered();
}

} // namespace orlev
