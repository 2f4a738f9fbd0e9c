#include "TableSamples.h"
#include "storage/BackgroundWriter.h"
#include "storage/Autosave.h"
#include "storage/UndoHistory.h"
#include "commands/MessageDialog.h"
#include "document/AnalysisDocument.h"
#include "ScriptedPlatform.h"
#include "strings/AccessKeys.h"
#include "window/EventTableDelegate.h"
#include "window/EventTableHandlers.h"
#include "window/HandelseFonster.h"
#include "SampleAnalysis.h"
#include "SpecialFiles.h"
#include "TestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace orlev;

class WindowLifeTest : public test::WindowTestCase {
    Q_OBJECT

    QStringList questions;

    // Answers the next save question with the dialog result `resultCode`,
    // noting the question and the button captions.
    void answerQuestion(int resultCode)
    {
        platform->queueDialog([this, resultCode](QDialog& dialog) {
            auto& question = static_cast<dialogFonster&>(dialog);
            questions << dialog.windowTitle() << question.statement()->text()
                      << AccessKeys::shownText(question.okButton()->text())
                      << AccessKeys::shownText(question.avbrytButton()->text())
                      << AccessKeys::shownText(question.nejButton()->text());
            return resultCode;
        });
    }

private slots:
    void init()
    {
        startWindow();
        window->show();
        questions.clear();
    }

    void cleanup() { stopWindow(); }

    void newWindowOpensUnchanged()
    {
        QCOMPARE(window->windowTitle(), QStringLiteral("Untitled[*]"));
        QVERIFY(!window->isWindowModified());
        QVERIFY(!doc().isChanged());
        QVERIFY(!window->visaTabell);
        QCOMPARE(doc().valtElement(), nullptr);
        QCOMPARE(doc().DokumentParametrar.count(), 21);
    }

    // A new window holds no unsaved work, so it has no autosave file (after
    // a crash it would come back as an empty "Untitled*"); its first change
    // makes one.
    void newWindowHoldsOneUndoStateAndNoAutosaveFile()
    {
        QCOMPARE(doc().undoStateCount(), 1);
        QCOMPARE(doc().undoPoint(), 0);
        QVERIFY(!doc().canUndo());
        QVERIFY(doc().autosparfil.isEmpty());
        QVERIFY(QDir(platform->documentsFolder()).isEmpty());
        test::addAnEvent(doc());
        UndoSaveState(window->document());
        QVERIFY(doc().autosparfil.startsWith(platform->documentsFolder()));
        Autosave::finishWrites(doc()); // the writer makes it
        QVERIFY(QFile::exists(doc().autosparfil));
    }

    void closingWhileEditingACellAsksAboutTheEdit()
    {
        test::fillSampleAnalysis(doc());
        window->FyllTabellen();
        window->ViewHelSkarm_Action();
        QVERIFY(QTest::qWaitForWindowActive(window));
        UndoSaveState(window->document());
        doc().setChanged(false);
        const QString autosave = doc().autosparfil;
        window->huvudtabellen()->setSelectedRow(0);
        window->tableHandlers()->RedigeraDennaCell(0, 1);
        QLineEdit* editor = window->tableHandlers()->delegate()->openEditor();
        QVERIFY(editor);
        editor->setText(QStringLiteral("Typed but not yet committed"));
        answerQuestion(dialogFonster::kNoResultCode);
        QVERIFY(window->close());
        // The typed text counted as a change: the question came, and the
        // autosave file is gone with the window, once the writer has let it go.
        QCoreApplication::processEvents();
        BackgroundWriter::instance().finishAll();
        QCOMPARE(questions.value(1), QStringLiteral("Do you want to save changes before closing?"));
        QVERIFY(!QFile::exists(autosave));
    }

    void unchangedWindowClosesWithoutQuestion()
    {
        QVERIFY(window->close());
        QVERIFY(platform->dialogsRun.isEmpty());
        QVERIFY(QDir(platform->documentsFolder()).isEmpty());
    }

    void changedWindowAsks_data()
    {
        QTest::addColumn<int>("resultCode");
        QTest::addColumn<bool>("closes");
        QTest::newRow("No closes without saving") << int(dialogFonster::kNoResultCode) << true;
        QTest::newRow("Cancel keeps the window") << int(QDialog::Rejected) << false;
        QTest::newRow("closing the dialog keeps the window") << 57 << false;
    }

    void changedWindowAsks()
    {
        QFETCH(int, resultCode);
        QFETCH(bool, closes);
        test::addAnEvent(doc());
        UndoSaveState(window->document());
        Autosave::finishWrites(doc()); // the writer makes the file
        const QString autosave = doc().autosparfil;
        QVERIFY(QFile::exists(autosave));
        answerQuestion(resultCode);
        QCOMPARE(window->close(), closes);
        // A close lets go of the file: it goes once the writer has caught up.
        BackgroundWriter::instance().finishAll();
        QCOMPARE(QFile::exists(autosave), !closes);
        QCOMPARE(questions, (QStringList{"Warning!", "Do you want to save changes before closing?", "Yes",
                                         "Cancel", "No"}));
        QVERIFY(platform->saveFileCaptions.isEmpty());
        QCOMPARE(doc().isChanged(), true);
    }

