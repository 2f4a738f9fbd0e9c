#include "app/InstanceChannel.h"
#include "app/OpenRequest.h"
#include "ChangedVariable.h"
#include "ChannelClient.h"
#include "LaunchThread.h"
#include "ManualClock.h"
#include "PrivateRuntimeFolder.h"
#include "ProgramLaunch.h"
#include "TestSupport.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace orlev;

namespace {

using Outcome = InstanceChannel::Outcome;

using test::kPatienceMilliseconds;

// Whether `condition` comes true within kPatienceMilliseconds while events
// turn. (A QTRY check would go on waiting twice as long before it fails, to
// tell how much more time would have helped: faults in many rows would add
// up to the run's time limit.)
template <typename Condition>
bool comesTrue(Condition condition)
{
    return QTest::qWaitFor(condition, kPatienceMilliseconds);
}

// Where a run leaves a dead channel: a socket file bound by a run that
// ended without closing it, so nothing listens on it (or, as some file
// systems leave it, a plain file of that name), and perhaps the lock it held
// while deciding.
enum class LeftBehind { Nothing, File, Socket, SocketAndLock };

bool leaveSocketNobodyListensOn(const QString& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    if (native.size() >= int(sizeof(address.sun_path)))
        return false;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (socket < 0)
        return false;
    const bool bound = ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
                       && ::listen(socket, 1) == 0;
    ::close(socket);
    return bound;
}

bool leave(LeftBehind what, const QString& name)
{
    switch (what) {
    case LeftBehind::Nothing:
        return true;
    case LeftBehind::File:
        return test::writeFileBytes(name, QByteArray());
    case LeftBehind::Socket:
        return leaveSocketNobodyListensOn(name);
    case LeftBehind::SocketAndLock:
        return leaveSocketNobodyListensOn(name) && test::leaveStaleLock(InstanceChannel::lockPathFor(name));
    }
    return false;
}

// The files a launch hands to `running`, which answers on `name`, as the
// program's launch hands them over: it ends there only when the running
// instance took them. The launch blocks while it waits for the running
// instance, so it runs on its own thread while the receiving side's event
// loop turns.
QStringList filesHandedTo(InstanceChannel& running, const QString& name, const QStringList& files)
{
    QSignalSpy received(&running, &InstanceChannel::filesReceived);
    InstanceChannel::Outcome outcome = InstanceChannel::Outcome::Alone;
    test::LaunchThread launch([&] {
        InstanceChannel channel;
        outcome = channel.handOverOrListen(name, files);
    });
    const bool ended = launch.endsWhileEventsTurn(kPatienceMilliseconds);
    if (!ended || outcome != InstanceChannel::Outcome::HandedOver
        || !test::filesArrive(received) || received.count() != 1)
        return {};
    return received.first().first().toStringList();
}

// Moves `clock` on and lets `running` look at its connections' deadlines,
// as the program does when its timer runs out.
void passTime(test::ManualClock& clock, std::chrono::milliseconds by, InstanceChannel& running)
{
    clock.advanceUnseen(by);
    running.timeMoved();
}

// The connections `running` has accepted, on its side.
QList<QLocalSocket*> connectionsOf(const InstanceChannel& running)
{
    return running.findChildren<QLocalSocket*>();
}

// Whether `running` has accepted `count` connections and taken in every byte
// sent on them so far: none waits in the system for it to read.
bool hasReadAllSent(const InstanceChannel& running, int count)
{
    const QList<QLocalSocket*> connections = connectionsOf(running);
    return connections.size() == count
           && std::none_of(connections.begin(), connections.end(), [](QLocalSocket* connection) {
                  char byte;
                  return ::recv(int(connection->socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
              });
}

// What `launch` is answered, up to the answer's end or the connection's.
QByteArray answerOf(QLocalSocket& launch)
{
    QByteArray answer = launch.readAll();
    while (!answer.contains('\n') && launch.waitForReadyRead(kPatienceMilliseconds))
        answer += launch.readAll();
    return answer;
}

// What one launch became, and the files handed to it while it answered.
struct Launch {
    Outcome outcome = Outcome::Alone;
    QStringList received;
};

// One launch, as the program makes it: it hands `files` over or answers on
// `name`; answering, it waits for a launch to hand it files.
Launch launch(const QString& name, const QStringList& files)
{
    Launch result;
    InstanceChannel channel;
    QEventLoop loop;
    QObject::connect(&channel, &InstanceChannel::filesReceived, &loop, [&](const QStringList& got) {
        result.received = got;
        loop.quit();
    });
    result.outcome = channel.handOverOrListen(name, files);
    if (result.outcome == Outcome::Listening) {
        QTimer::singleShot(kPatienceMilliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return result;
}

// Holds each of two launches that found no instance until the other has
// found none too: two launches at the same moment, at their closest.
class Meeting {
public:
    void arrive()
    {
        std::unique_lock<std::mutex> lock(guard_);
        ++arrived_;
        met_.notify_all();
        met_.wait_for(lock, std::chrono::seconds(5), [this] { return arrived_ >= 2; });
    }

private:
    std::mutex guard_;
    std::condition_variable met_;
    int arrived_ = 0;
};

// A client that sends its first bytes and then neither sends more nor
// closes, as a stuck or hostile program on the channel would; it keeps what
// it is answered. It lives on the thread of the instance it talks to.
class StalledClient {
public:
    StalledClient(const QString& name, const QByteArray& bytes)
    {
        QObject::connect(&socket_, &QLocalSocket::readyRead, [this] { answer_ += socket_.readAll(); });
        socket_.connectToServer(name);
        if (socket_.waitForConnected(kPatienceMilliseconds))
            socket_.write(bytes);
    }
    const QByteArray& answer() const { return answer_; }
    bool hasSentAll() const { return socket_.bytesToWrite() == 0; }
    bool isClosed() const { return socket_.state() == QLocalSocket::UnconnectedState; }

private:
    QLocalSocket socket_;
    QByteArray answer_;
};

constexpr int kStalledClients = 8;
// The most that all requests may hold in the tests of stalled ones: two of
// the large requests they declare, and nothing beside them.
constexpr qint64 kBoundForStalled = 1024 * 1024;
constexpr qint64 kLargeRequest = kBoundForStalled / 2;

// The first bytes of a request that declares kLargeRequest bytes of names:
// `sent` says how far it goes.
QByteArray startOfLargeRequest(const QString& sent)
{
    const qsizetype nameBytes = kLargeRequest - 4; // after the name's byte count
    const QByteArray request = openRequest({QString(nameBytes, QLatin1Char('n'))});
    if (sent == QLatin1String("part of the header"))
        return request.left(7);
    if (sent == QLatin1String("the header"))
        return request.left(request.size() - nameBytes);
    return request.left(request.size() - nameBytes / 2); // half of the names
}

int countAnswered(const std::list<StalledClient>& clients, const QByteArray& answer)
{
    return int(std::count_if(clients.begin(), clients.end(),
                             [&answer](const StalledClient& client) { return client.answer() == answer; }));
}

bool allSent(const std::list<StalledClient>& clients)
{
    return std::all_of(clients.begin(), clients.end(), [](const StalledClient& client) { return client.hasSentAll(); });
}

bool allClosed(const std::list<StalledClient>& clients)
{
    return std::all_of(clients.begin(), clients.end(), [](const StalledClient& client) { return client.isClosed(); });
}

} // namespace

class TestInstanceChannel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(runtime_.isValid()); }
    void cleanup() { InstanceChannel::setBeforeDecidingHookForTesting({}); }

    void secondLaunchHandsItsFilesOver();
    void aNameThatIsNoFullPathMakesNoChannel_data();
    void aNameThatIsNoFullPathMakesNoChannel();
    void aDeadRunsChannelIsTakenOver_data();
    void aDeadRunsChannelIsTakenOver();
    void launchesAtOnceEndWithOneInstance_data();
    void launchesAtOnceEndWithOneInstance();
    void aDisplayHasOneChannelHoweverSpelled_data();
    void aDisplayHasOneChannelHoweverSpelled();
    void anInstanceThatGoesTakesNoFiles_data();
    void anInstanceThatGoesTakesNoFiles();
    void anInstanceThatClosesUnansweredKeepsItsChannel();
    void whatIsNoRequestOpensNothing_data();
    void whatIsNoRequestOpensNothing();
    void aRequestNamesNoMoreThanACommandLineCan_data();
    void aRequestNamesNoMoreThanACommandLineCan();
    void whatArrivedByTheDeadlineCounts_data();
    void whatArrivedByTheDeadlineCounts();
    void theLaunchHasItsAnswerBeforeItsFilesAreHandedOn();
    void stalledRequestsHoldNoMoreThanTheBound_data();
    void stalledRequestsHoldNoMoreThanTheBound();
    void stalledConnectionsAreClosedAtTheDeadline_data();
    void stalledConnectionsAreClosedAtTheDeadline();
    void aLaunchNotAnsweredRunsOnItsOwn();
    // Last: the test program's event loop ends in it.
    void anInstanceStopsAnsweringWhenItsLoopEnds();

private:
    // A channel of its own for each use, in this run's runtime folder.
    QString uniqueName() const
    {
        return QDir(runtime_.path()).filePath(QStringLiteral("orlev-test-%1").arg(++counter_));
    }
    test::PrivateRuntimeFolder runtime_;
    mutable int counter_ = 0;
};

void TestInstanceChannel::secondLaunchHandsItsFilesOver()
{
    const QString name = uniqueName();
    InstanceChannel running;
    QCOMPARE(running.handOverOrListen(name, {}), Outcome::Listening);
    const QStringList files =
        filesHandedTo(running, name, {QStringLiteral("/data/a b.quoh"), QStringLiteral("relative.quoh")});
    QCOMPARE(files, QStringList({QStringLiteral("/data/a b.quoh"),
                                 QDir::current().absoluteFilePath(QStringLiteral("relative.quoh"))}));
}

void TestInstanceChannel::aNameThatIsNoFullPathMakesNoChannel_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a bare name") << QStringLiteral("orlev-test-bare");
    QTest::newRow("no name") << QString();
}

// The socket of such a name would lie in the temporary folder, which a launch
// from another terminal may not share: the launch runs on its own, answering
// nobody.
void TestInstanceChannel::aNameThatIsNoFullPathMakesNoChannel()
{
    QFETCH(QString, name);
    InstanceChannel channel;
    QCOMPARE(channel.handOverOrListen(name, {QStringLiteral("/x.quoh")}), Outcome::Alone);
    QVERIFY(!channel.findChild<QLocalServer*>());
}

void TestInstanceChannel::aDeadRunsChannelIsTakenOver_data()
{
    QTest::addColumn<LeftBehind>("leftBehind");
    QTest::newRow("a file of the channel's name") << LeftBehind::File;
    QTest::newRow("a socket nobody listens on") << LeftBehind::Socket;
    QTest::newRow("a socket and the lock of a run killed while deciding") << LeftBehind::SocketAndLock;
}

// The next launch answers on the name, and a launch after it reaches it.
void TestInstanceChannel::aDeadRunsChannelIsTakenOver()
{
    QFETCH(LeftBehind, leftBehind);
    const QString name = uniqueName();
    QVERIFY(leave(leftBehind, name));
    InstanceChannel next;
    QCOMPARE(next.handOverOrListen(name, {}), Outcome::Listening);
    const QStringList later({QStringLiteral("/later.quoh")});
    QCOMPARE(filesHandedTo(next, name, later), later);
}

void TestInstanceChannel::launchesAtOnceEndWithOneInstance_data()
{
    QTest::addColumn<LeftBehind>("leftBehind");
    QTest::newRow("a fresh start") << LeftBehind::Nothing;
    QTest::newRow("over a dead run's socket") << LeftBehind::Socket;
    QTest::newRow("over a dead run's socket and lock") << LeftBehind::SocketAndLock;
}

// Two launches, each on a thread of its own as a process of its own would
// be, both find no instance and then decide at once, round after round:
// one answers on the name and the other's files reach it.
void TestInstanceChannel::launchesAtOnceEndWithOneInstance()
{
    QFETCH(LeftBehind, leftBehind);
    const QStringList firstFiles({QStringLiteral("/data/first.quoh")});
    const QStringList secondFiles({QStringLiteral("/data/second.quoh")});
    for (int round = 0; round < 20; ++round) {
        const QString name = uniqueName();
        QVERIFY(leave(leftBehind, name));
        Meeting meeting;
        InstanceChannel::setBeforeDecidingHookForTesting([&meeting] { meeting.arrive(); });
        Launch first;
        Launch second;
        {
            test::LaunchThread firstLaunch([&] { first = launch(name, firstFiles); });
            test::LaunchThread secondLaunch([&] { second = launch(name, secondFiles); });
            const bool firstEnded = firstLaunch.endsWithin(2 * kPatienceMilliseconds);
            QVERIFY(secondLaunch.endsWithin(2 * kPatienceMilliseconds) && firstEnded);
        }

        const QString where = QStringLiteral("round %1: outcomes %2 and %3")
                                  .arg(round)
                                  .arg(int(first.outcome))
                                  .arg(int(second.outcome));
        const bool firstAnswers = first.outcome == Outcome::Listening;
        const Launch& answering = firstAnswers ? first : second;
        const Launch& handing = firstAnswers ? second : first;
        QVERIFY2(answering.outcome == Outcome::Listening, qPrintable(where));
        QVERIFY2(handing.outcome == Outcome::HandedOver, qPrintable(where));
        QVERIFY2(answering.received == (firstAnswers ? secondFiles : firstFiles), qPrintable(where));
    }
}

void TestInstanceChannel::aDisplayHasOneChannelHoweverSpelled_data()
{
    // DISPLAY and WAYLAND_DISPLAY of two launches ("<runtime>" stands for
    // the runtime folder), and whether they name one display.
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<bool>("same");
    const auto row = [](const char* name, const char* display, const char* wayland, const char* otherDisplay,
                        const char* otherWayland, bool same) {
        QTest::newRow(name) << QStringList{display, wayland} << QStringList{otherDisplay, otherWayland} << same;
    };
    row("a screen of the display", ":0", "", ":0.0", "", true);
    row("another screen of the display", ":0.0", "", ":0.1", "", true);
    row("the local socket named", ":0", "", "unix:0", "", true);
    row("the local socket named, with a screen", ":0", "", "unix:0.0", "", true);
    row("a screen of a display through the network", "localhost:10", "", "localhost:10.0", "", true);
    row("a Wayland socket by name and by path", ":0", "wayland-0", ":0", "<runtime>/wayland-0", true);
    row("both, spelled otherwise", ":0", "wayland-0", "unix:0.0", "<runtime>//wayland-0", true);
    row("another display", ":0", "", ":1", "", false);
    row("a display whose number starts alike", ":1", "", ":10", "", false);
    row("a display through the network", ":10", "", "localhost:10", "", false);
    row("another host", "localhost:10", "", "otherhost:10", "", false);
    row("another Wayland display", ":0", "wayland-0", ":0", "wayland-1", false);
    row("a Wayland display beside none", ":0", "wayland-0", ":0", "", false);
    row("no display beside one", ":0", "", "", "", false);
}

// Launches on one display find one channel however they spell it, and
// launches on other displays other channels.
void TestInstanceChannel::aDisplayHasOneChannelHoweverSpelled()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(bool, same);
    const auto channelOn = [this](const QStringList& displays) {
        const test::ChangedVariable display("DISPLAY", displays.at(0).toLocal8Bit());
        QString wayland = displays.at(1);
        wayland.replace(QStringLiteral("<runtime>"), runtime_.path());
        const test::ChangedVariable waylandDisplay("WAYLAND_DISPLAY", wayland.toLocal8Bit());
        return InstanceChannel::defaultName();
    };
    const QString firstChannel = channelOn(first);
    QVERIFY(!firstChannel.isEmpty());
    QCOMPARE(channelOn(first), firstChannel);
    QCOMPARE(channelOn(second) == firstChannel, same);
}

