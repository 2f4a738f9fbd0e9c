#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

namespace orlev {

// Lets a second launch hand the files it was asked to open to the instance
// that already runs, which then opens them. One channel per user: the
// socket is private to the user who started the program.
class InstanceChannel : public QObject {
    Q_OBJECT
public:
    // The channel name for the current user on the current display: a launch
    // on another display starts its own instance rather than sending its
    // files to a screen the user is not looking at.
    static QString defaultName();

    // Tries to give `files` (made absolute) to a running instance listening on
    // `name`. Returns true when one took them: this launch should then end.
    static bool handOver(const QString& name, const QStringList& files);

    explicit InstanceChannel(QObject* parent = nullptr);
    ~InstanceChannel() override;

    // Starts answering launches on `name`. Returns false when it cannot.
    bool listen(const QString& name);

signals:
    // A later launch asked to open these files (possibly none).
    void filesReceived(const QStringList& files);

private:
    void acceptConnection();

    QLocalServer* server_ = nullptr;
};

} // namespace orlev
