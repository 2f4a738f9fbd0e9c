// A file whose name is as long as its folder allows, or nearly, leaves no
// room beside it for the name of QSaveFile's temporary file (the name and
// seven characters more). A document opened from such a file still saves
// under its name, and Save As and an export still write over one: the new
// content, the file's permissions kept, a link to it still a link, and no
// temporary file left beside it, even by a save that was cut off.
#include "document/AnalysisDocument.h"
#include "model/Handelse.h"
#include "storage/BackgroundWriter.h"
#include "window/HandelseFonster.h"

#include "AppTestCase.h"
#include "CommandWindow.h"
#include "EffectiveUser.h"
#include "SampleAnalysis.h"
#include "SystemCallTrap.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace orlev;

namespace {

// The permission bits of the file `path` names.
mode_t permissionsOf(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

const char* const kCutOffOption = "--save-cut-off";
// The child's exit code where no system call can be trapped.
constexpr int kNoTrap = 77;
// The first event's title after each save.
const QString kSavedTitle = QStringLiteral("Written under a long name");

void retitleFirstEvent(HandelseFonster& window)
{
    window.session().apply(ChangeKind::Restructured, [&window] {
        window.document().Handelserna.front()->namn = kSavedTitle;
        return true;
    });
}

// The system calls that end a save cut off at `cut`: "fsync", the
// temporary written whole and being flushed to disk, not yet named where it
// need not be; "rename", the temporary whole and named, about to take the
// file's place.
QList<long> systemCallsOf(const QString& cut)
{
    if (cut == QLatin1String("fsync"))
        return {__NR_fsync, __NR_fdatasync};
    return {
#ifdef __NR_rename
        __NR_rename,
#endif
        __NR_renameat, __NR_renameat2};
}

// The child: opens `file` in a window of the program, changes it, and
// saves it through the window's Save, cut off as `cut` says (with no file
// system's files without a name when `unnamedRefused`). It ends by the
// kill; an exit says it did not.
int saveCutOff(const QString& file, const QString& documents, const QString& cut, bool unnamedRefused)
{
    ScriptedPlatform platform;
    platform.installAsCurrent();
    platform.setDocumentsFolder(documents);
    App app;
    HandelseFonster* window = app.Event_OpenDocument(file);
    if (!window)
        return 2;
    retitleFirstEvent(*window);
    // Its autosave writes are done, on the writer's own thread: the cut
    // falls in the save.
    BackgroundWriter::instance().finishAll();
    const test::SystemCallTrap trap(systemCallsOf(cut), unnamedRefused);
    if (!trap.active())
        return kNoTrap;
    test::triggerCommand(*window, "FileSave");
    return 3;
}

} // namespace

class TestLongFileNames : public test::AppTestCase {
    Q_OBJECT
private slots:
    void init() { startApp(); }
    void cleanup() { stopApp(); }