void TestInstanceChannel::anInstanceThatGoesTakesNoFiles_data()
{
    // Whether the instance goes, or only stops answering as its run ends
    // (it may then wait for its writes for as long as they take).
    QTest::addColumn<bool>("goes");
    QTest::newRow("the instance goes") << true;
    QTest::newRow("the instance stops answering") << false;
}

// A launch that reaches an instance whose event loop no longer reads
// requests (it is quitting), and sees it go or stop answering, has handed
// nothing over: it answers on the name itself at once, so its files open.
void TestInstanceChannel::anInstanceThatGoesTakesNoFiles()
{
    QFETCH(bool, goes);
    const QString name = uniqueName();
    auto quitting = std::make_unique<InstanceChannel>();
    QCOMPARE(quitting->handOverOrListen(name, {}), Outcome::Listening);
    QLocalServer* server = quitting->findChild<QLocalServer*>();
    QVERIFY(server);
    Outcome outcome = Outcome::Alone;
    test::LaunchThread late([&] {
        InstanceChannel channel;
        outcome = channel.handOverOrListen(name, {QStringLiteral("/data/late.quoh")});
    });
    // The launch reaches the instance and its request arrives, but the
    // instance's event loop has ended: nothing reads the request any more.
    bool timedOut = true;
    server->waitForNewConnection(kPatienceMilliseconds, &timedOut);
    QVERIFY(!timedOut);
    QLocalSocket* connection = server->findChild<QLocalSocket*>();
    QVERIFY(connection);
    connection->blockSignals(true);
    QVERIFY(connection->bytesAvailable() > 0 || connection->waitForReadyRead(kPatienceMilliseconds));
    if (goes)
        quitting.reset();
    else
        quitting->stopAnswering();
    // Sooner than a launch gives up on an instance that does not answer.
    QVERIFY2(late.endsWithin(kPatienceMilliseconds), "the launch still waits for the instance");
    QCOMPARE(outcome, Outcome::Listening);
}

