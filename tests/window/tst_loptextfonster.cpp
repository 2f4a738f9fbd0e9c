#include "commands/HMenuBar.h"
#include "window/LopTextFonster.h"
#include "diagram/StyledText.h"
#include "ScriptedPlatform.h"

#include "RtfReader.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

using namespace orlev;
using Run = orlev::test::RtfContents::Run;

namespace {

StyledText sampleReport()
{
    StyledText text;
    text.text = QString::fromUtf8("Event1: Pump {A}\nStarts at 7 °C\n\n---\n\n");
    text.boldRuns = {{0, 16}};
    text.fontFamily = QStringLiteral("Calibri");
    text.pointSize = 12;
    return text;
}

} // namespace

class TestLopTextFonster : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showsTheTextAndTitle();
    void savesTheTextAreaAsRtf();
    void cancelWritesNothing();
    void savingAgainReplacesTheFile();
    void aFailedWriteIsReported();
    void openShowsACopyOfTheText();
    void closesWithoutAsking();
    void menuBarReachesSaveAndClose();
    void undoItemsAreOffWhileTheTextKeepsItsUndo();

private:
    std::unique_ptr<ScriptedPlatform> platform_;
    QTemporaryDir dir_;
};

void TestLopTextFonster::init()
{
    platform_ = std::make_unique<ScriptedPlatform>();
    platform_->installAsCurrent();
}

void TestLopTextFonster::cleanup()
{
    platform_.reset();
}

void TestLopTextFonster::showsTheTextAndTitle()
{
    LopTextFonster window;
    QCOMPARE(window.size(), QSize(600, 400));
    QCOMPARE(window.minimumSize(), QSize(64, 64));
    QVERIFY(window.windowTitle().isEmpty());
    window.ShowThisText(sampleReport(), QStringLiteral("Analysis"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Analysis"));
    QCOMPARE(window.TextYta()->toPlainText(), sampleReport().text);
    QVERIFY(!window.TextYta()->isReadOnly());
    QVERIFY(window.TextYta()->tabChangesFocus());
}

void TestLopTextFonster::savesTheTextAreaAsRtf()
{
    LopTextFonster window;
    window.ShowThisText(sampleReport(), QStringLiteral("Analysis"));
    // A user's edit at the end is part of what is saved.
    QTextCursor cursor = window.TextYta()->textCursor();
    cursor.movePosition(QTextCursor::End);
    window.TextYta()->setTextCursor(cursor);
    QTest::keyClicks(window.TextYta(), QStringLiteral("typed"));

    const QString path = dir_.filePath(QStringLiteral("report.rtf"));
    platform_->queueSaveFile(path);
    QVERIFY(window._FileSave_Action());
    QCOMPARE(platform_->saveFileProposals.size(), 1);
    QVERIFY(platform_->saveFileProposals.first().endsWith(QStringLiteral("TestSaveRTF.rtf")));
    QVERIFY(platform_->saveFileFilters.first().contains(QStringLiteral("*.rtf")));
    QVERIFY(platform_->messages.isEmpty());

    const auto contents = orlev::test::readRtf(test::fileBytes(path));
    QVERIFY(contents.valid);
    QCOMPARE(contents.text, sampleReport().text + QStringLiteral("typed"));
    QCOMPARE(contents.boldRuns(), (QList<Run>{{0, 16}}));
    QCOMPARE(contents.family.first(), QStringLiteral("Calibri"));
    QCOMPARE(contents.pointSize.first(), 12.0);
    QCOMPARE(contents.pointSize.last(), 12.0);
}

void TestLopTextFonster::cancelWritesNothing()
{
    LopTextFonster window;
    window.ShowThisText(sampleReport(), QStringLiteral("Analysis"));
    const QStringList before = QDir(dir_.path()).entryList(QDir::Files);
    platform_->queueSaveFile(QString());
    QVERIFY(window._FileSave_Action());
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), before);
    QVERIFY(!QFile::exists(platform_->saveFileProposals.first()));
    QVERIFY(platform_->messages.isEmpty());
    QCOMPARE(platform_->beeps, 0);
    QCOMPARE(window.TextYta()->toPlainText(), sampleReport().text);
}

void TestLopTextFonster::savingAgainReplacesTheFile()
{
    LopTextFonster window;
    window.ShowThisText(sampleReport(), QStringLiteral("Analysis"));
    const QString path = dir_.filePath(QStringLiteral("twice.rtf"));
    platform_->queueSaveFile(path);
    window._FileSave_Action();
    window.TextYta()->setPlainText(QStringLiteral("second"));
    platform_->queueSaveFile(path);
    window._FileSave_Action();
    QCOMPARE(orlev::test::readRtf(test::fileBytes(path)).text, QStringLiteral("second"));
}

