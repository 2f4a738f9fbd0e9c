/*
 * Checks that autosave names need the exact prefix and a ".quoh" ending, with letter case counted,
 * and that collecting a folder's autosave files returns full paths sorted by name. Files whose
 * lock a live process holds are left out. Files whose lock was left behind by a dead one are kept.
 * An empty or missing folder gives an empty list.
 */
#include "app/AutosaveRecovery.h"
#include "storage/Autosave.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

using namespace orlev;

namespace {

// A failing QVERIFY here returns only from touch, not from the test that called it.
void touch(const QString& path)
{
    QVERIFY(test::writeFileBytes(path, "<root/>"));
}

} // namespace

class TestAutosaveNames : public QObject {
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void collectsInListingOrderSkippingHeldFiles();
    void missingFolderGivesNothing();
};

void TestAutosaveNames::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("autosave");
    QTest::newRow("timestamped") << "autosaved_ORLEV-data_20261212101500.quoh" << true;
    // The prefix plus ".quoh" with nothing between is 21 + 5 = 26 characters and counts, while
    // either part alone is refused.
    QTest::newRow("26 characters") << "autosaved_ORLEV-data_.quoh" << true;
    QTest::newRow("wrong end") << "autosaved_ORLEV-data_x.txt" << false;
    QTest::newRow("wrong beginning") << "old autosaved_ORLEV-data_1.quoh" << false;
    QTest::newRow("lock beside it") << "autosaved_ORLEV-data_1.quoh.lock" << false;
    QTest::newRow("other letter case") << "Autosaved_ORLEV-data_1.quoh" << false;
    QTest::newRow("prefix only") << "autosaved_ORLEV-data_" << false;
    QTest::newRow("short") << ".quoh" << false;
    QTest::newRow("notes") << "notes.txt" << false;
}

void TestAutosaveNames::names()
{
    QFETCH(QString, name);
    QFETCH(bool, autosave);
    QCOMPARE(Autosave::isAutosaveName(name), autosave);
}

void TestAutosaveNames::collectsInListingOrderSkippingHeldFiles()
{
    QTemporaryDir folder;
    const QDir dir(folder.path());
    for (const char* name : {"autosaved_ORLEV-data_2.quoh", "autosaved_ORLEV-data_1.quoh",
                             "notes.txt", "autosaved_ORLEV-data_held.quoh",
                             "autosaved_ORLEV-data_stale.quoh", "autosaved_ORLEV-data_x.txt"})
        touch(dir.filePath(QString::fromLatin1(name)));

    // A window of a running instance holds its file's lock.
    QLockFile held(Autosave::lockPathFor(dir.filePath(QStringLiteral("autosaved_ORLEV-data_held.quoh"))));
    // A timeout of 0 takes the lock without waiting, so this process stands in for a running
    // instance.
    QVERIFY(held.tryLock(0));
    // A crashed instance left its lock behind: no process holds it any more.
    QVERIFY(test::writeLeftBehindLock(
        Autosave::lockPathFor(dir.filePath(QStringLiteral("autosaved_ORLEV-data_stale.quoh")))));

    // The result is three of the six files: notes.txt, the .txt file and the held file are out,
    // and _1 comes before _2 though _2 was written first.
    QCOMPARE(collectAutosaveFiles(folder.path()),
             QStringList({dir.filePath(QStringLiteral("autosaved_ORLEV-data_1.quoh")),
                          dir.filePath(QStringLiteral("autosaved_ORLEV-data_2.quoh")),
                          dir.filePath(QStringLiteral("autosaved_ORLEV-data_stale.quoh"))}));
    held.unlock();
    // Once the lock is released, the held file is collected too, giving 4.
    QCOMPARE(collectAutosaveFiles(folder.path()).size(), 4);
}

void TestAutosaveNames::missingFolderGivesNothing()
{
    QVERIFY(collectAutosaveFiles(QString()).isEmpty());
    QVERIFY(collectAutosaveFiles(QStringLiteral("/nonexistent/orlev")).isEmpty());
}

QTEST_MAIN(TestAutosaveNames)
#include "tst_autosavenames.moc"
