// The launch channel lies in the user's own runtime folder, which every
// launch of the user's finds whatever temporary folder it was started with,
// and which no other account can enter.
#include "app/InstanceChannel.h"
#include "app/RuntimeFolder.h"

#include "ChangedVariable.h"
#include "PrivateRuntimeFolder.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace orlev;

namespace {

constexpr QFile::Permissions kOwnerOnly =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;

// The channel a launch started with `temporaryFolder` as its TMPDIR finds.
QString channelWith(const QString& temporaryFolder)
{
    const test::ChangedVariable temporary("TMPDIR", QFile::encodeName(temporaryFolder));
    return InstanceChannel::defaultName();
}

} // namespace

class TestRuntimeFolder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(runtime_.isValid()); }

    void everyLaunchFindsOneChannel_data();
    void everyLaunchFindsOneChannel();
    void onlyAPrivateFolderOfTheUsersIsTaken_data();
    void onlyAPrivateFolderOfTheUsersIsTaken();

private:
    test::PrivateRuntimeFolder runtime_;
};

void TestRuntimeFolder::everyLaunchFindsOneChannel_data()
{
    QTest::addColumn<QString>("runtime"); // XDG_RUNTIME_DIR: "private", "unset", "open to others"
    QTest::newRow("the runtime folder named") << "private";
    QTest::newRow("no runtime folder named") << "unset";
    QTest::newRow("a folder others may enter named") << "open to others";
}

// Launches with different temporary folders (or none set) find the same
// channel, in a folder only the user may enter. Where the runtime folder
// named is not private, or none is named, the channel goes to the folder a
// login session made for the user where there is one (the launch tests meet
// there), else to a private folder of the user's that does not follow the
// temporary folder. (Either is the program's real one: the stand-in is made
// where needed, and no channel is opened there.)
void TestRuntimeFolder::everyLaunchFindsOneChannel()
{
    QFETCH(QString, runtime);
    QTemporaryDir open;
    QVERIFY(QFile::setPermissions(open.path(), kOwnerOnly | QFile::ReadOther | QFile::ExeOther));
    const QString named = runtime == QLatin1String("private") ? runtime_.path()
                          : runtime == QLatin1String("unset") ? QString()
                                                              : open.path();
    const test::ChangedVariable runtimeFolder("XDG_RUNTIME_DIR", QFile::encodeName(named));
    QTemporaryDir first;
    QTemporaryDir second;

    const QString channel = channelWith(first.path());
    QVERIFY(!channel.isEmpty());
    QCOMPARE(channelWith(second.path()), channel);
    QCOMPARE(channelWith(QString()), channel);
    const QString folder = QFileInfo(channel).absolutePath();
    if (runtime == QLatin1String("private"))
        QCOMPARE(folder, runtime_.path());
    QVERIFY(!folder.startsWith(first.path()) && !folder.startsWith(second.path()));
    QVERIFY(!QFileInfo(folder).isSymLink());
    QCOMPARE(QFileInfo(folder).ownerId(), QFileInfo(runtime_.path()).ownerId());
    QCOMPARE(QFile::permissions(folder), kOwnerOnly);
}

void TestRuntimeFolder::onlyAPrivateFolderOfTheUsersIsTaken_data()
{
    QTest::addColumn<QString>("there"); // what is at the path beforehand
    QTest::addColumn<bool>("taken");
    QTest::newRow("nothing: a private folder is made") << "nothing" << true;
    QTest::newRow("a private folder") << "private" << true;
    QTest::newRow("a folder others may enter") << "open" << false;
    QTest::newRow("a folder others may write to") << "writable" << false;
    QTest::newRow("a folder its owner may not write to") << "read-only" << false;
    QTest::newRow("a link to a private folder") << "link" << false;
    QTest::newRow("a file") << "file" << false;
}

void TestRuntimeFolder::onlyAPrivateFolderOfTheUsersIsTaken()
{
    QFETCH(QString, there);
    QFETCH(bool, taken);
    QTemporaryDir parent;
    const QString path = QDir(parent.path()).filePath(QStringLiteral("runtime"));
    const QString elsewhere = QDir(parent.path()).filePath(QStringLiteral("elsewhere"));
    if (there == QLatin1String("file")) {
        QVERIFY(test::writeFileBytes(path, "not a folder"));
    } else if (there == QLatin1String("link")) {
        QVERIFY(QDir().mkdir(elsewhere) && QFile::setPermissions(elsewhere, kOwnerOnly));
        QVERIFY(QFile::link(elsewhere, path));
    } else if (there != QLatin1String("nothing")) {
        QVERIFY(QDir().mkdir(path));
        QFile::Permissions permissions = kOwnerOnly;
        if (there == QLatin1String("open"))
            permissions |= QFile::ReadOther | QFile::ExeOther;
        else if (there == QLatin1String("read-only"))
            permissions &= ~(QFile::WriteOwner | QFile::WriteUser);
        else if (there == QLatin1String("writable"))
            permissions |= QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup;
        QVERIFY(QFile::setPermissions(path, permissions));
    }

    QCOMPARE(privateFolderAt(path), taken ? path : QString());
    if (taken)
        QCOMPARE(QFile::permissions(path), kOwnerOnly);
    else if (there == QLatin1String("file"))
        QCOMPARE(test::fileBytes(path), QByteArray("not a folder"));
}

QTEST_GUILESS_MAIN(TestRuntimeFolder)
#include "tst_runtimefolder.moc"
