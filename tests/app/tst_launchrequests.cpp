// A file a second launch of the program asks for ends up open in the copy
// that runs, however the launch's environment spells the display, whether
// or not it names the runtime folder, whatever temporary folder the launch
// was started with,
// whatever its name holds (a line break too) and however many files the
// launch names; a request the running copy refuses leaves the channel with
// it. Also when the launch comes while a window's save question waits: the
// window that shows the file comes forward, and when the answer closes it
// the file opens again in a new window; a Quit under way stops at the
// windows a launch asked for, which stay open, and the program keeps
// running. A request that names what no launch could (an empty name, more
// names than a command line holds) opens nothing. Once the program ends it
// takes no launches, however long its work takes to reach the disk: a
// launch then runs as the running copy.
#include "app/InstanceChannel.h"
#include "app/OpenRequest.h"
#include "commands/MessageDialog.h"
#include "document/AnalysisDocument.h"
#include "storage/BackgroundWriter.h"
#include "window/HandelseFonster.h"

#include "AnotherUsersPlace.h"
#include "AppTestCase.h"
#include "ChangedVariable.h"
#include "ChannelClient.h"
#include "CommandWindow.h"
#include "EffectiveUser.h"
#include "PrivateRuntimeFolder.h"
#include "ProgramLaunch.h"
#include "SampleAnalysis.h"
#include "SessionRuntimeFolder.h"
#include "TestSupport.h"
#include "WorkerGate.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <unistd.h>

using namespace orlev;

class TestLaunchRequests : public test::AppTestCase {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(runtime_.isValid()); }
    void init();
    void cleanup();

    void aLaunchHandsItsFileToTheRunningCopy_data();
    void aLaunchHandsItsFileToTheRunningCopy();
    void aLaunchReachesTheCopyOnItsDisplay_data();
    void aLaunchReachesTheCopyOnItsDisplay();
    void aLaunchHandsOverEveryNameWhole_data();
    void aLaunchHandsOverEveryNameWhole();
    void aRefusedRequestLeavesOneRunningCopy();
    void aRequestNoLaunchMakesOpensNothing_data();
    void aRequestNoLaunchMakesOpensNothing();
    void aFileALaunchAsksForEndsUpOpen_data();
    void aFileALaunchAsksForEndsUpOpen();
    void aWindowKeptByItsAnswerIsNotOpenedAgainLater();
    void aLaunchWhileTheProgramEndsRunsOnItsOwn();

private:
    QString path(const QString& name) const { return QDir(folder_->path()).filePath(name); }
    // A window on the sample analysis saved as `name`.
    HandelseFonster* savedWindow(const QString& name);
    // A second launch of the program asking for `files`: the program itself,
    // started while this instance's event loop turns, hands them over (see
    // test::launchProgram for the rest), and they reach this copy.
    void launch(const QStringList& files, const QList<std::pair<QString, QString>>& changed = {},
                const test::AnotherUsersPlace* place = nullptr);
    // The same, for a launch made where no check can stop the test (inside
    // a question): what became of it, in words, empty when its files
    // reached this copy.
    QString launchAndTell(const QStringList& files, const QList<std::pair<QString, QString>>& changed = {},
                          const test::AnotherUsersPlace* place = nullptr);
    // The windows open now, in words for a failing check.
    QString openWindows() const;
    // This copy answers on the channel that its environment, as it is now,
    // names, acting as `user` while it starts to.
    void answerAs(uid_t user);

    test::PrivateRuntimeFolder runtime_;
    std::unique_ptr<InstanceChannel> channel_;
};

// This test program is the running copy: it answers on the program's own
// channel, as the program's start makes it.
void TestLaunchRequests::init()
{
    startApp();
    answerAs(::geteuid());
}