// An instance that runs but closes a launch's connection without answering
// (one that cannot read the request) keeps its channel: the launch does not
// take the name from it, and later launches still reach it.
void TestInstanceChannel::anInstanceThatClosesUnansweredKeepsItsChannel()
{
    const QString name = uniqueName();
    QLocalServer closing;
    QVERIFY(closing.listen(name));
    int connections = 0;
    connect(&closing, &QLocalServer::newConnection, this, [&] {
        while (QLocalSocket* connection = closing.nextPendingConnection()) {
            ++connections;
            connection->abort();
            connection->deleteLater();
        }
    });
    Outcome outcome = Outcome::Listening;
    {
        test::LaunchThread late([&] {
            InstanceChannel channel;
            outcome = channel.handOverOrListen(name, {QStringLiteral("/data/late.quoh")});
        });
        QVERIFY(late.endsWhileEventsTurn(20000));
    }
    QVERIFY(outcome != Outcome::Listening);
    QVERIFY(connections > 0);

    const int before = connections;
    QLocalSocket later;
    later.connectToServer(name);
    QVERIFY(later.waitForConnected(kPatienceMilliseconds));
    comesTrue([&] { return connections == before + 1; });
    QCOMPARE(connections, before + 1);
}

void TestInstanceChannel::whatIsNoRequestOpensNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QString name = QStringLiteral("/data/a.quoh");
    QTest::newRow("lines of names") << name.toUtf8() + "\n\n";
    // The byte count before the name's bytes, one more than there are.
    QByteArray pastTheEnd = openRequest({name});
    ++pastTheEnd[pastTheEnd.size() - name.size() - 1];
    QTest::newRow("a name past the request's end") << pastTheEnd;
    QTest::newRow("bytes past the request's end") << openRequest({name}) + "/b.quoh";
    // A request cut short is answered at its deadline:
    // whatArrivedByTheDeadlineCounts.
}