    void writtenUnderItsName_data();
    void writtenUnderItsName();
    void aSaveCutOffLeavesNothingBehind_data();
    void aSaveCutOffLeavesNothingBehind();
    void onlyTemporariesCutOffSavesLeftGo_data();
    void onlyTemporariesCutOffSavesLeftGo();

private:
    // A folder of its own, away from the autosave files of the Documents folder.
    QDir longNamesFolder() const;
    // A document file in `folder` whose name is `shortOfTheLimit` bytes
    // shorter than the longest its folder allows.
    static QString documentAtTheLimit(const QDir& folder, int shortOfTheLimit = 0,
                                      const QString& extension = QStringLiteral(".quoh"));
    static QStringList entries(const QDir& folder);
    // Opens `file` in a window, changes it and saves it through the
    // window's Save; the messages shown meanwhile.
    QStringList saveThroughTheWindow(const QString& file);
};

QDir TestLongFileNames::longNamesFolder() const
{
    const QDir folder(folder_->filePath(QStringLiteral("long names")));
    folder.mkpath(QStringLiteral("."));
    return folder;
}

QString TestLongFileNames::documentAtTheLimit(const QDir& folder, int shortOfTheLimit, const QString& extension)
{
    const long nameMax = ::pathconf(QFile::encodeName(folder.path()).constData(), _PC_NAME_MAX);
    const QString name = QString(int(nameMax) - shortOfTheLimit - extension.size(), QLatin1Char('n')) + extension;
    const QString file = folder.filePath(name);
    test::writeFileBytes(file, test::dataAsCurrentVersion(QStringLiteral("documents/complete.quoh")));
    return file;
}

QStringList TestLongFileNames::entries(const QDir& folder)
{
    return folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList TestLongFileNames::saveThroughTheWindow(const QString& file)
{
    platform_->messages.clear();
    HandelseFonster* window = app_->Event_OpenDocument(file);
    if (!window)
        return platform_->messages;
    retitleFirstEvent(*window);
    test::triggerCommand(*window, "FileSave");
    return platform_->messages;
}

void TestLongFileNames::writtenUnderItsName_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<int>("shortOfTheLimit"); // bytes the name is shorter than the longest allowed
    QTest::addColumn<bool>("throughALink");   // the name written to is a link to the file
    QTest::newRow("Save, at the limit") << "FileSave" << 0 << false;
    QTest::newRow("Save, five bytes short") << "FileSave" << 5 << false;
    QTest::newRow("Save, six bytes short") << "FileSave" << 6 << false;
    QTest::newRow("Save, room for the temporary") << "FileSave" << 7 << false;
    QTest::newRow("Save, a link to a file at the limit") << "FileSave" << 0 << true;
    QTest::newRow("Save As, at the limit") << "FileSaveAs" << 0 << false;
    QTest::newRow("Export Table, at the limit") << "FileExporteraTabell" << 0 << false;
}

void TestLongFileNames::writtenUnderItsName()
{
    QFETCH(QString, route);
    QFETCH(int, shortOfTheLimit);
    QFETCH(bool, throughALink);
    const QDir folder = longNamesFolder();
    const QString extension = route == QLatin1String("FileExporteraTabell") ? QStringLiteral(".csv")
                                                                            : QStringLiteral(".quoh");
    const QString file = documentAtTheLimit(folder, shortOfTheLimit, extension);
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const mode_t permissions = permissionsOf(file);
    QStringList names{QFileInfo(file).fileName()};
    QString written = file;
    if (throughALink) {
        written = folder.filePath(QStringLiteral("link.quoh"));
        QVERIFY(QFile::link(file, written));
        names << QStringLiteral("link.quoh");
    }

    HandelseFonster* window = nullptr;
    if (route == QLatin1String("FileSave")) {
        window = app_->Event_OpenDocument(written);
        QVERIFY(window);
        QCOMPARE(window->document().dokumentfil, written);
    } else {
        window = app_->Event_NewDocument();
        test::showAnalysis(*window, [](AnalysisDocument& d) { test::buildSampleAnalysis(d); });
        platform_->queueSaveFile(written);
    }
    retitleFirstEvent(*window);
    QVERIFY(test::triggerCommand(*window, route.toLatin1().constData()));

    QCOMPARE(platform_->messages, QStringList());
    QVERIFY(test::fileBytes(file).contains(kSavedTitle.toUtf8()));
    QCOMPARE(permissionsOf(file), permissions);
    QCOMPARE(QFileInfo(written).isSymLink(), throughALink);
    if (route != QLatin1String("FileExporteraTabell")) {
        QVERIFY(!window->document().isChanged());
        QCOMPARE(window->document().dokumentfil, written);
    }
    // Nothing left beside it.
    names.sort();
    QCOMPARE(entries(folder), names);
}

void TestLongFileNames::aSaveCutOffLeavesNothingBehind_data()
{
    QTest::addColumn<QString>("cut");          // where the save is cut off (systemCallsOf)
    QTest::addColumn<bool>("unnamedRefused");  // the file system makes no file without a name
    QTest::addColumn<bool>("leftBehind");      // the cut leaves a temporary beside the file
    QTest::newRow("written whole, not yet named") << "fsync" << false << false;
    QTest::newRow("named, not yet in the file's place") << "rename" << false << true;
    QTest::newRow("no unnamed files: written whole, not yet flushed") << "fsync" << true << true;
    QTest::newRow("no unnamed files: not yet in the file's place") << "rename" << true << true;
}

// A save killed at its worst moment leaves the document file as it was,
// whole. Where the file system makes files without a name, one killed
// before its temporary was complete leaves nothing; a temporary that had a
// name when the save was cut off goes at the next save there.
void TestLongFileNames::aSaveCutOffLeavesNothingBehind()
{
    QFETCH(QString, cut);
    QFETCH(bool, unnamedRefused);
    QFETCH(bool, leftBehind);
    const QDir folder = longNamesFolder();
    const QString file = documentAtTheLimit(folder);
    const QByteArray before = test::fileBytes(file);
    QTemporaryDir childDocuments;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kCutOffOption), file, childDocuments.path(), cut,
                 unnamedRefused ? QStringLiteral("1") : QStringLiteral("0")});
    QVERIFY(child.waitForFinished(-1));
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == kNoTrap)
        QSKIP("system calls cannot be trapped here");
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    QCOMPARE(test::fileBytes(file), before);
    const QString name = QFileInfo(file).fileName();
    QStringList left = entries(folder);
    left.removeAll(name);
    QCOMPARE(left.size(), leftBehind ? 1 : 0);
    if (leftBehind)
        QVERIFY(left.first().startsWith(QStringLiteral(".ORLEV-saving-")));

    QCOMPARE(saveThroughTheWindow(file), QStringList());
    QVERIFY(test::fileBytes(file).contains(kSavedTitle.toUtf8()));
    QCOMPARE(entries(folder), QStringList{name});
}