void TestLaunchRequests::answerAs(uid_t user)
{
    // A connection's deadline runs on a clock that stands still: on a loaded
    // machine a large request may take longer to arrive than the deadline
    // gives, and no row here is about the deadline (the channel's own test
    // moves its clock for that).
    channel_ = std::make_unique<InstanceChannel>(
        nullptr, [] { return IncomingRequests::Clock::time_point(std::chrono::hours(1)); });
    {
        const test::EffectiveUser acting(user);
        QCOMPARE(channel_->handOverOrListen(InstanceChannel::defaultName(), {}),
                 InstanceChannel::Outcome::Listening);
    }
    app_->takeLaunchesFrom(*channel_);
}

void TestLaunchRequests::cleanup()
{
    channel_.reset();
    stopApp();
}

HandelseFonster* TestLaunchRequests::savedWindow(const QString& name)
{
    HandelseFonster* window = app_->Event_NewDocument();
    test::showAnalysis(*window, [](AnalysisDocument& d) { test::buildSampleAnalysis(d); });
    platform_->queueSaveFile(path(name));
    if (!test::triggerCommand(*window, "FileSaveAs") || window->document().dokumentfil != path(name))
        return nullptr;
    return window;
}

void TestLaunchRequests::launch(const QStringList& files, const QList<std::pair<QString, QString>>& changed,
                                const test::AnotherUsersPlace* place)
{
    const QString told = launchAndTell(files, changed, place);
    QVERIFY2(told.isEmpty(), qPrintable(told));
}

QString TestLaunchRequests::launchAndTell(const QStringList& files,
                                         const QList<std::pair<QString, QString>>& changed,
                                         const test::AnotherUsersPlace* place)
{
    QSignalSpy received(channel_.get(), &InstanceChannel::filesReceived);
    const test::ProgramLaunch second = test::launchProgram(files, changed, QString(), place);
    if (!second.handedOver)
        return QStringLiteral("the launch ") + second.told();
    return test::filesArrive(received) ? QString()
                                       : QStringLiteral("the launch ended, but its files never reached the running copy");
}

QString TestLaunchRequests::openWindows() const
{
    QStringList windows;
    for (HandelseFonster* window : app_->documentWindows()) {
        const AnalysisDocument& document = window->document();
        windows << (document.dokumentfil.isEmpty() ? QStringLiteral("a new document") : document.dokumentfil)
                       + (document.isChanged() ? QStringLiteral(" (changed)") : QString());
    }
    return windows.isEmpty() ? QStringLiteral("no window") : windows.join(QStringLiteral(", "));
}

void TestLaunchRequests::aLaunchHandsItsFileToTheRunningCopy_data()
{
    // The temporary folder the launch is started with: a terminal may set
    // its own beside the desktop's launcher.
    QTest::addColumn<QString>("temporaryFolder");
    QTest::addColumn<QString>("asked"); // the name of the file asked for
    QTest::newRow("the same as the running copy's") << "same" << "asked.quoh";
    QTest::newRow("another one") << "another" << "asked.quoh";
    // Its lines would name a file beside it and one in the running copy's
    // folder.
    QTest::newRow("a name with a line break") << "same" << "nl\nb.quoh";
}

// An ordinary second launch while the program runs: the running copy opens
// the file in a new window, and the launch ends.
void TestLaunchRequests::aLaunchHandsItsFileToTheRunningCopy()
{
    QFETCH(QString, temporaryFolder);
    QFETCH(QString, asked);
    const QString file = path(QStringLiteral("complete.quoh"));
    QPointer<HandelseFonster> running = savedWindow(QStringLiteral("complete.quoh"));
    QVERIFY(running);
    QVERIFY(QFile::copy(file, path(asked)));
    QTemporaryDir another;
    QList<std::pair<QString, QString>> changed;
    if (temporaryFolder == QLatin1String("another"))
        changed.append({QStringLiteral("TMPDIR"), another.path()});

    launch({path(asked)}, changed);
    QCOMPARE(platform_->messages, QStringList());
    QCOMPARE(app_->documentWindows().size(), 2);
    HandelseFonster* opened = windowOn(path(asked));
    QVERIFY(opened);
    QCOMPARE(app_->documentWindows().constLast(), opened);
    QCOMPARE(opened->document().Handelserna.size(), running->document().Handelserna.size());
    QVERIFY(!opened->document().isChanged());
}

