#include "app/App.h"
#include "commands/HMenuBar.h"
#include "document/AnalysisDocument.h"
#include "ScriptedPlatform.h"
#include "storage/Autosave.h"
#include "window/HandelseFonster.h"
#include "window/HandelseFonsterCommands.h"
#include "SpecialFiles.h"
#include "AppTestCase.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace orlev;

// Opening document files through the application: by the Open… dialog, or
// by a request (the files named on the command line, or handed over by a
// second launch).
class TestOpenFiles : public test::AppTestCase {
    Q_OBJECT
private slots:
    void init() { startApp(); }
    void cleanup() { stopApp(); }

    void failedOpenLeavesNothing_data();
    void failedOpenLeavesNothing();
    void sameFileIsNotOpenTwice_data();
    void sameFileIsNotOpenTwice();
    void sameFileTwiceInOneRequest();
    void startWithOnlyFilesThatFailHasNothingToShow();

private:
    // Opens `path` the way `route` says; false when the route is unknown.
    bool open(const QString& route, const QString& path);
    QStringList autosaveFiles() const;
};

bool TestOpenFiles::open(const QString& route, const QString& path)
{
    if (route == QLatin1String("dialog")) {
        platform_->queueOpenFile(path);
        return app_->_FileOpen_Action();
    }
    if (route == QLatin1String("import")) {
        platform_->queueOpenFile(path);
        return app_->_FileImport_Action();
    }
    if (route == QLatin1String("request")) {
        app_->openRequested({path});
        return true;
    }
    return false;
}

QStringList TestOpenFiles::autosaveFiles() const
{
    QStringList found;
    for (const QString& name : QDir(platform_->documentsFolder()).entryList(QDir::Files)) {
        if (Autosave::isAutosaveName(name))
            found << name;
    }
    return found;
}

void TestOpenFiles::failedOpenLeavesNothing_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("namesTheFile");
    QTest::newRow("Open…, missing file") << "dialog" << "missing" << true;
    QTest::newRow("Open…, pipe") << "dialog" << "pipe" << true;
    QTest::newRow("Open…, not XML") << "dialog" << "not-xml" << false;
    QTest::newRow("request, missing file") << "request" << "missing" << true;
    QTest::newRow("request, folder") << "request" << "folder" << true;
    QTest::newRow("request, device") << "request" << "device" << true;
    QTest::newRow("Import…, missing file") << "import" << "missing" << true;
    QTest::newRow("Import…, pipe") << "import" << "pipe" << true;
    QTest::newRow("Import…, folder") << "import" << "folder" << true;
}

// A file that cannot be opened is told about, and the window made for it
// goes again: only the window that was open before stays, no empty window
// titled like the file or "Untitled", and no autosave file.
void TestOpenFiles::failedOpenLeavesNothing()
{
    QFETCH(QString, route);
    QFETCH(QString, kind);
    QFETCH(bool, namesTheFile);
    test::SpecialFiles special(folder_->path(), "<root/>");
    QString path = folder_->filePath(kind + QStringLiteral(".quoh"));
    if (kind == QLatin1String("not-xml"))
        QVERIFY(QFile::copy(test::dataPath(QStringLiteral("damaged/not-xml.quoh")), path));
    else if (kind != QLatin1String("missing"))
        path = special.make(kind);
    HandelseFonster* before = app_->Event_NewDocument();

    QVERIFY(open(route, path));

    QCOMPARE(app_->documentWindows(), QList<HandelseFonster*>{before});
    QVERIFY(!platform_->messages.isEmpty());
    if (namesTheFile) {
        QCOMPARE(platform_->messages.size(), 1);
        QVERIFY(platform_->messages.first().contains(path));
    }
    QVERIFY(autosaveFiles().isEmpty());
}

void TestOpenFiles::sameFileIsNotOpenTwice_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("form");
    QTest::newRow("Open…, same path") << "dialog" << "same";
    QTest::newRow("Open…, through a link") << "dialog" << "link";
    QTest::newRow("request, same path") << "request" << "same";
    QTest::newRow("request, with ..") << "request" << "dotted";
    QTest::newRow("request, through a link") << "request" << "link";
    QTest::newRow("request, saved under that name") << "request" << "saved";
}

// Opening a file that is open already brings its window to the front; no
// second window edits the same file.
void TestOpenFiles::sameFileIsNotOpenTwice()
{
    QFETCH(QString, route);
    QFETCH(QString, form);
    const QString plan = folder_->filePath(QStringLiteral("plan.quoh"));
    HandelseFonster* first = nullptr;
    if (form == QLatin1String("saved")) {
        first = app_->Event_NewDocument();
        platform_->queueSaveFile(plan);
        QVERIFY(windowMenus(*first)->dispatch(QStringLiteral("FileSaveAs")));
    } else {
        QVERIFY(test::writeFileBytes(plan, test::dataAsCurrentVersion(QStringLiteral("documents/complete.quoh"))));
        first = app_->Event_OpenDocument(plan);
    }
    QVERIFY(first);
    QCOMPARE(first->document().dokumentfil, plan);
    HandelseFonster* other = app_->Event_NewDocument();
    QApplication::setActiveWindow(other);
    QVERIFY(QTest::qWaitForWindowActive(other));

    QString again = plan;
    if (form == QLatin1String("link")) {
        again = folder_->filePath(QStringLiteral("link.quoh"));
        QVERIFY(QFile::link(plan, again));
    } else if (form == QLatin1String("dotted")) {
        QVERIFY(QDir(folder_->path()).mkdir(QStringLiteral("sub")));
        again = folder_->path() + QStringLiteral("/sub/../plan.quoh");
    }
    platform_->messages.clear();
    QVERIFY(open(route, again));

    QCOMPARE(app_->documentWindows(), (QList<HandelseFonster*>{first, other}));
    QVERIFY(QTest::qWaitForWindowActive(first));
    QVERIFY(platform_->messages.isEmpty());
}

void TestOpenFiles::sameFileTwiceInOneRequest()
{
    const QString plan = folder_->filePath(QStringLiteral("plan.quoh"));
    QVERIFY(test::writeFileBytes(plan, test::dataAsCurrentVersion(QStringLiteral("documents/complete.quoh"))));
    app_->openRequested({plan, plan});
    QCOMPARE(app_->documentWindows().size(), 1);
}

// The program was started with files that all fail: after the messages
// there is no window, not even an empty one, and the start says so.
void TestOpenFiles::startWithOnlyFilesThatFailHasNothingToShow()
{
    const QString missing = folder_->filePath(QStringLiteral("missing.quoh"));
    app_->Event_Open();
    QVERIFY(!app_->openAtStart({missing, missing}));
    QVERIFY(app_->documentWindows().isEmpty());
    QCOMPARE(platform_->messages.size(), 2);
    QVERIFY(app_->openAtStart({}));
    QCOMPARE(app_->documentWindows().size(), 1);
}

QTEST_MAIN(TestOpenFiles)
#include "tst_openfiles.moc"