void TestLongFileNames::onlyTemporariesCutOffSavesLeftGo_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind"); // a file, "held" by a save under way, a "link", a "folder", "another user's"
    QTest::addColumn<bool>("goes");
    const QString temporary = QStringLiteral(".ORLEV-saving-0123456789abcdef");
    QTest::newRow("left by a save cut off") << temporary << "file" << true;
    QTest::newRow("held by a save under way") << temporary << "held" << false;
    QTest::newRow("capital digits") << ".ORLEV-saving-0123456789ABCDEF" << "file" << false;
    QTest::newRow("a digit more") << temporary + QLatin1Char('0') << "file" << false;
    QTest::newRow("another ending") << temporary + QStringLiteral(".bak") << "file" << false;
    QTest::newRow("a link") << temporary << "link" << false;
    QTest::newRow("a folder") << temporary << "folder" << false;
    QTest::newRow("another user's") << temporary << "another user's" << false;
}

// A save removes from its folder the temporaries saves there left when they
// were cut off, and nothing else: no file of another name, no link or
// folder, no file of another user, and no temporary a save under way holds.
void TestLongFileNames::onlyTemporariesCutOffSavesLeftGo()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(bool, goes);
    const QDir folder = longNamesFolder();
    const QString file = documentAtTheLimit(folder);
    const QString path = folder.filePath(name);
    const QString elsewhere = folder_->filePath(QStringLiteral("elsewhere"));
    const QByteArray held = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<";
    if (kind == QLatin1String("link")) {
        QVERIFY(test::writeFileBytes(elsewhere, held));
        QVERIFY(QFile::link(elsewhere, path));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(folder.mkdir(name));
    } else {
        QVERIFY(test::writeFileBytes(path, held));
    }
    if (kind == QLatin1String("another user's"))
        QCOMPARE(::chown(QFile::encodeName(path).constData(), test::kNobody, test::kNobody), 0);
    int holder = -1;
    const auto release = qScopeGuard([&holder] {
        if (holder >= 0)
            ::close(holder);
    });
    if (kind == QLatin1String("held")) {
        holder = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
        QVERIFY(holder >= 0);
        QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);
    }

    QCOMPARE(saveThroughTheWindow(file), QStringList());

    QVERIFY(test::fileBytes(file).contains(kSavedTitle.toUtf8()));
    QFileInfo after(path);
    QCOMPARE(after.exists() || after.isSymLink(), !goes);
    if (kind == QLatin1String("link"))
        QVERIFY(after.isSymLink());
    if (kind == QLatin1String("folder"))
        QVERIFY(after.isDir());
    if (!goes && kind != QLatin1String("folder"))
        QCOMPARE(test::fileBytes(path), held);
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc == 6 && qstrcmp(argv[1], kCutOffOption) == 0) {
        return saveCutOff(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                          QString::fromLatin1(argv[4]), qstrcmp(argv[5], "1") == 0);
    }
    TestLongFileNames test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_longfilenames.moc"