void TestLaunchRequests::aLaunchReachesTheCopyOnItsDisplay_data()
{
    // The displays the running copy and the launch name (DISPLAY and
    // WAYLAND_DISPLAY; "N" stands for a display number of this run's own,
    // "<runtime>" for the runtime folder).
    QTest::addColumn<QString>("runningDisplay");
    QTest::addColumn<QString>("launchDisplay");
    QTest::addColumn<QString>("runningWayland");
    QTest::addColumn<QString>("launchWayland");
    // The runtime folder the launch names: "the same" private folder as the
    // running copy; or, beside a running copy whose runtime folder is the
    // one a login session made for its user, "none" or a folder "open to
    // others".
    QTest::addColumn<QString>("launchRuntime");
    QTest::newRow(":N, then :N.0") << ":N" << ":N.0" << "" << "" << "the same";
    QTest::newRow(":N.0, then unix:N") << ":N.0" << "unix:N" << "" << "" << "the same";
    QTest::newRow("a Wayland display by name, then by path")
        << ":N" << ":N.0" << "wayland-N" << "<runtime>/wayland-N" << "the same";
    QTest::newRow("the session's runtime folder, then none named") << ":N" << ":N" << "" << "" << "none";
    QTest::newRow("the session's runtime folder, then one open to others")
        << ":N" << ":N" << "" << "" << "open to others";
}

