/*
 * Tests ScriptedPlatform, which answers the program's file choosers, dialogs, colour picks and
 * popup menus from answers queued beforehand, and records each request it gets. Once installed as
 * current, calls through Platform::instance() reach it. A request with nothing queued returns its
 * cancel value (an empty path, Rejected, false, or no action) and adds one to unansweredRequests.
 */
#include "ScriptedPlatform.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace orlev;

class TestScriptedPlatform : public QObject {
    Q_OBJECT
private slots:
    void answersFromQueuesAndRecords();
    void unansweredQuestionIsCancel();
    void dialogScriptCanClickRealButtons();
    void documentsFolderIsPrivateByDefault();
    void clipboardImageClearsText();
    void popupMenuAnswersByItemText();
};

void TestScriptedPlatform::answersFromQueuesAndRecords()
{
    ScriptedPlatform platform;
    platform.installAsCurrent();
    QCOMPARE(&Platform::instance(), static_cast<Platform*>(&platform));

    platform.queueSaveFile(QStringLiteral("/tmp/a.quoh"));
    QCOMPARE(Platform::instance().chooseSaveFile(nullptr, QStringLiteral("Save"),
                                                 QStringLiteral("Untitled.quoh"), QString()),
             QStringLiteral("/tmp/a.quoh"));
    // The proposed name is recorded even though the queued path alone decides the answer.
    QCOMPARE(platform.saveFileProposals, QStringList{QStringLiteral("Untitled.quoh")});

    Platform::instance().showMessage(nullptr, QStringLiteral("hello"));
    Platform::instance().beep();
    QCOMPARE(platform.messages, QStringList{QStringLiteral("hello")});
    QCOMPARE(platform.beeps, 1);
}

void TestScriptedPlatform::unansweredQuestionIsCancel()
{
    ScriptedPlatform platform;
    platform.installAsCurrent();
    QVERIFY(platform.chooseOpenFile(nullptr, QString(), QString(), QString()).isEmpty());
    QDialog dialog;
    QCOMPARE(platform.runDialog(dialog), int(QDialog::Rejected));
    QColor colour;
    QVERIFY(!platform.pickColour(nullptr, Qt::red, colour));
    // None of the three requests had a queued answer, so each returned its cancel value and
    // counted once.
    QCOMPARE(platform.unansweredRequests, 3);
}

void TestScriptedPlatform::dialogScriptCanClickRealButtons()
{
    ScriptedPlatform platform;
    QDialog dialog;
    auto* button = new QPushButton(QStringLiteral("OK"), &dialog);
    QObject::connect(button, &QPushButton::clicked, &dialog, &QDialog::accept);
    // The queued script gets the real dialog, and what it returns becomes runDialog's result. Here
    // the click goes to the button connected to accept, so the result is Accepted.
    platform.queueDialog([](QDialog& d) {
        d.show();
        QTest::mouseClick(d.findChild<QPushButton*>(), Qt::LeftButton);
        return d.result();
    });
    QCOMPARE(platform.runDialog(dialog), int(QDialog::Accepted));
    // Each dialog run is recorded by a name, here "QDialog".
    QCOMPARE(platform.dialogsRun, QStringList{QStringLiteral("QDialog")});
}

void TestScriptedPlatform::documentsFolderIsPrivateByDefault()
{
    ScriptedPlatform platform;
    const QString folder = platform.documentsFolder();
    QVERIFY(!folder.isEmpty());
    QVERIFY(QDir(folder).exists());
    // The default folder exists but is not the real home's Documents. Setting an empty folder
    // makes documentsFolder report empty.
    QVERIFY(folder != QDir::homePath() + QStringLiteral("/Documents"));
    platform.setDocumentsFolder(QString());
    QVERIFY(platform.documentsFolder().isEmpty());
}

void TestScriptedPlatform::clipboardImageClearsText()
{
    ScriptedPlatform platform;
    platform.setClipboardText(QStringLiteral("text"));
    platform.setClipboardImage(QImage(2, 2, QImage::Format_RGB32));
    QVERIFY(platform.clipboardText().isEmpty());
}

void TestScriptedPlatform::popupMenuAnswersByItemText()
{
    ScriptedPlatform platform;
    QMenu menu;
    menu.addAction(QStringLiteral("Copy"));
    menu.addSeparator();
    QMenu* sub = menu.addMenu(QStringLiteral("Type"));
    QAction* broken = sub->addAction(QStringLiteral("Broken"));
    // Choices match an item by its text, also inside a submenu. The empty choice returns no action
    // without counting as unanswered. The third call, with nothing left in the queue, is the one
    // unanswered request.
    platform.queuePopupChoice(QStringLiteral("Broken"));
    platform.queuePopupChoice(QString());
    QCOMPARE(platform.runPopupMenu(menu, QPoint()), broken);
    QCOMPARE(platform.runPopupMenu(menu, QPoint()), static_cast<QAction*>(nullptr));
    QCOMPARE(platform.runPopupMenu(menu, QPoint()), static_cast<QAction*>(nullptr));
    QCOMPARE(platform.unansweredRequests, 1);
    QCOMPARE(platform.popupMenus.size(), 3);
    // Each menu shown is recorded as its item texts in order. A separator is written as "-", and a
    // submenu's items follow its title, indented by two spaces.
    QCOMPARE(platform.popupMenus.front(),
             (QStringList{"Copy", "-", "Type", "  Broken"}));
}

QTEST_MAIN(TestScriptedPlatform)
#include "tst_scriptedplatform.moc"