// Bytes from a client that are no whole request open nothing; a malformed
// request is answered as refused, and the instance answers launches as
// before.
void TestInstanceChannel::whatIsNoRequestOpensNothing()
{
    QFETCH(QByteArray, bytes);
    const QString name = uniqueName();
    InstanceChannel running;
    QCOMPARE(running.handOverOrListen(name, {}), Outcome::Listening);
    QSignalSpy received(&running, &InstanceChannel::filesReceived);
    QCOMPARE(test::answerTo(name, bytes), QByteArray(kRequestRefused));
    QCOMPARE(received.count(), 0);
    const QStringList later({QStringLiteral("/later.quoh")});
    QCOMPARE(filesHandedTo(running, name, later), later);
}

void TestInstanceChannel::aRequestNamesNoMoreThanACommandLineCan_data()
{
    QTest::addColumn<qsizetype>("count"); // of names, each one byte
    QTest::addColumn<bool>("taken");
    QTest::newRow("as many names as a command line can carry") << largestNameCount() << true;
    QTest::newRow("one name more") << largestNameCount() + 1 << false;
}

// The most names a launch can ask for reach the program; a request naming
// more comes from no launch and is refused whole.
void TestInstanceChannel::aRequestNamesNoMoreThanACommandLineCan()
{
    QFETCH(qsizetype, count);
    QFETCH(bool, taken);
    const QStringList names(count, QStringLiteral("x"));
    const QString name = uniqueName();
    InstanceChannel running;
    QCOMPARE(running.handOverOrListen(name, {}), Outcome::Listening);
    QSignalSpy received(&running, &InstanceChannel::filesReceived);
    QCOMPARE(test::answerTo(name, openRequest(names)), QByteArray(taken ? kRequestTaken : kRequestRefused));
    QCOMPARE(received.count(), taken ? 1 : 0);
    if (taken)
        QVERIFY(received.first().first().toStringList() == names);
}

