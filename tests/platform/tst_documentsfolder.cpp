#include "platform/QtPlatform.h"

#include "ChangedVariable.h"
#include "FileModes.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace orlev;

// The desktop's Documents folder holds the autosave files of unsaved work:
// a folder the program makes for it is the user's alone, whatever the
// file-mode mask gives new folders. A folder that was there already keeps
// the mode its owner gave it.
class TestDocumentsFolder : public QObject {
    Q_OBJECT
private slots:
    void foldersMadeForItAreTheUsersAlone_data();
    void foldersMadeForItAreTheUsersAlone();
};

void TestDocumentsFolder::foldersMadeForItAreTheUsersAlone_data()
{
    QTest::addColumn<QString>("named");    // the Documents folder the desktop's settings name, under the home
    QTest::addColumn<QStringList>("made"); // the folders the program makes, outermost first
    QTest::addColumn<QStringList>("there"); // the folders there before, each of mode 0755
    QTest::newRow("the usual Documents, missing") << QString() << QStringList{"Documents"} << QStringList();
    QTest::newRow("a folder three levels down, missing")
        << "work/papers/Docs" << QStringList{"work", "work/papers", "work/papers/Docs"} << QStringList();
    QTest::newRow("a folder below one that is there")
        << "work/Docs" << QStringList{"work/Docs"} << QStringList{"work"};
    QTest::newRow("the usual Documents, there") << QString() << QStringList() << QStringList{"Documents"};
}

void TestDocumentsFolder::foldersMadeForItAreTheUsersAlone()
{
    QFETCH(QString, named);
    QFETCH(QStringList, made);
    QFETCH(QStringList, there);
    const test::FileModeMask mask(022);
    QTemporaryDir temporary;
    const QDir own(temporary.path());
    QVERIFY(own.mkpath(QStringLiteral("home/.config")));
    const QDir homeFolder(own.filePath(QStringLiteral("home")));
    const test::ChangedVariable home("HOME", QFile::encodeName(homeFolder.path()));
    const test::ChangedVariable config("XDG_CONFIG_HOME",
                                       QFile::encodeName(homeFolder.filePath(QStringLiteral(".config"))));
    if (!named.isEmpty())
        QVERIFY(test::writeFileBytes(homeFolder.filePath(QStringLiteral(".config/user-dirs.dirs")),
                                     "XDG_DOCUMENTS_DIR=\"$HOME/" + named.toUtf8() + "\"\n"));
    for (const QString& folder : there) {
        QVERIFY(homeFolder.mkpath(folder));
        QCOMPARE(::chmod(QFile::encodeName(homeFolder.filePath(folder)).constData(), 0755), 0);
    }
    const QString homeMode = test::permissionsOf(homeFolder.path());

    QtPlatform platform;
    const QString documents = platform.documentsFolder();

    QCOMPARE(documents, homeFolder.filePath(named.isEmpty() ? QStringLiteral("Documents") : named));
    for (const QString& folder : made)
        QCOMPARE(test::permissionsOf(homeFolder.filePath(folder)), QStringLiteral("700"));
    for (const QString& folder : there)
        QCOMPARE(test::permissionsOf(homeFolder.filePath(folder)), QStringLiteral("755"));
    QCOMPARE(test::permissionsOf(homeFolder.path()), homeMode);
}

QTEST_GUILESS_MAIN(TestDocumentsFolder)
#include "tst_documentsfolder.moc"
