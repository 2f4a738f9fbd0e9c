#include "app/AutosaveRecovery.h"
#include "document/AnalysisDocument.h"
#include "model/Handelse.h"
#include "ScriptedPlatform.h"
#include "storage/Autosave.h"
#include "storage/AutosaveTemporaries.h"
#include "storage/DocumentXml.h"
#include "storage/UndoHistory.h"

#include "SampleAnalysis.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <signal.h>

using namespace orlev;

namespace {

const char* const kChildOption = "--edit-until-killed";

QByteArray hashOf(const QByteArray& text)
{
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex();
}

void tell(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout); // in the pipe before the next edit: a kill cannot lose it
}

// The child: edits one document in its Documents folder as fast as it can
// (changes of varying size, undos and redos) until it is killed. Before a
// state is handed to the autosave writer, its hash is told on stdout; Undo
// and Redo only show states told before (the first state of the history
// included). The first state is on disk before
// the child says "ready", so the file is never empty from then on.
int editUntilKilled(const QString& folder, quint32 seed)
{
    ScriptedPlatform platform;
    platform.installAsCurrent();
    platform.setDocumentsFolder(folder);
    auto doc = test::newWindowDocument();
    // Undo may go back as far as the state the history started with.
    tell("state " + hashOf(doc->undoState(0).toUtf8()));
    test::buildSampleAnalysis(*doc);
    QRandomGenerator random(seed);
    const auto change = [&] {
        if (doc->Handelserna.size() < 40 || random.bounded(3) == 0) {
            test::addAnEvent(*doc);
        } else {
            Handelse& event = *doc->Handelserna.at(random.bounded(int(doc->Handelserna.size())));
            event.beskrivning = QString(random.bounded(20000), QChar(u'a' + random.bounded(26)));
        }
        const QByteArray text = documentXmlText(*doc);
        tell("state " + hashOf(text));
        UndoSaveState(*doc);
    };
    change();
    Autosave::finishWrites(*doc);
    tell("ready");
    for (int edit = 0; edit < 100000; ++edit) {
        const int kind = random.bounded(10);
        if (kind < 7)
            change();
        else if (kind < 9)
            UndoPrevState(*doc);
        else
            UndoNextState(*doc);
    }
    return 0; // never reached in the test: it kills far sooner
}

} // namespace

// A burst of edits ended by SIGKILL at a random point: the autosave file the
// run leaves behind reads cleanly and holds one of the states the run
// recorded, whole, whatever the background writer was doing at the kill.
class TestAutosaveKill : public QObject {
    Q_OBJECT
private slots:
    void killedDuringABurstLeavesARecordedState();
};

void TestAutosaveKill::killedDuringABurstLeavesARecordedState()
{
    const quint32 firstSeed = qEnvironmentVariableIsSet("ORLEV_KILL_SEED")
                                  ? quint32(qEnvironmentVariableIntValue("ORLEV_KILL_SEED"))
                                  : QRandomGenerator::global()->generate();
    for (quint32 seed = firstSeed; seed < firstSeed + 12; ++seed) {
        qInfo("seed %u (ORLEV_KILL_SEED=%u repeats this run)", seed, firstSeed);
        QRandomGenerator random(seed);
        // Killed after this many states were told (each one a change the
        // worker may be writing or about to write).
        const int killAfter = 1 + random.bounded(60);
        QTemporaryDir folder;
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(kChildOption), folder.path(), QString::number(seed)});
        QVERIFY(child.waitForStarted(-1));

        QSet<QByteArray> recorded;
        bool ready = false;
        int told = 0;
        const auto readLines = [&] {
            while (child.canReadLine()) {
                const QByteArray line = child.readLine().trimmed();
                if (line == "ready")
                    ready = true;
                else if (line.startsWith("state ")) {
                    recorded.insert(line.mid(6));
                    if (ready)
                        ++told;
                }
            }
        };
        while (told < killAfter) {
            QVERIFY2(child.waitForReadyRead(-1), "the child ended before it was killed");
            readLines();
        }
        QCOMPARE(::kill(pid_t(child.processId()), SIGKILL), 0);
        QVERIFY(child.waitForFinished(-1));
        readLines(); // what it told before the kill is still in the pipe
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        // A start settles what the write under way left beside the file,
        // then recovery finds the one file: the killed process holds no
        // lock. Nothing else is left.
        Autosave::settleLeftBehindTemporaries(folder.path());
        const QStringList found = collectAutosaveFiles(folder.path());
        QCOMPARE(found.size(), 1);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(found.first()).fileName()});
        const QByteArray left = test::fileBytes(found.first());
        QVERIFY2(recorded.contains(hashOf(left)),
                 qPrintable(QStringLiteral("%1 bytes, none of the %2 states recorded")
                                .arg(left.size())
                                .arg(recorded.size())));
        ScriptedPlatform platform;
        platform.installAsCurrent();
        AnalysisDocument read;
        QCOMPARE(DokFromXML(read, QString::fromUtf8(left)), ReadOutcome::Read);
        QVERIFY(platform.messages.isEmpty());
    }
}

int main(int argc, char* argv[])
{
    if (argc == 4 && qstrcmp(argv[1], kChildOption) == 0) {
        QApplication app(argc, argv);
        return editUntilKilled(QString::fromLocal8Bit(argv[2]), quint32(QByteArray(argv[3]).toUInt()));
    }
    QApplication app(argc, argv);
    TestAutosaveKill test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_autosavekill.moc"