void TestInstanceChannel::whatArrivedByTheDeadlineCounts_data()
{
    QTest::addColumn<QString>("sent"); // what of a request reached the program by its deadline
    // Whether the program was busy (its event loop stood still) from the
    // connection until past the deadline, and so read nothing before.
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("taken");
    QTest::newRow("part of the header, read as it came") << "part of the header" << false << false;
    QTest::newRow("a request cut short, read as it came") << "a request cut short" << false << false;
    QTest::newRow("nothing, the program busy") << "nothing" << true << false;
    QTest::newRow("a request cut short, the program busy") << "a request cut short" << true << false;
    // A launch not answered while the program is busy counts its files as
    // taken and ends: were they refused unread, they would silently not open.
    QTest::newRow("the whole request, the program busy") << "the whole request" << true << true;
}

// A connection has until its deadline to deliver its whole request: one that
// has is taken, however late the program reads it; one that has not is
// answered as refused and closed then, and not before.
void TestInstanceChannel::whatArrivedByTheDeadlineCounts()
{
    QFETCH(QString, sent);
    QFETCH(bool, busy);
    QFETCH(bool, taken);
    const QStringList files{QStringLiteral("/data/a.quoh"), QStringLiteral("/data/b.quoh")};
    const QByteArray request = openRequest(files);
    const QByteArray bytes = sent == QLatin1String("nothing")              ? QByteArray()
                             : sent == QLatin1String("part of the header") ? request.left(7)
                             : sent == QLatin1String("a request cut short") ? request.chopped(5)
                                                                            : request;
    const std::chrono::milliseconds deadline = RequestLimits().deadline;
    test::ManualClock clock;
    const QString name = uniqueName();
    InstanceChannel running(nullptr, clock.source());
    QCOMPARE(running.handOverOrListen(name, {}), Outcome::Listening);
    QSignalSpy received(&running, &InstanceChannel::filesReceived);

    // The launch, on this thread: its bytes wait in the system until the
    // program reads them, which it does only as this thread's events turn.
    QLocalSocket launch;
    launch.connectToServer(name);
    QVERIFY(launch.waitForConnected(kPatienceMilliseconds));
    // Accepted: its deadline runs from now.
    QVERIFY2(comesTrue([&running] { return connectionsOf(running).size() == 1; }),
             "the program accepted no connection");
    launch.write(bytes);
    while (launch.bytesToWrite() > 0)
        QVERIFY(launch.waitForBytesWritten(kPatienceMilliseconds));
    if (!busy) {
        QVERIFY2(comesTrue([&running] { return hasReadAllSent(running, 1); }),
                 "the program did not read what the launch sent");
        // The rest may still come: no answer yet, the connection open.
        passTime(clock, deadline - std::chrono::milliseconds(1), running);
        QVERIFY(!launch.waitForReadyRead(0));
        QCOMPARE(launch.state(), QLocalSocket::ConnectedState);
        passTime(clock, std::chrono::milliseconds(1), running);
    } else {
        // The program comes back to its events past the deadline, which it
        // looks at before the bytes that arrived meanwhile.
        passTime(clock, deadline, running);
    }
    QCOMPARE(answerOf(launch), QByteArray(taken ? kRequestTaken : kRequestRefused));
    QCOMPARE(received.count(), taken ? 1 : 0);
    if (taken)
        QCOMPARE(received.first().first().toStringList(), files);
    comesTrue([&launch] { return launch.state() == QLocalSocket::UnconnectedState; });
    QCOMPARE(launch.state(), QLocalSocket::UnconnectedState);
}

