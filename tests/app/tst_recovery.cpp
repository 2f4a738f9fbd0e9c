#include "app/App.h"
#include "app/AutosaveRecovery.h"
#include "document/AnalysisDocument.h"
#include "ScriptedPlatform.h"
#include "storage/Autosave.h"
#include "strings/DynStrings.h"
#include "window/HandelseFonster.h"
#include "window/HandelseFonsterCommands.h"
#include "app/HMenuBar.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace orlev;

namespace {

const QString kFirst = QStringLiteral("autosaved_ORLEV-data_20260101120000.quoh");
const QString kSecond = QStringLiteral("autosaved_ORLEV-data_20260101120000_2.quoh");

} // namespace

class TestRecovery : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void twoAutosaveFilesAndNotes();
    void otherNamesAreLeftAlone();
    void shortestNameIsRecovered();
    void damagedAutosaveIsKeptWithMessage();
    void repairedAutosaveStaysOpenAndIsKept();
    void emptyAutosaveIsRemovedSilently();
    void fileOfARunningWindowIsSkipped();
    void recoveredWorkAsksWhereToSave();
    void noDocumentsFolderRecoversNothing();

private:
    QString documents() const { return platform_->documentsFolder(); }
    void place(const QString& dataFile, const QString& name);
    QStringList folderEntries() const;

    std::unique_ptr<ScriptedPlatform> platform_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<App> app_;
};

void TestRecovery::init()
{
    platform_ = std::make_unique<ScriptedPlatform>();
    platform_->installAsCurrent();
    folder_ = std::make_unique<QTemporaryDir>();
    platform_->setDocumentsFolder(folder_->path());
    app_ = std::make_unique<App>();
}

void TestRecovery::cleanup()
{
    for (HandelseFonster* window : app_->documentWindows()) {
        window->document().setChanged(false);
        window->close();
    }
    for (QWidget* widget : QApplication::topLevelWidgets())
        widget->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app_.reset();
    folder_.reset();
    platform_.reset();
}

void TestRecovery::place(const QString& dataFile, const QString& name)
{
    QFile file(QDir(documents()).filePath(name));
    QVERIFY(file.open(QIODevice::NewOnly));
    QVERIFY(file.write(test::dataAsCurrentVersion(dataFile)) > 0);
}

QStringList TestRecovery::folderEntries() const
{
    return QDir(documents()).entryList(QDir::Files, QDir::Name);
}

void TestRecovery::twoAutosaveFilesAndNotes()
{
    place(QStringLiteral("documents/complete.quoh"), kFirst);
    place(QStringLiteral("documents/no-events.quoh"), kSecond);
    QVERIFY(test::writeFileBytes(QDir(documents()).filePath(QStringLiteral("notes.txt")), "keep me"));

    app_->Event_Open();

    const QList<HandelseFonster*> windows = app_->documentWindows();
    QCOMPARE(windows.size(), 2);
    // In the folder's listing order: the document with events came first.
    QVERIFY(!windows.at(0)->document().Handelserna.empty());
    QVERIFY(windows.at(1)->document().Handelserna.empty());
    for (HandelseFonster* window : windows) {
        QVERIFY(window->isVisible());
        QVERIFY(window->document().isChanged());
        QVERIFY(window->document().dokumentfil.isEmpty());
        QCOMPARE(window->document().title, DynStrings::strUntitled());
    }
    QVERIFY(platform_->messages.isEmpty());

    // The recovered files are gone, notes.txt stays, and each reopened window
    // keeps its own new autosave file.
    const QStringList entries = folderEntries();
    QVERIFY(!entries.contains(kFirst));
    QVERIFY(!entries.contains(kSecond));
    QVERIFY(entries.contains(QStringLiteral("notes.txt")));
    QStringList autosaves;
    for (const QString& name : entries) {
        if (Autosave::isAutosaveName(name))
            autosaves << name;
    }
    QCOMPARE(autosaves.size(), 2);
    QCOMPARE(QFileInfo(windows.at(0)->document().autosparfil).fileName(), autosaves.at(0));
    QVERIFY(autosaves.contains(QFileInfo(windows.at(1)->document().autosparfil).fileName()));
}

