#include "storage/Autosave.h"

#include "ReadOnlyFolder.h"
#include "TestSupport.h"
#include "WatchedPipe.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

using namespace orlev;

namespace {

const QString kName = QStringLiteral("autosaved_ORLEV-data_20260101120000.quoh");

// A lock as this process writes it while it runs.
QByteArray lockOfThisProcess()
{
    return QByteArray::number(QCoreApplication::applicationPid()) + "\n"
           + QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + "\n"
           + QSysInfo::machineHostName().toUtf8() + "\n";
}

} // namespace

// A lock of an autosave file that names no owner (empty, cut off, not a
// lock) may be one a running program is making right now, or one a run
// left when it ended before its lock was written. The start looks at such
// locks again after a moment: what still names no owner is not being
// written, and is taken over as a lock of a run that ended.
class TestOwnerlessLocks : public QObject {
    Q_OBJECT
private slots:
    void secondLookDecides_data();
    void secondLookDecides();
    void oneLookAgainForAll();
};

void TestOwnerlessLocks::secondLookDecides_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<bool>("takenOver"); // the lock went
    QTest::addColumn<bool>("told");      // the work is named as not opened
    QTest::newRow("still names no owner") << "still" << true << false;
    QTest::newRow("named by its running program meanwhile") << "named" << false << false;
    QTest::newRow("written on meanwhile") << "written" << false << false;
    QTest::newRow("held by a running program") << "held" << false << false;
    QTest::newRow("no autosave file beside it") << "alone" << true << false;
    QTest::newRow("a newer temporary of its run beside it") << "temporary" << true << false;
    QTest::newRow("read-only folder") << "read-only" << false << true;
    // No lock at all, nor anything a running program writes: not opened,
    // the name goes where it can.
    QTest::newRow("a link to /dev/zero in the lock's place") << "link" << true << false;
    QTest::newRow("a named pipe in the lock's place") << "pipe" << true << false;
    QTest::newRow("a folder in the lock's place") << "folder" << false << true;
}

void TestOwnerlessLocks::secondLookDecides()
{
    QFETCH(QString, situation);
    QFETCH(bool, takenOver);
    QFETCH(bool, told);
    QTemporaryDir folder;
    const QString autosave = folder.filePath(kName);
    const QString lockPath = Autosave::lockPathFor(autosave);
    const QByteArray work = test::dataAsCurrentVersion(QStringLiteral("documents/complete.quoh"));
    QByteArray newer = work;
    newer.replace("<namn>Pump stopped", "<namn>Last step autosaved");
    if (situation != QLatin1String("alone"))
        QVERIFY(test::writeFileBytes(autosave, work));
    const QString temporary = autosave + QStringLiteral(".ORLEV-writing-0123456789abcdef");
    if (situation == QLatin1String("temporary")) {
        QVERIFY(test::writeFileBytes(temporary, newer));
        QFile(temporary).setFileTime(QDateTime::currentDateTime().addSecs(60),
                                     QFileDevice::FileModificationTime);
    }
    QLockFile running(lockPath);
    std::optional<test::WatchedPipe> pipe;
    const bool noFile = QStringList{"link", "pipe", "folder"}.contains(situation);
    if (situation == QLatin1String("held")) {
        QVERIFY(running.tryLock(0));
        QVERIFY(QFile(lockPath).resize(0)); // as if not yet written
    } else if (situation == QLatin1String("link")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), lockPath));
    } else if (situation == QLatin1String("pipe")) {
        QVERIFY(pipe.emplace(lockPath).made());
    } else if (situation == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(lockPath));
    } else {
        QVERIFY(test::writeFileBytes(lockPath, QByteArray()));
    }
    std::optional<test::ReadOnlyFolder> readOnly;
    if (situation == QLatin1String("read-only") && !readOnly.emplace(folder.path()).active())
        QSKIP("the folder cannot be made read-only here");
    const std::function<void()> meanwhile = [&] {
        if (situation == QLatin1String("named"))
            QVERIFY(test::writeFileBytes(lockPath, lockOfThisProcess()));
        else if (situation == QLatin1String("written"))
            QVERIFY(test::writeFileBytes(lockPath, "\x01"));
    };
    const QByteArray lockBefore = noFile ? QByteArray() : test::fileBytes(lockPath);

    const QList<Autosave::OwnerlessLock> kept = Autosave::takeOverOwnerlessLocks(folder.path(), meanwhile);
    readOnly.reset();

    QCOMPARE(QFileInfo(lockPath).exists() || QFileInfo(lockPath).isSymLink(), !takenOver);
    if (pipe)
        QVERIFY2(!pipe->opened(), "the pipe was opened");
    if (situation == QLatin1String("named"))
        QCOMPARE(test::fileBytes(lockPath), lockOfThisProcess());
    else if (situation == QLatin1String("folder"))
        QVERIFY(QFileInfo(lockPath).isDir());
    else if (!takenOver && situation != QLatin1String("written"))
        QCOMPARE(test::fileBytes(lockPath), lockBefore);
    QCOMPARE(kept.size(), told ? 1 : 0);
    if (told) {
        QCOMPARE(kept.first().autosavePath, autosave);
        QVERIFY(!kept.first().reason.isEmpty());
    }
    // The work stays; what its run left beside it is settled as for a run
    // that ended.
    if (situation == QLatin1String("temporary")) {
        QCOMPARE(test::fileBytes(autosave), newer);
        QVERIFY(!QFile::exists(temporary));
    } else if (situation != QLatin1String("alone")) {
        QCOMPARE(test::fileBytes(autosave), work);
    }
}

// However many locks name no owner, the start waits once for all of them,
// and not at all when none does. A lock that names its owner is not touched.
void TestOwnerlessLocks::oneLookAgainForAll()
{
    QTemporaryDir folder;
    const QDir dir(folder.path());
    const QString stale = Autosave::lockPathFor(dir.filePath(QStringLiteral("autosaved_ORLEV-data_1.quoh")));
    QVERIFY(test::leaveStaleLock(stale));
    const QByteArray staleBytes = test::fileBytes(stale);
    int pauses = 0;
    const auto pause = [&pauses] { ++pauses; };
    QVERIFY(Autosave::takeOverOwnerlessLocks(folder.path(), pause).isEmpty());
    QCOMPARE(pauses, 0);

    const QStringList ownerless{Autosave::lockPathFor(dir.filePath(kName)),
                                Autosave::lockPathFor(dir.filePath(QStringLiteral("autosaved_ORLEV-data_2.quoh"))),
                                Autosave::lockPathFor(dir.filePath(QStringLiteral("autosaved_ORLEV-data_3.quoh")))};
    for (const QString& lock : ownerless)
        QVERIFY(test::writeFileBytes(lock, "garbage"));
    QVERIFY(Autosave::takeOverOwnerlessLocks(folder.path(), pause).isEmpty());
    QCOMPARE(pauses, 1);
    for (const QString& lock : ownerless)
        QVERIFY(!QFile::exists(lock));
    QCOMPARE(test::fileBytes(stale), staleBytes);
}

QTEST_GUILESS_MAIN(TestOwnerlessLocks)
#include "tst_ownerlesslocks.moc"
