#include "app/InstanceChannel.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace orlev {

namespace {

constexpr int kConnectMilliseconds = 500;
constexpr int kTransferMilliseconds = 3000;
// A request is a list of file paths; anything larger is not one.
constexpr qint64 kLargestRequest = 1024 * 1024;

} // namespace

QString InstanceChannel::defaultName()
{
    const QByteArray user = qgetenv("USER") + ':' + QByteArray::number(qulonglong(getuid()))
                            + ':' + qgetenv("DISPLAY") + ':' + qgetenv("WAYLAND_DISPLAY");
    return QStringLiteral("orlev-")
           + QString::fromLatin1(
               QCryptographicHash::hash(user, QCryptographicHash::Sha1).toHex().left(16));
}

bool InstanceChannel::handOver(const QString& name, const QStringList& files)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kConnectMilliseconds))
        return false;
    QStringList absolute;
    for (const QString& file : files)
        absolute << QFileInfo(file).absoluteFilePath();
    socket.write(absolute.join(QLatin1Char('\n')).toUtf8());
    socket.write("\n\n");
    if (!socket.waitForBytesWritten(kTransferMilliseconds))
        return false;
    // The running instance closes the connection once it has the request.
    socket.waitForDisconnected(kTransferMilliseconds);
    return true;
}

InstanceChannel::InstanceChannel(QObject* parent)
    : QObject(parent)
{
}

InstanceChannel::~InstanceChannel() = default;

bool InstanceChannel::listen(const QString& name)
{
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name)) {
        // A socket left behind by an instance that ended without closing it.
        QLocalServer::removeServer(name);
        if (!server_->listen(name))
            return false;
    }
    connect(server_, &QLocalServer::newConnection, this, &InstanceChannel::acceptConnection);
    return true;
}

void InstanceChannel::acceptConnection()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() > kLargestRequest) {
                socket->abort();
                return;
            }
            const QByteArray data = socket->peek(socket->bytesAvailable());
            if (!data.endsWith("\n\n"))
                return; // more to come
            socket->readAll();
            socket->disconnectFromServer();
            QStringList files;
            for (const QString& line : QString::fromUtf8(data).split(QLatin1Char('\n'))) {
                if (!line.isEmpty())
                    files << line;
            }
            emit filesReceived(files);
        });
    }
}

} // namespace orlev
