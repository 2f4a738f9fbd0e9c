/*
 * Tests the command line in three ways. First, asksForHelpOrVersion is called on an argv built
 * here. Second, the built program runs as a child process with no display. Third, a launch's
 * arguments reach an InstanceChannel that this test runs. For the third, the channel listens on
 * its default name inside a private runtime folder before the launch starts, so the launch hands
 * its files over instead of opening them.
 */
#include "app/CommandLine.h"
#include "app/InstanceChannel.h"
#include "core/ProgramVersion.h"

#include "PrivateRuntimeFolder.h"
#include "ProgramLaunch.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

using namespace orlev;

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void helpOrVersionIsRecognised_data();
    void helpOrVersionIsRecognised();
    void programAnswersOnTheTerminal_data();
    void programAnswersOnTheTerminal();
    void argumentsAfterTheEndOfOptionsAreFiles_data();
    void argumentsAfterTheEndOfOptionsAreFiles();
};

void TestCommandLine::helpOrVersionIsRecognised_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("answered");
    QTest::newRow("nothing") << QStringList{} << false;
    QTest::newRow("files") << QStringList{"plan.quoh", "other.quoh"} << false;
    QTest::newRow("help") << QStringList{"--help"} << true;
    QTest::newRow("short help") << QStringList{"-h"} << true;
    // Help or version counts wherever it stands among the options, even after a file name.
    QTest::newRow("version after a file") << QStringList{"plan.quoh", "--version"} << true;
    // An argument is an option only if it matches whole, so this one is a file name.
    QTest::newRow("file named like an option") << QStringList{"--helpful.quoh"} << false;
    // After `--` nothing is an option, so -h here is a file and nothing is answered.
    QTest::newRow("help after the end of options") << QStringList{"--", "-h"} << false;
    QTest::newRow("version before the end of options") << QStringList{"--version", "--", "a.quoh"} << true;
}

void TestCommandLine::helpOrVersionIsRecognised()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, answered);
    // argv[0] is the program name, as main receives it. The QByteArrays own the bytes argv points
    // into, so every push happens before any pointer is taken and storage outlives the call.
    std::vector<QByteArray> storage{QByteArray("orlev")};
    for (const QString& argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& argument : storage)
        argv.push_back(argument.data());
    QCOMPARE(asksForHelpOrVersion(int(argv.size()), argv.data()), answered);
}

void TestCommandLine::programAnswersOnTheTerminal_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("exitCode");
    // The version row expects the program's own version text, help expects the usage text, and an
    // unknown option must exit with 1 and name the option.
    QTest::newRow("version") << "--version" << ProgrammetsVersion() << 0;
    QTest::newRow("help") << "--help" << "[files...]" << 0;
    QTest::newRow("unknown option") << "--frobnicate" << "frobnicate" << 1;
}

// Run without any display: the answer needs none.
void TestCommandLine::programAnswersOnTheTerminal()
{
    QFETCH(QString, option);
    QFETCH(QString, expected);
    QFETCH(int, exitCode);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With neither display variable set and the offscreen platform chosen, the answer cannot
    // depend on reaching a desktop.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ORLEV_PROGRAM_PATH), {option});
    // A program that hangs fails here after a minute instead of blocking the run.
    QVERIFY(program.waitForFinished(60000));
    // Both streams are read together, so the check holds whichever one the program writes to.
    const QString output = QString::fromLocal8Bit(program.readAllStandardOutput()
                                                  + program.readAllStandardError());
    QVERIFY2(output.contains(expected), qPrintable(output));
    QCOMPARE(program.exitCode(), exitCode);
}

void TestCommandLine::argumentsAfterTheEndOfOptionsAreFiles_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("files"); // the files named, in the launch's folder
    QTest::newRow("help") << QStringList{"--", "-h"} << QStringList{"-h"};
    QTest::newRow("a file, then version")
        << QStringList{"plan.quoh", "--", "--version"} << QStringList{"plan.quoh", "--version"};
    // An empty argument names no file: the running copy would refuse a
    // request that names one.
    QTest::newRow("an empty argument beside a file") << QStringList{"", "plan.quoh"} << QStringList{"plan.quoh"};
    // Here the launch still hands over, and the request that arrives names no files at all.
    QTest::newRow("only an empty argument") << QStringList{""} << QStringList{};
}

// After `--` nothing is an option: the program asks the copy that runs (this
// test) to open those files, as it would open them itself.
void TestCommandLine::argumentsAfterTheEndOfOptionsAreFiles()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, files);
    test::PrivateRuntimeFolder runtime;
    QVERIFY(runtime.isValid());
    InstanceChannel running;
    // The test listens with no files of its own, so the launched program finds it as the running
    // copy.
    QCOMPARE(running.handOverOrListen(InstanceChannel::defaultName(), {}), InstanceChannel::Outcome::Listening);
    // The spy exists before the launch starts, so a request that arrives early is not missed.
    QSignalSpy received(&running, &InstanceChannel::filesReceived);
    QTemporaryDir folder;

    // The launch runs in `folder`, so relative names resolve there, as the expected paths below
    // are built.
    const test::ProgramLaunch launch = test::launchProgram(arguments, {}, folder.path());
    QVERIFY2(launch.handedOver, qPrintable(launch.told()));
    QStringList expected;
    for (const QString& file : files)
        expected << QDir(folder.path()).filePath(file);
    QVERIFY2(test::filesArrive(received), "the launch ended, but its files never reached the running copy");
    // Exactly one request arrives, and it holds every named file in order.
    QCOMPARE(received.count(), 1);
    QCOMPARE(received.first().first().toStringList(), expected);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