void TestRecovery::otherNamesAreLeftAlone()
{
    place(QStringLiteral("documents/complete.quoh"), QStringLiteral("autosaved_ORLEV-data_x.txt"));
    place(QStringLiteral("documents/complete.quoh"),
          QStringLiteral("old autosaved_ORLEV-data_1.quoh"));
    app_->recoverAutosavedDocuments();
    QVERIFY(app_->documentWindows().isEmpty());
    QVERIFY(folderEntries().contains(QStringLiteral("autosaved_ORLEV-data_x.txt")));
    QVERIFY(folderEntries().contains(QStringLiteral("old autosaved_ORLEV-data_1.quoh")));
}

void TestRecovery::shortestNameIsRecovered()
{
    const QString name = QStringLiteral("autosaved_ORLEV-data_.quoh");
    QCOMPARE(name.size(), 26);
    place(QStringLiteral("documents/complete.quoh"), name);
    QCOMPARE(app_->recoverAutosavedDocuments().size(), 1);
    QVERIFY(!folderEntries().contains(name));
}

void TestRecovery::damagedAutosaveIsKeptWithMessage()
{
    place(QStringLiteral("damaged/not-xml.quoh"), kFirst);
    QVERIFY(app_->recoverAutosavedDocuments().isEmpty());
    QVERIFY(app_->documentWindows().isEmpty());
    QVERIFY(folderEntries().contains(kFirst));
    QVERIFY(!platform_->messages.isEmpty());
    QVERIFY(platform_->messages.last().startsWith(DynStrings::strErrorRecoveryKept()));
    QVERIFY(platform_->messages.last().contains(kFirst));
    // A second start finds the damaged file again; nothing was lost.
    QCOMPARE(collectAutosaveFiles(documents()).size(), 1);
}

void TestRecovery::repairedAutosaveStaysOpenAndIsKept()
{
    place(QStringLiteral("damaged/control-character.quoh"), kFirst);
    const QList<HandelseFonster*> windows = app_->recoverAutosavedDocuments();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(int(windows.first()->document().Handelserna.size()), 1);
    QVERIFY(windows.first()->document().isChanged());
    QVERIFY(windows.first()->document().dokumentfil.isEmpty());
    QVERIFY(folderEntries().contains(kFirst));
    QVERIFY(platform_->messages.last().startsWith(DynStrings::strErrorRecoveryKept()));
}

void TestRecovery::emptyAutosaveIsRemovedSilently()
{
    // Left by a run that died between making its autosave file and writing it.
    const QString empty = QDir(documents()).filePath(kFirst);
    QVERIFY(test::writeFileBytes(empty, QByteArray()));
    QVERIFY(QFileInfo(empty).exists() && QFileInfo(empty).size() == 0);
    // An empty file that a running instance holds is not touched.
    const QString held = QDir(documents()).filePath(kSecond);
    QVERIFY(test::writeFileBytes(held, QByteArray()));
    QLockFile lock(Autosave::lockPathFor(held));
    QVERIFY(lock.tryLock(0));

    QVERIFY(app_->recoverAutosavedDocuments().isEmpty());
    QVERIFY(app_->documentWindows().isEmpty());
    QVERIFY(platform_->messages.isEmpty());
    QVERIFY(!QFile::exists(empty));
    QVERIFY(!QFile::exists(Autosave::lockPathFor(empty)));
    QVERIFY(QFile::exists(held));
}

void TestRecovery::fileOfARunningWindowIsSkipped()
{
    place(QStringLiteral("documents/complete.quoh"), kFirst);
    QLockFile held(Autosave::lockPathFor(QDir(documents()).filePath(kFirst)));
    QVERIFY(held.tryLock(0));
    QVERIFY(app_->recoverAutosavedDocuments().isEmpty());
    QVERIFY(folderEntries().contains(kFirst));
    QVERIFY(platform_->messages.isEmpty());
}

void TestRecovery::recoveredWorkAsksWhereToSave()
{
    place(QStringLiteral("documents/complete.quoh"), kFirst);
    const QList<HandelseFonster*> recovered = app_->recoverAutosavedDocuments();
    QCOMPARE(recovered.size(), 1);
    platform_->queueSaveFile(QString());
    windowMenus(*recovered.first())->dispatch(QStringLiteral("FileSave"));
    QCOMPARE(platform_->saveFileProposals.size(), 1);
    QVERIFY(!Autosave::isAutosaveName(platform_->saveFileProposals.first()));
    QVERIFY(recovered.first()->document().isChanged());
}

void TestRecovery::noDocumentsFolderRecoversNothing()
{
    platform_->setDocumentsFolder(QString());
    QVERIFY(app_->recoverAutosavedDocuments().isEmpty());
    QVERIFY(platform_->messages.isEmpty());
}

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
