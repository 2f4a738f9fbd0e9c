#include "TableSamples.h"
#include "app/MessageDialog.h"
#include "document/AnalysisDocument.h"
#include "ScriptedPlatform.h"
#include "window/EventTableDelegate.h"
#include "window/EventTableHandlers.h"
#include "window/HandelseFonster.h"
#include "SampleAnalysis.h"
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
                      << question.okButton()->text() << question.avbrytButton()->text()
                      << question.nejButton()->text();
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
        QCOMPARE(doc().valtElement, nullptr);
        QCOMPARE(doc().DokumentParametrar.count(), 21);
    }

    void newWindowHoldsOneUndoStateAndAnAutosaveFile()
    {
        QCOMPARE(doc().undoStateCount(), 1);
        QCOMPARE(doc().undoPoint(), 0);
        QVERIFY(!doc().canUndo());
        QVERIFY(QFile::exists(doc().autosparfil));
        QVERIFY(doc().autosparfil.startsWith(platform->documentsFolder()));
    }

    void closingWhileEditingACellAsksAboutTheEdit()
    {
        test::fillSampleAnalysis(doc());
        window->FyllTabellen();
        window->_ViewHelSkarm_Action();
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->UndoSaveState();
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
        // autosave file is gone with the window.
        QCoreApplication::processEvents();
        QCOMPARE(questions.value(1), QStringLiteral("Do you want to save changes before closing?"));
        QVERIFY(!QFile::exists(autosave));
    }

    void unchangedWindowClosesWithoutQuestion()
    {
        const QString autosave = doc().autosparfil;
        QVERIFY(window->close());
        QVERIFY(platform->dialogsRun.isEmpty());
        QVERIFY(!QFile::exists(autosave));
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
        doc().setChanged(true);
        const QString autosave = doc().autosparfil;
        answerQuestion(resultCode);
        QCOMPARE(window->close(), closes);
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
        doc().setChanged(true);
        answerQuestion(QDialog::Accepted);
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        QVERIFY(doc().isChanged());
        QCOMPARE(platform->messages.size(), 1);
        QVERIFY(QFile::exists(doc().autosparfil));
    }

    void siblingProductDocumentClosesTheWindow()
    {
        QTemporaryDir folder;
        const QString sibling = folder.filePath("task.quoh");
        QVERIFY(test::writeFileBytes(
            sibling, "<?xml version=\"1.0\"?><root><dokumentinformation version=\"x\" creator=\"ZERAD\"/>"
                     "<preferences/></root>"));
        const QString autosave = doc().autosparfil;
        window->ReadFile(sibling);
        QCOMPARE(platform->messages.size(), 1);
        QTRY_VERIFY(!window->isVisible());
        QVERIFY(platform->dialogsRun.isEmpty());
        QVERIFY(!QFile::exists(autosave));
    }

    // The desktop shows the changed mark beside the title ("Untitled*"), so
    // unsaved work is visible; a save that worked takes it away.
    void titleShowsTheChangedMark()
    {
        test::addAnEvent(window->document());
        window->UndoSaveState();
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