// Launches that name one display in other words, or one of which finds the
// runtime folder by its session's rule, meet in one running copy: the file
// opens there, the launch ends, and no second copy shows the file.
void TestLaunchRequests::aLaunchReachesTheCopyOnItsDisplay()
{
    QFETCH(QString, runningDisplay);
    QFETCH(QString, launchDisplay);
    QFETCH(QString, runningWayland);
    QFETCH(QString, launchWayland);
    QFETCH(QString, launchRuntime);
    std::optional<test::SessionRuntimeFolder> session;
    if (launchRuntime != QLatin1String("the same") && !session.emplace().isValid())
        QSKIP("no runtime folder of a session can be had here");
    const uid_t user = session ? session->user() : ::geteuid();
    const QString runtime = session ? session->path() : runtime_.path();
    // The superuser launches the program as the session's user, a user of
    // the test's own, from where that user may run it.
    std::optional<test::AnotherUsersPlace> place;
    if (user != ::geteuid() && !place.emplace(user, QStringLiteral(ORLEV_PATIENT_LAUNCH_PATH)).whyNot().isEmpty())
        QSKIP(qPrintable(place->whyNot()));
    QTemporaryDir open(QDir(place ? place->folder() : QDir::tempPath()).filePath(QStringLiteral("open-XXXXXX")));
    QVERIFY(QFile::setPermissions(open.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                   | QFile::ReadOther | QFile::ExeOther)
            && ::chown(QFile::encodeName(open.path()).constData(), user, user) == 0);
    const auto spelled = [&runtime](QString text) {
        // A display of this run's own: no copy of the program the user runs
        // answers on it.
        text.replace(QLatin1Char('N'), QString::number(50000 + ::getpid() % 10000));
        return text.replace(QStringLiteral("<runtime>"), runtime);
    };
    const QString asked = path(QStringLiteral("asked.quoh"));
    QVERIFY(QFile::copy(test::dataPath(QStringLiteral("documents/complete.quoh")), asked));
    QCOMPARE(app_->documentWindows().size(), 0);
    {
        const test::ChangedVariable named("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        const test::ChangedVariable display("DISPLAY", spelled(runningDisplay).toLocal8Bit());
        const test::ChangedVariable wayland("WAYLAND_DISPLAY", spelled(runningWayland).toLocal8Bit());
        answerAs(user);
    }

    const QString launchFolder = launchRuntime == QLatin1String("the same") ? runtime
                                 : launchRuntime == QLatin1String("none")   ? QString()
                                                                            : open.path();
    const QList<std::pair<QString, QString>> changed{{QStringLiteral("XDG_RUNTIME_DIR"), launchFolder},
                                                     {QStringLiteral("DISPLAY"), spelled(launchDisplay)},
                                                     {QStringLiteral("WAYLAND_DISPLAY"), spelled(launchWayland)}};
    launch({asked}, changed, place ? &*place : nullptr);
    QCOMPARE(app_->documentWindows().size(), 1);
    QVERIFY(windowOn(asked));
    QCOMPARE(platform_->messages, QStringList());
    channel_.reset(); // before the session's folder goes
}

void TestLaunchRequests::aLaunchHandsOverEveryNameWhole_data()
{
    // Names of files in the Documents folder (none of them there).
    QTest::addColumn<QStringList>("names");
    // More than a megabyte of names, as `orlev *.quoh` in a large folder
    // gives; well within what a command line holds.
    QStringList many;
    for (int i = 0; i < 400; ++i)
        many << QStringLiteral("%1-%2.quoh").arg(i).arg(QString(2900, QLatin1Char('n')));
    QTest::newRow("1.1 MB of names") << many;
    QTest::newRow("line breaks") << QStringList{QStringLiteral("två\nrader.quoh"),
                                                QStringLiteral("ends in a line break\n"),
                                                QStringLiteral("\n"),
                                                QStringLiteral("a blank\n\nline.quoh"),
                                                QStringLiteral("cr\r\nlf.quoh")};
}

// The running copy is asked to open every file the launch names, each
// name as it was given.
void TestLaunchRequests::aLaunchHandsOverEveryNameWhole()
{
    QFETCH(QStringList, names);
    QStringList files;
    for (const QString& name : names)
        files << path(name);
    // What the running copy was asked is what counts here. Its opening of
    // hundreds of missing files, a window made and closed for each, would
    // hold this test's event loop for longer than it waits for the launch.
    channel_->disconnect(app_.get());
    QSignalSpy received(channel_.get(), &InstanceChannel::filesReceived);
    launch(files);
    QCOMPARE(received.count(), 1);
    QCOMPARE(received.first().first().toStringList(), files);
}

// A request the running copy will not take (here one over a limit set low
// for the test) is answered as refused: the launch ends with a message and a
// failure code, the channel stays with the running copy, and the next
// launch's files reach it.
void TestLaunchRequests::aRefusedRequestLeavesOneRunningCopy()
{
    QSignalSpy received(channel_.get(), &InstanceChannel::filesReceived);
    channel_->setLargestRequestForTesting(4096);
    const test::ProgramLaunch refused = test::launchProgram({path(QString(5000, QLatin1Char('r')))});
    QVERIFY2(refused.ended, qPrintable(refused.told()));
    QVERIFY2(refused.exitCode != 0 && refused.output.contains("refused"), qPrintable(refused.told()));
    QCOMPARE(received.count(), 0);

    const QString later = path(QStringLiteral("later.quoh"));
    launch({later});
    QCOMPARE(received.count(), 1);
    QCOMPARE(received.first().first().toStringList(), QStringList{later});
}

void TestLaunchRequests::aRequestNoLaunchMakesOpensNothing_data()
{
    // The names a hand-made request asks for; "<file>" stands for a saved
    // analysis.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("taken");
    QTest::newRow("no names, as a launch asking for a new document") << QStringList() << true;
    QTest::newRow("an empty name") << QStringList{QString()} << false;
    QTest::newRow("200 empty names") << QStringList(200, QString()) << false;
    QTest::newRow("a file and an empty name") << QStringList{QStringLiteral("<file>"), QString()} << false;
    QTest::newRow("a file named more often than a command line can")
        << QStringList(largestNameCount() + 1, QStringLiteral("<file>")) << false;
}

// An empty name names no file, and no command line holds more names than
// largestNameCount: such a request is refused whole and makes no window.
// One without names is what a launch without files sends: a new document.
void TestLaunchRequests::aRequestNoLaunchMakesOpensNothing()
{
    QFETCH(QStringList, names);
    QFETCH(bool, taken);
    const QString file = path(QStringLiteral("asked.quoh"));
    QVERIFY(QFile::copy(test::dataPath(QStringLiteral("documents/complete.quoh")), file));
    names.replaceInStrings(QStringLiteral("<file>"), file);
    QSignalSpy received(channel_.get(), &InstanceChannel::filesReceived);

    QCOMPARE(test::answerTo(InstanceChannel::defaultName(), openRequest(names)),
             QByteArray(taken ? kRequestTaken : kRequestRefused));
    QCOMPARE(received.count(), taken ? 1 : 0);
    const QList<HandelseFonster*> windows = app_->documentWindows();
    QCOMPARE(windows.size(), taken ? 1 : 0);
    if (taken)
        QVERIFY(windows.constFirst()->document().dokumentfil.isEmpty());
    QCOMPARE(platform_->messages, QStringList());
}

void TestLaunchRequests::aFileALaunchAsksForEndsUpOpen_data()
{
    QTest::addColumn<bool>("quitting"); // the question came from Quit (else from Close)
    QTest::addColumn<int>("answer");    // the dialog result the question gets
    // What the launch asks for: "own" the asking window's file, "other" a
    // file no window shows, "older" the file of an older window not yet
    // asked, "none" nothing (a new document).
    QTest::addColumn<QString>("asked");
    const int no = dialogFonster::kNoResultCode;
    const int yes = QDialog::Accepted;
    QTest::newRow("Close, No, its own file") << false << no << "own";
    QTest::newRow("Close, Yes, its own file") << false << yes << "own";
    QTest::newRow("Quit, No, its own file") << true << no << "own";
    QTest::newRow("Quit, Yes, its own file") << true << yes << "own";
    QTest::newRow("Quit, No, another file") << true << no << "other";
    QTest::newRow("Quit, No, an older window's file") << true << no << "older";
    QTest::newRow("Quit, No, no file") << true << no << "none";
}

void TestLaunchRequests::aFileALaunchAsksForEndsUpOpen()
{
    QFETCH(bool, quitting);
    QFETCH(int, answer);
    QFETCH(QString, asked);
    const QString own = path(QStringLiteral("complete.quoh"));
    const QString other = path(QStringLiteral("other.quoh"));
    const QString older = path(QStringLiteral("older.quoh"));

    QPointer<HandelseFonster> olderWindow = asked == QLatin1String("older") ? savedWindow(older) : nullptr;
    QPointer<HandelseFonster> asking = savedWindow(own);
    QVERIFY(asking);
    QVERIFY(QFile::copy(own, other));
    const qsizetype savedEvents = asking->document().Handelserna.size();
    test::changeDocument(*asking);
    QVERIFY(QTest::qWaitForWindowExposed(asking));
    const QStringList files = asked == QLatin1String("own")     ? QStringList{own}
                              : asked == QLatin1String("other") ? QStringList{other}
                              : asked == QLatin1String("older") ? QStringList{older}
                                                                : QStringList{};
    const QString target = files.value(0);

    int windowsWhileAsking = -1;
    QString launched = QStringLiteral("the question never came");
    QString whileAsking;
    platform_->queueDialog([&](QDialog&) {
        launched = launchAndTell(files);
        windowsWhileAsking = app_->documentWindows().size();
        whileAsking = openWindows();
        return answer;
    });
    const bool runs = stillRunsAfter([&] { pressControl(*asking, quitting ? Qt::Key_Q : Qt::Key_W); });
    QVERIFY2(launched.isEmpty(), qPrintable(launched + QStringLiteral("; open while asking: ") + whileAsking));
    QVERIFY2(runs, qPrintable(QStringLiteral("the program ended; open while asking: %1; open now: %2")
                                  .arg(whileAsking, openWindows())));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // While the question waited, the launch brought the window that shows
    // its file forward, or opened a new one.
    const bool shownAlready = asked == QLatin1String("own") || asked == QLatin1String("older");
    QCOMPARE(windowsWhileAsking, (olderWindow ? 2 : 1) + (shownAlready ? 0 : 1));
    QVERIFY(asking.isNull());
    // The file asked for is open; a window the launch asked for stops Quit.
    const QList<HandelseFonster*> open = app_->documentWindows();
    QCOMPARE(open.size(), 1);
    if (target.isEmpty()) {
        QVERIFY(open.constFirst()->document().dokumentfil.isEmpty());
        QVERIFY(!open.constFirst()->document().isChanged());
        return;
    }
    HandelseFonster* opened = windowOn(target);
    QVERIFY(opened);
    QVERIFY(!opened->document().isChanged());
    if (asked == QLatin1String("older"))
        QCOMPARE(opened, olderWindow.data());
    // A new window on the file as it is on disk: saved with the change on
    // Yes, as it was on No.
    const bool savedChange = asked == QLatin1String("own") && answer == QDialog::Accepted;
    QCOMPARE(opened->document().Handelserna.size(), savedEvents + (savedChange ? 1 : 0));
}

// Cancel keeps the window, which shows the file the launch asked for; a
// later close of that window does not open the file again.
void TestLaunchRequests::aWindowKeptByItsAnswerIsNotOpenedAgainLater()
{
    const QString own = path(QStringLiteral("complete.quoh"));
    QPointer<HandelseFonster> asking = savedWindow(own);
    QVERIFY(asking);
    test::changeDocument(*asking);
    QVERIFY(QTest::qWaitForWindowExposed(asking));
    platform_->queueDialog([&](QDialog&) {
        launch({own});
        return int(QDialog::Rejected);
    });
    QVERIFY(stillRunsAfter([&] { pressControl(*asking, Qt::Key_W); }));
    QCOMPARE(app_->documentWindows(), QList<HandelseFonster*>{asking.data()});
    QVERIFY(asking->document().isChanged());

    // Closed now, and the program ends with its last window.
    platform_->queueDialogResult(dialogFonster::kNoResultCode);
    QVERIFY(!stillRunsAfter([&] { pressControl(*asking, Qt::Key_W); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(asking.isNull());
    QVERIFY(app_->documentWindows().isEmpty());
    QCOMPARE(platform_->unansweredRequests, 0);
}

namespace {

// Runs `then` as `watched` is about to handle a close event.
class BeforeClose : public QObject {
public:
    BeforeClose(QObject& watched, std::function<void()> then) : then_(std::move(then))
    {
        watched.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && then_)
            std::exchange(then_, {})();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> then_;
};

} // namespace

// The session ends while the window's newest work waits for a write the
// Documents folder holds up: the window's close waits for that write, so
// the work is in its autosave file for the next start. A launch meanwhile
// does not hand its file to this copy, which will open nothing more: it
// finds the channel free and becomes the running copy.
void TestLaunchRequests::aLaunchWhileTheProgramEndsRunsOnItsOwn()
{
    QPointer<HandelseFonster> window = app_->Event_NewDocument();
    test::changeDocument(*window);
    test::WorkerGate held(BackgroundWriter::instance());
    test::changeDocument(*window); // its write waits behind the held one
    QSemaphore closing;
    InstanceChannel::Outcome outcome = InstanceChannel::Outcome::HandedOver;
    const QString asked = path(QStringLiteral("asked.quoh"));
    test::LaunchThread launch([&] {
        // Should the window never close, the launch comes all the same.
        closing.tryAcquire(1, test::kPatienceMilliseconds);
        InstanceChannel channel;
        outcome = channel.handOverOrListen(InstanceChannel::defaultName(), {asked});
        held.release();
    });
    const BeforeClose launchAsItCloses(*window, [&closing] { closing.release(); });
    const bool ended = !stillRunsAfter([] {
        // The session manager's last word, handed over as a Quit event.
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &quit);
    });
    QVERIFY(launch.endsWithin(test::kPatienceMilliseconds));
    QVERIFY(ended);
    QCOMPARE(outcome, InstanceChannel::Outcome::Listening);
}

QTEST_MAIN(TestLaunchRequests)
#include "tst_launchrequests.moc"