void TestLopTextFonster::aFailedWriteIsReported()
{
    LopTextFonster window;
    window.ShowThisText(sampleReport(), QStringLiteral("Analysis"));
    const QString path = dir_.filePath(QStringLiteral("missing/folder/report.rtf"));
    platform_->queueSaveFile(path);
    QVERIFY(window._FileSave_Action());
    QCOMPARE(platform_->messages.size(), 1);
    QVERIFY(platform_->messages.first().contains(QStringLiteral("report.rtf")));
    QVERIFY(!QFile::exists(path));
}

void TestLopTextFonster::openShowsACopyOfTheText()
{
    StyledText text = sampleReport();
    QPointer<LopTextFonster> first = LopTextFonster::open(text, QStringLiteral("Doc"));
    text.text = QStringLiteral("Event1: Valve\n");
    text.boldRuns = {{0, 13}};
    QPointer<LopTextFonster> second = LopTextFonster::open(text, QStringLiteral("Doc"));

    QVERIFY(first->isVisible());
    QCOMPARE(first->windowTitle(), QStringLiteral("Doc"));
    QVERIFY(first->testAttribute(Qt::WA_DeleteOnClose));
    // Each window keeps its own text: the second report leaves the first alone.
    QCOMPARE(first->TextYta()->toPlainText(), sampleReport().text);
    QCOMPARE(second->TextYta()->toPlainText(), QStringLiteral("Event1: Valve\n"));
    QCOMPARE(orlev::test::readRtf(first->rtfData()).boldRuns(), (QList<Run>{{0, 16}}));
    QCOMPARE(orlev::test::readRtf(second->rtfData()).boldRuns(), (QList<Run>{{0, 13}}));
    delete first;
    delete second;
}

void TestLopTextFonster::closesWithoutAsking()
{
    QPointer<LopTextFonster> window = new LopTextFonster;
    window->show();
    window->ShowThisText(sampleReport(), QStringLiteral("Analysis"));
    window->TextYta()->setPlainText(QStringLiteral("edited, never saved"));
    QVERIFY(window->_FileClose_Action());
    QTRY_VERIFY(window.isNull());
    QCOMPARE(platform_->dialogsRun.size(), 0);
    QVERIFY(platform_->messages.isEmpty());
}

void TestLopTextFonster::menuBarReachesSaveAndClose()
{
    QPointer<LopTextFonster> window = new LopTextFonster;
    window->show();
    window->ShowThisText(sampleReport(), QStringLiteral("Analysis"));
    auto* menus = qobject_cast<HMenuBar*>(window->menuWidget());
    QVERIFY(menus);
    QVERIFY(menus->isCommandAvailable(QStringLiteral("FileSave")));
    QVERIFY(menus->isCommandAvailable(QStringLiteral("FileClose")));
    QVERIFY(!menus->isCommandAvailable(QStringLiteral("FileExporteraBild")));

    const QString path = dir_.filePath(QStringLiteral("menu.rtf"));
    platform_->queueSaveFile(path);
    QVERIFY(menus->dispatch(QStringLiteral("FileSave")));
    QVERIFY(QFile::exists(path));
    QVERIFY(menus->dispatch(QStringLiteral("FileClose")));
    QTRY_VERIFY(window.isNull());
}

void TestLopTextFonster::undoItemsAreOffWhileTheTextKeepsItsUndo()
{
    QPointer<LopTextFonster> window = new LopTextFonster;
    window->show();
    window->ShowThisText(sampleReport(), QStringLiteral("Analysis"));
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto* menus = qobject_cast<HMenuBar*>(window->menuWidget());
    QVERIFY(menus);
    menus->refresh();
    QVERIFY(!menus->item(QStringLiteral("EditUndo"))->isEnabled());
    QVERIFY(!menus->item(QStringLiteral("EditRedo"))->isEnabled());

    QTextEdit* text = window->TextYta();
    text->setFocus();
    const QString before = text->toPlainText();
    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, QStringLiteral("typed"));
    QCOMPARE(text->toPlainText(), before + QStringLiteral("typed"));
    QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(text->toPlainText(), before);
    delete window;
}

QTEST_MAIN(TestLopTextFonster)
#include "tst_loptextfonster.moc"
