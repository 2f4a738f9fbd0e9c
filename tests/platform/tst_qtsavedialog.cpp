#include "platform/QtPlatform.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace orlev;

namespace {

// Answers the next file dialog that opens: `answer` gets the dialog, types
// into it and accepts or rejects it. Gives up (rejecting) after a few seconds.
void answerNextFileDialog(const std::function<void(QFileDialog&)>& answer)
{
    auto* poll = new QTimer;
    auto* waited = new int(0);
    QObject::connect(poll, &QTimer::timeout, [poll, waited, answer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog && ++*waited < 200)
            return;
        poll->stop();
        poll->deleteLater();
        delete waited;
        if (dialog)
            answer(*dialog);
    });
    poll->start(10);
}

void typeName(QFileDialog& dialog, const QString& name)
{
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit);
    edit->setText(name);
}

} // namespace

// The desktop's save dialog as the program uses it: what a person types
// becomes the file the program writes.
class TestQtSaveDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void typedNameGetsTheProposedExtension_data();
    void typedNameGetsTheProposedExtension();
    void bareProposalStartsInDocuments();

private:
    QTemporaryDir home_;
};

void TestQtSaveDialog::initTestCase()
{
    // The Documents folder of this run lies in a private home.
    qputenv("HOME", QFile::encodeName(home_.path()));
    qunsetenv("XDG_CONFIG_HOME");
}

void TestQtSaveDialog::typedNameGetsTheProposedExtension_data()
{
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("document") << "c1.quoh" << "renamed" << "renamed.quoh";
    QTest::newRow("document, extension typed") << "c1.quoh" << "renamed.quoh" << "renamed.quoh";
    QTest::newRow("other extension typed") << "c1.quoh" << "notes.txt" << "notes.txt";
    QTest::newRow("table export") << "t_c1.csv" << "table" << "table.csv";
}

// A name typed without an extension gets the one proposed, so the saved
// document shows up again in the Open dialog, which lists only its type.
void TestQtSaveDialog::typedNameGetsTheProposedExtension()
{
    QFETCH(QString, proposed);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QTemporaryDir folder;
    answerNextFileDialog([&](QFileDialog& dialog) {
        typeName(dialog, typed);
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    QtPlatform platform;
    const QString path = platform.chooseSaveFile(nullptr, QStringLiteral("Save"),
                                                 QDir(folder.path()).filePath(proposed),
                                                 QStringLiteral("Documents (*.quoh)"));
    QCOMPARE(path, QDir(folder.path()).filePath(chosen));
}

// A proposal without a folder (a document that has no file yet) opens in the
// Documents folder, not wherever the program happened to be started.
void TestQtSaveDialog::bareProposalStartsInDocuments()
{
    QtPlatform platform;
    const QString documents = platform.documentsFolder();
    QVERIFY(documents.startsWith(home_.path()));
    QString shownFolder;
    answerNextFileDialog([&](QFileDialog& dialog) {
        shownFolder = dialog.directory().absolutePath();
        dialog.reject();
    });
    QCOMPARE(platform.chooseSaveFile(nullptr, QStringLiteral("Save"), QStringLiteral("Untitled.quoh"),
                                     QStringLiteral("Documents (*.quoh)")),
             QString());
    QCOMPARE(shownFolder, QDir(documents).absolutePath());
}

QTEST_MAIN(TestQtSaveDialog)
#include "tst_qtsavedialog.moc"