// The launch is answered before its files are opened: opening one may wait
// for the user (a message about a file that cannot be read) or end the loop
// that would send the answer later, and the launch must not wait meanwhile.
void TestInstanceChannel::theLaunchHasItsAnswerBeforeItsFilesAreHandedOn()
{
    const QString name = uniqueName();
    InstanceChannel running;
    QCOMPARE(running.handOverOrListen(name, {}), Outcome::Listening);
    std::atomic<bool> answered = false;
    QByteArray answer;
    bool answeredBeforeOpening = false;
    connect(&running, &InstanceChannel::filesReceived, this, [&] {
        answeredBeforeOpening = QTest::qWaitFor([&answered] { return answered.load(); }, kPatienceMilliseconds);
    });
    test::LaunchThread launch([&] {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (!socket.waitForConnected(kPatienceMilliseconds))
            return;
        socket.write(openRequest({QStringLiteral("/data/a.quoh")}));
        socket.waitForBytesWritten(kPatienceMilliseconds);
        while (!answer.contains('\n') && socket.waitForReadyRead(kPatienceMilliseconds))
            answer += socket.readAll();
        answered = true;
    });
    QVERIFY(launch.endsWhileEventsTurn(4 * kPatienceMilliseconds));
    QCOMPARE(answer, QByteArray(kRequestTaken));
    QVERIFY(answeredBeforeOpening);
}

