#include "app/InstanceChannel.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace orlev;

class TestInstanceChannel : public QObject {
    Q_OBJECT
private slots:
    void secondLaunchHandsItsFilesOver();
    void noRunningInstanceTakesNothing();
    void staleSocketIsReplaced();
    void eachDisplayHasItsOwnChannel();

private:
    QString uniqueName() const
    {
        return QStringLiteral("orlev-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++counter_);
    }
    mutable int counter_ = 0;
};

// The sending side blocks while it waits for the running instance, so it runs
// on its own thread here while the receiving side's event loop turns.
void TestInstanceChannel::secondLaunchHandsItsFilesOver()
{
    const QString name = uniqueName();
    InstanceChannel running;
    QVERIFY(running.listen(name));
    QSignalSpy received(&running, &InstanceChannel::filesReceived);

    bool handedOver = false;
    QThread* launch = QThread::create([&] {
        handedOver = InstanceChannel::handOver(
            name, {QStringLiteral("/data/a b.quoh"), QStringLiteral("relative.quoh")});
    });
    launch->start();
    QTRY_COMPARE(received.count(), 1);
    QVERIFY(launch->wait(5000));
    delete launch;
    QVERIFY(handedOver);
    const QStringList files = received.first().first().toStringList();
    QCOMPARE(files, QStringList({QStringLiteral("/data/a b.quoh"),
                                 QDir::current().absoluteFilePath(QStringLiteral("relative.quoh"))}));
}

void TestInstanceChannel::noRunningInstanceTakesNothing()
{
    QVERIFY(!InstanceChannel::handOver(uniqueName(), {QStringLiteral("/x.quoh")}));
}

void TestInstanceChannel::eachDisplayHasItsOwnChannel()
{
    const QByteArray saved = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":0");
    const QString first = InstanceChannel::defaultName();
    QCOMPARE(InstanceChannel::defaultName(), first);
    qputenv("DISPLAY", ":1");
    const QString second = InstanceChannel::defaultName();
    if (saved.isNull())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", saved);
    QVERIFY(first != second);
}

void TestInstanceChannel::staleSocketIsReplaced()
{
    // An instance that ended without closing its channel leaves the socket file.
    const QString name = uniqueName();
    QVERIFY(test::writeFileBytes(QDir::temp().filePath(name), QByteArray()));
    InstanceChannel second;
    QVERIFY(second.listen(name));
}

QTEST_MAIN(TestInstanceChannel)
#include "tst_instancechannel.moc"