    void quittingAsksTheQuittingQuestion()
    {
        doc().setChanged(true);
        answerQuestion(QDialog::Rejected);
        QVERIFY(!window->closeForQuit());
        QCOMPARE(questions.value(1), QStringLiteral("Do you want to save changes before quitting?"));
        QVERIFY(window->isVisible());
    }

    void yesWithFileSavesWithoutDialog()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("report.quoh");
        doc().dokumentfil = path;
        doc().setChanged(true);
        answerQuestion(QDialog::Accepted);
        QVERIFY(window->close());
        QVERIFY(platform->saveFileCaptions.isEmpty());
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().contains("<root"));
    }

    void failedSaveKeepsWindowOpen()
    {
        doc().dokumentfil = platform->documentsFolder() + "/no such folder/report.quoh";
        test::addAnEvent(doc());
        UndoSaveState(window->document());
        answerQuestion(QDialog::Accepted);
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        QVERIFY(doc().isChanged());
        QCOMPARE(platform->messages.size(), 1);
        Autosave::finishWrites(doc()); // the writer makes the file
        QVERIFY(QFile::exists(doc().autosparfil));
    }

    void failedOpenClosesTheWindow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("namesTheFile");
        QTest::newRow("missing file") << "missing" << true;
        QTest::newRow("folder") << "folder" << true;
        QTest::newRow("pipe") << "pipe" << true;
        QTest::newRow("not XML") << "not-xml" << false;
        QTest::newRow("sibling product") << "sibling" << false;
    }

    // A file that gives nothing to show leaves no window behind: the window
    // made for it closes at once, without a question, and leaves no autosave
    // file. A file that cannot be read is named in one message.
    void failedOpenClosesTheWindow()
    {
        QFETCH(QString, kind);
        QFETCH(bool, namesTheFile);
        QTemporaryDir folder;
        test::SpecialFiles special(folder.path(), "<root/>");
        QString path = folder.filePath(kind + ".quoh");
        if (kind == "folder" || kind == "pipe")
            path = special.make(kind);
        else if (kind == "not-xml")
            QVERIFY(QFile::copy(test::dataPath("damaged/not-xml.quoh"), path));
        else if (kind == "sibling")
            QVERIFY(test::writeFileBytes(
                path, "<?xml version=\"1.0\"?><root><dokumentinformation version=\"x\" creator=\"ZERAD\"/>"
                      "<preferences/></root>"));
        window->ReadFile(path);
        QVERIFY(!window->isVisible());
        QVERIFY(platform->dialogsRun.isEmpty());
        QVERIFY(!platform->messages.isEmpty());
        if (namesTheFile) {
            QCOMPARE(platform->messages.size(), 1);
            QVERIFY(platform->messages.first().contains(path));
        }
        QVERIFY(QDir(platform->documentsFolder()).isEmpty());
    }

    void openedFileKeepsTheWindow()
    {
        window->ReadFile(test::dataPath("documents/no-events.quoh"));
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("no-events[*]"));
    }

    void fileHoldingNoDocumentClosesTheWindow_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("foreign root") << QByteArray("<?xml version=\"1.0\"?><other><x/></other>");
        QTest::newRow("no document data") << QByteArray("<?xml version=\"1.0\"?><root><x/></root>");
    }

    // Another kind of XML file is refused with one message naming it, and
    // the window made for it goes; the file is left as it was.
    void fileHoldingNoDocumentClosesTheWindow()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir folder;
        const QString foreign = folder.filePath("settings.xml");
        QVERIFY(test::writeFileBytes(foreign, content));
        window->ReadFile(foreign);
        QCOMPARE(platform->messages.size(), 1);
        QVERIFY(platform->messages.at(0).contains(QStringLiteral("settings.xml")));
        QTRY_VERIFY(!window->isVisible());
        QVERIFY(platform->dialogsRun.isEmpty());
        QCOMPARE(test::fileBytes(foreign), content);
    }

    // The desktop shows the changed mark beside the title ("Untitled*"), so
    // unsaved work is visible; a save that worked takes it away.
    void titleShowsTheChangedMark()
    {
        test::addAnEvent(window->document());
        UndoSaveState(window->document());
        QVERIFY(window->isWindowModified());
        QTemporaryDir folder;
        QVERIFY(window->WriteToFile(folder.filePath("plan.quoh")));
        QVERIFY(window->isWindowModified()); // WriteToFile alone keeps the mark
        QVERIFY(window->mFileSave());
        QVERIFY(!window->isWindowModified());
        QCOMPARE(window->windowTitle(), QStringLiteral("plan[*]"));
    }

    void yesWithoutFileAsksForOne()
    {
        doc().setChanged(true);
        answerQuestion(QDialog::Accepted);
        platform->queueSaveFile(QString()); // the user cancels the save dialog
        QVERIFY(!window->close());
        QCOMPARE(platform->saveFileProposals.size(), 1);
        QVERIFY(platform->saveFileProposals.first().endsWith("Untitled.quoh"));
        QVERIFY(doc().isChanged());
        QVERIFY(window->isVisible());

        QTemporaryDir folder;
        answerQuestion(QDialog::Accepted);
        platform->queueSaveFile(folder.filePath("chosen.quoh"));
        QVERIFY(window->close());
        QCOMPARE(doc().dokumentfil, folder.filePath("chosen.quoh"));
    }
};

QTEST_MAIN(WindowLifeTest)
#include "tst_windowlife.moc"
