#include "commands/HMenuBar.h"
#include "storage/Autosave.h"
#include "storage/BackgroundWriter.h"
#include "window/HandelseFonster.h"
#include "window/HandelseFonsterCommands.h"

#include "AppTestCase.h"
#include "CommandWindow.h"
#include "FileModes.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace orlev;

// Unsaved work holds what the user has not chosen to keep anywhere, often
// in a folder other users can list: its autosave file and the lock that
// tells who works on it are the user's alone, whatever the file-mode mask
// gives new files, and whatever mode an older autosave file had. Only
// those: a document saved meanwhile is made as the mask says.
class TestAutosaveModes : public test::AppTestCase {
    Q_OBJECT
private slots:
    void init() { startApp(); }
    void cleanup() { stopApp(); }
    void unsavedWorkIsTheUsersAlone_data();
    void unsavedWorkIsTheUsersAlone();
};

void TestAutosaveModes::unsavedWorkIsTheUsersAlone_data()
{
    QTest::addColumn<QString>("work");
    QTest::newRow("the first change of a new document") << "changed";
    // As an earlier version of the program, or a copy by hand, left it.
    QTest::newRow("a change after the autosave file was made readable by all") << "readable by all";
    QTest::newRow("work recovered from an autosave file readable by all") << "recovered";
}

void TestAutosaveModes::unsavedWorkIsTheUsersAlone()
{
    QFETCH(QString, work);
    const test::FileModeMask mask(022);
    HandelseFonster* window = nullptr;
    if (work == QLatin1String("recovered")) {
        const QString left =
            QDir(platform_->documentsFolder()).filePath(QStringLiteral("autosaved_ORLEV-data_20260101120000.quoh"));
        QVERIFY(test::writeFileBytes(left, test::dataAsCurrentVersion(QStringLiteral("documents/complete.quoh"))));
        QCOMPARE(::chmod(QFile::encodeName(left).constData(), 0644), 0);
        const QList<HandelseFonster*> recovered = app_->recoverAutosavedDocuments();
        QCOMPARE(recovered.size(), 1);
        window = recovered.first();
    } else {
        window = app_->Event_NewDocument();
        test::changeDocument(*window);
    }
    if (work == QLatin1String("readable by all")) {
        BackgroundWriter::instance().finishAll();
        QCOMPARE(::chmod(QFile::encodeName(window->document().autosparfil).constData(), 0644), 0);
        test::changeDocument(*window);
    }
    BackgroundWriter::instance().finishAll();
    const QString autosave = window->document().autosparfil;
    QVERIFY(!autosave.isEmpty());
    QVERIFY(test::fileBytes(autosave).contains("<namn"));
    QCOMPARE(test::permissionsOf(autosave), QStringLiteral("600"));
    QCOMPARE(test::permissionsOf(Autosave::lockPathFor(autosave)), QStringLiteral("600"));

    QTemporaryDir elsewhere;
    const QString saved = elsewhere.filePath(QStringLiteral("saved.quoh"));
    platform_->queueSaveFile(saved);
    QVERIFY(windowMenus(*window)->dispatch(QStringLiteral("FileSaveAs")));
    QCOMPARE(test::permissionsOf(saved), QStringLiteral("644"));
}

QTEST_MAIN(TestAutosaveModes)
#include "tst_autosavemodes.moc"
