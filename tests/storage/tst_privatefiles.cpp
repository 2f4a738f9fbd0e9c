#include "storage/PrivateFiles.h"

#include "FileModes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orlev;

namespace {

// Makes the file `path` as QLockFile makes its lock (asking for 0666, so
// that the mask decides), and gives its mode in octal at the moment it was
// made.
QString makeAsTheMaskSays(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return QString();
    struct stat status {};
    const bool looked = ::fstat(fd, &status) == 0;
    ::close(fd);
    return looked ? QString::number(status.st_mode & 07777, 8) : QString();
}

} // namespace

// A lock is made by QLockFile, which leaves its mode to the mask. Made
// through makePrivateFiles it is the user's alone from its first moment,
// not only once a mode is set after it; and the program's mask, which the
// program's other files are made with meanwhile, stays as it was.
class TestPrivateFiles : public QObject {
    Q_OBJECT
private slots:
    void privateFromTheStartAndNothingElse();
};

void TestPrivateFiles::privateFromTheStartAndNothingElse()
{
    const test::FileModeMask mask(022);
    QTemporaryDir folder;
    const QDir dir(folder.path());
    // Another thread of the program makes a file while the lock is made.
    std::promise<void> lockMade;
    std::promise<void> fileMade;
    QString meanwhile;
    std::thread other([&] {
        lockMade.get_future().wait();
        meanwhile = makeAsTheMaskSays(dir.filePath(QStringLiteral("saved")));
        fileMade.set_value();
    });
    QString lock;
    makePrivateFiles([&] {
        lock = makeAsTheMaskSays(dir.filePath(QStringLiteral("lock")));
        lockMade.set_value();
        fileMade.get_future().wait();
    });
    other.join();
    QCOMPARE(lock, QStringLiteral("600"));
    QCOMPARE(meanwhile, QStringLiteral("644"));
    QCOMPARE(makeAsTheMaskSays(dir.filePath(QStringLiteral("afterwards"))), QStringLiteral("644"));
    // And so for the next lock, as for the first.
    makePrivateFiles([&] { lock = makeAsTheMaskSays(dir.filePath(QStringLiteral("next lock"))); });
    QCOMPARE(lock, QStringLiteral("600"));
}

QTEST_GUILESS_MAIN(TestPrivateFiles)
#include "tst_privatefiles.moc"
