// A file read whole (a document, an autosave file, a text to import) is
// read as far as it goes, whatever size it reports, up to the largest file
// the program reads and no further.
#include "storage/RegularFile.h"

#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace orlev;

class TestWholeFiles : public QObject {
    Q_OBJECT
private slots:
    void aFileIsReadIntoRoomForItsSizeAndOneByte_data();
    void aFileIsReadIntoRoomForItsSizeAndOneByte();
    void aFileThatReportsNoSizeIsReadAsFarAsItGoes();
    void aFileAsLargeAsTheBoundIsReadWhole();
};

void TestWholeFiles::aFileIsReadIntoRoomForItsSizeAndOneByte_data()
{
    QTest::addColumn<qint64>("size");
    QTest::newRow("one byte") << qint64(1);
    QTest::newRow("64 KiB") << qint64(64 * 1024);
    QTest::newRow("8 MiB") << qint64(8 * 1024 * 1024);
}

// A file that says how large it is is read into room for that and the one
// byte more that tells it ends there: no step of the reading grows the
// room, so a document, an import or an autosave file takes its own size in
// memory, not twice that.
void TestWholeFiles::aFileIsReadIntoRoomForItsSizeAndOneByte()
{
    QFETCH(qint64, size);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sized.quoh"));
    QByteArray content(size, 'x');
    content.front() = '<';
    content.back() = '>';
    QVERIFY(test::writeFileBytes(path, content));

    QFile file(path);
    QByteArray bytes;
    QString reason;
    QVERIFY2(readWholeFile(file, Links::Followed, bytes, reason), qPrintable(reason));
    QCOMPARE(bytes, content);
    QVERIFY2(bytes.capacity() <= size + 1, qPrintable(QStringLiteral("room for %1 bytes").arg(bytes.capacity())));
}

// A file under /proc reports no size, however much it holds: here the
// environment of a program started with a large one, several times the
// first share of room the reading takes.
void TestWholeFiles::aFileThatReportsNoSizeIsReadAsFarAsItGoes()
{
    // Each variable within what one may hold (128 KiB).
    QProcessEnvironment environment;
    QByteArray expected;
    for (char name = 'A'; name <= 'D'; ++name) {
        const QByteArray value(100 * 1024 + name, name);
        environment.insert(QString(QLatin1Char(name)), QString::fromLatin1(value));
        expected += name + ('=' + value) + '\0';
    }
    // A shell that says it runs, then waits for a line that never comes:
    // once it has said so, its environment is in place.
    QProcess program;
    program.setProcessEnvironment(environment);
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sh"));
    QVERIFY(!shell.isEmpty());
    program.start(shell, {QStringLiteral("-c"), QStringLiteral("echo running; read line")});
    QVERIFY(program.waitForReadyRead());
    const QString path = QStringLiteral("/proc/%1/environ").arg(program.processId());
    QCOMPARE(QFile(path).size(), qint64(0));

    QFile file(path);
    QByteArray bytes;
    QString reason;
    const bool read = readWholeFile(file, Links::Followed, bytes, reason);
    program.kill();
    program.waitForFinished();
    QVERIFY2(read, qPrintable(reason));
    QCOMPARE(bytes.size(), expected.size());
    QCOMPARE(bytes, expected);
    QVERIFY(file.isOpen());
}

// The bound itself is no refusal: a file of just that size is read whole.
// (One byte more is refused unread: the opening tests show it.)
void TestWholeFiles::aFileAsLargeAsTheBoundIsReadWhole()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bound.quoh"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("first") == 5);
        QVERIFY(file.resize(kLargestFileRead)); // the rest a hole: no room taken on the disk
    }
    QFile file(path);
    QByteArray bytes;
    QString reason;
    QVERIFY2(readWholeFile(file, Links::Followed, bytes, reason), qPrintable(reason));
    QCOMPARE(bytes.size(), kLargestFileRead);
    QVERIFY(bytes.startsWith("first"));
    QCOMPARE(bytes.back(), '\0');
}

QTEST_GUILESS_MAIN(TestWholeFiles)
#include "tst_wholefiles.moc"
