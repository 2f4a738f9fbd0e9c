// A file whose name is as long as its folder allows, or nearly, leaves no
// room beside it for a temporary named after it (the name and a few
// characters more, as many writers name theirs). A document opened from
// such a file still saves under its name, and Save As and an export still
// write over one: the new content, the file's permissions kept, a link to
// it still a link, and no temporary file left beside it. (A save cut off
// there: tst_savetemporaries.)
#include "document/AnalysisDocument.h"
#include "window/HandelseFonster.h"

#include "AppTestCase.h"
#include "CommandWindow.h"
#include "FileModes.h"
#include "LongNames.h"
#include "SampleAnalysis.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>


using namespace orlev;

namespace {

// The first event's title after each save.
const QString kSavedTitle = QStringLiteral("Written under a long name");

} // namespace

class TestLongFileNames : public test::AppTestCase {
    Q_OBJECT
private slots:
    void init() { startApp(); }
    void cleanup() { stopApp(); }

    void writtenUnderItsName_data();
    void writtenUnderItsName();
};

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
    const QDir folder = test::madeFolder(folder_->filePath(QStringLiteral("long names")));
    const QString extension = route == QLatin1String("FileExporteraTabell") ? QStringLiteral(".csv")
                                                                            : QStringLiteral(".quoh");
    const QString file = test::documentAtTheLimit(folder, shortOfTheLimit, extension);
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QString permissions = test::permissionsOf(file);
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
    test::retitleFirstEvent(*window, kSavedTitle);
    QVERIFY(test::triggerCommand(*window, route.toLatin1().constData()));

    QCOMPARE(platform_->messages, QStringList());
    QVERIFY(test::fileBytes(file).contains(kSavedTitle.toUtf8()));
    QCOMPARE(test::permissionsOf(file), permissions);
    QCOMPARE(QFileInfo(written).isSymLink(), throughALink);
    if (route != QLatin1String("FileExporteraTabell")) {
        QVERIFY(!window->document().isChanged());
        QCOMPARE(window->document().dokumentfil, written);
    }
    // Nothing left beside it.
    names.sort();
    QCOMPARE(test::folderEntries(folder), names);
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    TestLongFileNames test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_longfilenames.moc"