void TestInstanceChannel::stalledRequestsHoldNoMoreThanTheBound_data()
{
    QTest::addColumn<QString>("sent"); // how far into a large request each stalled one goes
    QTest::newRow("the header") << "the header";
    QTest::newRow("half of the names") << "half of the names";
}

// Eight connections declare large requests and stall. Only what fits in the
// bound is held: two of them; the others are refused at once. A launch
// meanwhile (the program itself) is taken, the bound being full: the
// program refuses one of the large ones to make room for it.
void TestInstanceChannel::stalledRequestsHoldNoMoreThanTheBound()
{
    QFETCH(QString, sent);
    const QString name = InstanceChannel::defaultName();
    // A clock that stands still: no connection's deadline comes in this test.
    const test::ManualClock clock;
    InstanceChannel running(nullptr, clock.source());
    QCOMPARE(running.handOverOrListen(name, {}), Outcome::Listening);
    running.setLargestHeldForTesting(kBoundForStalled);
    QSignalSpy received(&running, &InstanceChannel::filesReceived);
    std::list<StalledClient> stalled;
    for (int i = 0; i < kStalledClients; ++i)
        stalled.emplace_back(name, startOfLargeRequest(sent));
    const QByteArray refused(kRequestRefused);
    comesTrue([&] { return countAnswered(stalled, refused) == kStalledClients - 2; });
    QCOMPARE(countAnswered(stalled, refused), kStalledClients - 2);

    const QString asked = QStringLiteral("/data/asked meanwhile.quoh");
    const test::ProgramLaunch launch = test::launchProgram({asked});
    QVERIFY2(launch.handedOver, qPrintable(launch.told()));
    QVERIFY2(test::filesArrive(received), "the launch ended, but its files never reached the running copy");
    QCOMPARE(received.count(), 1);
    QCOMPARE(received.first().first().toStringList(), QStringList{asked});
    comesTrue([&] { return countAnswered(stalled, refused) == kStalledClients - 1; });
    QCOMPARE(countAnswered(stalled, refused), kStalledClients - 1);
    QCOMPARE(countAnswered(stalled, QByteArray()), 1);
}

void TestInstanceChannel::stalledConnectionsAreClosedAtTheDeadline_data()
{
    QTest::addColumn<QString>("sent"); // how far into a large request each stalled one goes
    QTest::newRow("part of the header") << "part of the header";
    QTest::newRow("the header") << "the header";
    QTest::newRow("half of the names") << "half of the names";
}

// Stalled connections, those refused at once included, are answered as
// refused and closed once their deadline has passed, and not before;
// launches are taken as before.
void TestInstanceChannel::stalledConnectionsAreClosedAtTheDeadline()
{
    QFETCH(QString, sent);
    const QString name = uniqueName();
    test::ManualClock clock;
    InstanceChannel running(nullptr, clock.source());
    QCOMPARE(running.handOverOrListen(name, {}), Outcome::Listening);
    running.setLargestHeldForTesting(kBoundForStalled);
    std::list<StalledClient> stalled;
    for (int i = 0; i < kStalledClients; ++i)
        stalled.emplace_back(name, startOfLargeRequest(sent));
    QVERIFY2(comesTrue([&] { return allSent(stalled) && hasReadAllSent(running, kStalledClients); }),
             "the program did not accept every connection and read what they sent");

    const std::chrono::milliseconds deadline = RequestLimits().deadline;
    passTime(clock, deadline - std::chrono::milliseconds(1), running);
    const QList<QLocalSocket*> connections = connectionsOf(running);
    QVERIFY(std::all_of(connections.begin(), connections.end(), [](const QLocalSocket* connection) {
        return connection->state() == QLocalSocket::ConnectedState;
    }));
    passTime(clock, std::chrono::milliseconds(1), running);
    QVERIFY2(comesTrue([&stalled] { return allClosed(stalled); }), "stalled connections stayed open past their deadline");
    QCOMPARE(countAnswered(stalled, QByteArray(kRequestRefused)), kStalledClients);
    const QStringList later({QStringLiteral("/later.quoh")});
    QCOMPARE(filesHandedTo(running, name, later), later);
}

// When the program's event loop ends, its channel stops answering at once:
// a launch while the program still winds down runs on its own instead of
// handing its files to an instance that would never open them.
void TestInstanceChannel::anInstanceStopsAnsweringWhenItsLoopEnds()
{
    const QString name = uniqueName();
    InstanceChannel running;
    QCOMPARE(running.handOverOrListen(name, {}), Outcome::Listening);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    Outcome outcome = Outcome::HandedOver;
    test::LaunchThread late([&] {
        InstanceChannel channel;
        outcome = channel.handOverOrListen(name, {QStringLiteral("/data/late.quoh")});
    });
    QVERIFY(late.endsWithin(20000));
    QCOMPARE(outcome, Outcome::Listening);
}

// A launch whose request the running copy takes in but does not answer
// (its event loop stands still: it waits for something that does not come)
// gives up within seconds and runs on its own; the copy, once it reads the
// request, finds the launch gone and opens nothing, so the files open once.
void TestInstanceChannel::aLaunchNotAnsweredRunsOnItsOwn()
{
    const test::ProgramsOwnAnswerPatience asTheProgramWaits;
    const QString name = uniqueName();
    InstanceChannel running;
    QCOMPARE(running.handOverOrListen(name, {}), Outcome::Listening);
    auto* server = running.findChild<QLocalServer*>();
    QVERIFY(server);
    QSignalSpy accepted(server, &QLocalServer::newConnection);
    QSignalSpy received(&running, &InstanceChannel::filesReceived);
    Outcome outcome = Outcome::HandedOver;
    test::LaunchThread late([&] {
        InstanceChannel channel;
        outcome = channel.handOverOrListen(name, {QStringLiteral("/data/late.quoh")});
    });
    QVERIFY2(late.endsWithin(kPatienceMilliseconds), "the launch waits for an answer that does not come");
    QCOMPARE(outcome, Outcome::Alone);
    // The copy gets back to its events: it reads the request and lets it go.
    QVERIFY2(comesTrue([&] { return accepted.count() > 0 && connectionsOf(running).isEmpty(); }),
             "the copy kept the connection of a launch that went");
    QCOMPARE(received.count(), 0);
}

QTEST_MAIN(TestInstanceChannel)
#include "tst_instancechannel.moc"
